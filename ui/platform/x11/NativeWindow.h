#pragma once
// The X window under a top-level: created with the attributes our painting relies on, and the
// properties that make it a dialog for the window manager.
#include <X11/Xlib.h>

#include "ui/platform/x11/Connection.h"

namespace ui::platform::x11 {

// A new unmapped window on the root with the events a top-level hears; throws when the
// connection is lost.
::Window CreateTopLevel(Connection& connection, int width, int height);

// A modal dialog of owner (None: of nobody).
void WriteDialogRole(Connection& connection, ::Window window, ::Window owner);

}  // namespace ui::platform::x11
