#include "ui/platform/x11/ServerConnection.h"

#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrandr.h>

#include <cstdlib>
#include <utility>

#include "ui/classes/Exception.h"
#include "ui/platform/x11/ErrorTrap.h"
#include "ui/platform/x11/VisualChoice.h"

namespace ui::platform::x11 {

namespace {

// A lost display means the session is over, which ends the program like a close: exit code 0.
// When the event loop sees the hang-up first it marks the connection lost and returns normally.
// When Xlib sees it first, inside a call, we end the process right here: Xlib cannot carry on
// after that (a request still being written, such as a large property, loops for ever in
// _XFlush), so returning to it, or to us through it, is not an option.
int OnIOError(Display*) { std::exit(0); }

}  // namespace

std::shared_ptr<ServerConnection> ServerConnection::Open() {
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || *name == '\0') throw ENoDisplay("DISPLAY is not set");
  std::shared_ptr<ServerConnection> connection(new ServerConnection());
  connection->display = XOpenDisplay(name);
  if (connection->display == nullptr) throw ENoDisplay(std::string("cannot open display \"") + name + "\"");

  InstallErrorHandler();
  XSetIOErrorHandler(OnIOError);

  connection->screen = DefaultScreen(connection->display);
  connection->root = RootWindow(connection->display, connection->screen);
  connection->ChooseVisual();
  connection->atoms.Intern(connection->display);
  connection->QueryExtensions();
  // Every xrdb -merge (the DPI) and _NET_WORKAREA change is reported as a root property change.
  XSelectInput(connection->display, connection->root, PropertyChangeMask);
  return connection;
}

ServerConnection::~ServerConnection() {
  if (display == nullptr || lost_) return;  // a dead connection takes no more calls
  if (ownColormap_) XFreeColormap(display, colormap);
  XCloseDisplay(display);
}

void ServerConnection::ChooseVisual() {
  VisualChoice choice = x11::ChooseVisual(display, screen);
  visual = choice.visual;
  depth = choice.depth;
  colormap = choice.colormap;
  ownColormap_ = choice.ownColormap;
  conversion = std::move(choice.conversion);
}

void ServerConnection::QueryExtensions() {
  hasShm = XShmQueryExtension(display) == True;
  if (hasShm) shmCompletionType = XShmGetEventBase(display) + ShmCompletion;
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  hasMonitors = XRRQueryExtension(display, &eventBase, &errorBase) == True &&
                XRRQueryVersion(display, &major, &minor) != 0 && (major > 1 || (major == 1 && minor >= 5));
}

}  // namespace ui::platform::x11
