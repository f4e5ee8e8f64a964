// Announces a window manager on the root window (_NET_SUPPORTING_WM_CHECK, and
// _NET_REQUEST_FRAME_EXTENTS among _NET_SUPPORTED) and then answers nothing: it neither
// publishes frame extents nor reparents. Prints "ready" once announced, then a line
// "frame extents asked for 0xID" for every _NET_REQUEST_FRAME_EXTENTS it receives, which is
// what a client waiting for an answer would wait on; runs until killed.
#include <cstdio>
#include <initializer_list>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "OpenDisplay.h"

int main() {
  Display* display = OpenDisplayOrExit("silent_window_manager");
  const Window root = DefaultRootWindow(display);
  Window check = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
  const Atom checkAtom = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  for (Window window : {root, check}) {
    XChangeProperty(display, window, checkAtom, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&check), 1);
  }
  const Atom request = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
  XChangeProperty(display, root, XInternAtom(display, "_NET_SUPPORTED", False), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&request), 1);
  // A client's request goes to the root with the substructure masks; notify is the one that a
  // window manager shares with other clients, and it redirects nothing.
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);
  std::printf("ready\n");
  std::fflush(stdout);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == ClientMessage && event.xclient.message_type == request) {
      std::printf("frame extents asked for 0x%lx\n", event.xclient.window);
      std::fflush(stdout);
    }
  }
}
