/*
 * Turns a show command into Xlib requests: a window still Hidden gets its hints and then its map,
 * and one shown before is iconified, or mapped and raised.
 */
#include "ui/platform/x11/WindowShow.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include "ui/platform/x11/Properties.h"

namespace ui::platform::x11 {

namespace {

// Must run before the map, since the window manager reads these properties when it handles the map
// request.
void WriteFirstShowHints(Connection& connection, ::Window window, ShowCommand command) {
  Display* display = connection.display;
  const Atoms& atoms = connection.atoms;
  XWMHints hints = {};
  hints.flags = InputHint | StateHint;
  hints.input = True;
  hints.initial_state = command == ShowCommand::MinimizedNoActivate ? IconicState : NormalState;
  XSetWMHints(display, window, &hints);
  if (command == ShowCommand::Maximized) {
    // Written directly only while the window is unmapped; once it is mapped, EWMH has clients ask
    // the root by message instead.
    WriteAtoms(display, window, atoms.NET_WM_STATE,
               {atoms.NET_WM_STATE_MAXIMIZED_VERT, atoms.NET_WM_STATE_MAXIMIZED_HORZ});
  }
  if (command == ShowCommand::MinimizedNoActivate) {
    // A user time of 0 asks the window manager not to focus the window when it maps (EWMH).
    WriteLongs(display, window, atoms.NET_WM_USER_TIME, XA_CARDINAL, {0});
  }
}

}  // namespace

void RequestShow(Connection& connection, ::Window window, ShowCommand command, Showing state) {
  Display* display = connection.display;
  if (!Shown(state)) {
    WriteFirstShowHints(connection, window, command);
    XMapWindow(display, window);
  } else if (command == ShowCommand::MinimizedNoActivate) {
    XIconifyWindow(display, window, connection.screen);
  } else {
    // Mapping restores an iconified window; one already mapped is just raised.
    XMapRaised(display, window);
  }
  XFlush(display);
}

}  // namespace ui::platform::x11
