#pragma once
// Pointer and key events turned into the Windows mouse and key messages, packed as Windows packs
// them.
#include <X11/Xlib.h>

#include <cstdint>
#include <optional>

#include "ui/classes/Messages.h"

namespace ui::platform::x11 {

// MK_* flags for an X modifier-and-button state.
uint16_t KeyFlags(unsigned int state);

// A press or release of buttons 1-3 (client coordinates) or a wheel press 4-7 (screen
// coordinates, delta +-120); nothing for other buttons and for the releases of 4-7.
std::optional<TMessage> ButtonMessage(const XButtonEvent& event);

// WM_MOUSEMOVE in client coordinates.
TMessage MotionMessage(const XMotionEvent& event);

// WM_KEYDOWN for the keys the layer uses (posix/Keysyms.h); nothing for the others.
std::optional<TMessage> KeyMessage(XKeyEvent event);

}  // namespace ui::platform::x11
