#include "ui/platform/x11/NativeWindow.h"

#include <X11/Xutil.h>

#include "ui/classes/Exception.h"
#include "ui/platform/x11/Properties.h"

namespace ui::platform::x11 {

::Window CreateTopLevel(Connection& connection, int width, int height) {
  if (connection.Lost()) throw EPlatformError("the connection to the display is lost");
  XSetWindowAttributes attributes = {};
  // No background: the server does not clear exposed parts before we paint them (no flicker).
  attributes.background_pixmap = None;
  // A resize keeps what is on the screen and exposes only new parts: the sink repaints what it
  // invalidates on WM_SIZE, not everything a second time.
  attributes.bit_gravity = NorthWestGravity;
  attributes.border_pixel = 0;
  attributes.colormap = connection.colormap;
  attributes.event_mask = ExposureMask | StructureNotifyMask | PropertyChangeMask | ButtonPressMask |
                          ButtonReleaseMask | PointerMotionMask | KeyPressMask;
  return XCreateWindow(connection.display, connection.root, 0, 0, static_cast<unsigned>(width),
                       static_cast<unsigned>(height), 0, connection.depth, InputOutput, connection.visual,
                       CWBackPixmap | CWBitGravity | CWBorderPixel | CWColormap | CWEventMask, &attributes);
}

void WriteDialogRole(Connection& connection, ::Window window, ::Window owner) {
  Display* display = connection.display;
  const Atoms& atoms = connection.atoms;
  WriteAtoms(display, window, atoms.NET_WM_WINDOW_TYPE, {atoms.NET_WM_WINDOW_TYPE_DIALOG});
  WriteAtoms(display, window, atoms.NET_WM_STATE, {atoms.NET_WM_STATE_MODAL});
  if (owner != None) XSetTransientForHint(display, window, owner);
}

}  // namespace ui::platform::x11
