#pragma once
// The modal message box: a small dialog with the text and one OK button, showing the shared box
// picture (fontconfig and FreeType), run by its own event loop until it is dismissed.
#include <string>

#include "ui/platform/x11/Connection.h"
#include "ui/platform/posix/Signals.h"

namespace ui::platform::x11 {

// Returns when the box is dismissed (Return, Escape, space, the button, the window manager's
// close), when an end request arrives (left pending for the main loop), or when the connection
// is lost. Our other windows' events stay queued, except their pointer input, which is dropped
// as a modal box disables its owner.
void RunMessageBox(Connection& connection, posix::EndRequestSignals& signals, const std::string& title,
                   const std::string& text);

}  // namespace ui::platform::x11
