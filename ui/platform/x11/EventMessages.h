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

// A pointer event as the core protocol and XInput 2 both report it: whole pixels, and the
// modifier-and-button state before the event.
struct PointerEvent {
  bool press = false;      // for a button: pressed, not released
  unsigned int button = 0; // for a button: 1-3, or 4-7 for the wheel; 0 for a motion
  unsigned int state = 0;  // core state bits (ShiftMask, Button1Mask...)
  TPoint client;
  TPoint screen;
};
PointerEvent PointerEventOf(const XButtonEvent& event);
PointerEvent PointerEventOf(const XMotionEvent& event);

// A press or release of buttons 1-3 (client coordinates) or a wheel press 4-7 (screen
// coordinates, delta +-120); nothing for other buttons and for the releases of 4-7.
std::optional<TMessage> ButtonMessage(const PointerEvent& event);

// WM_MOUSEMOVE in client coordinates.
TMessage MotionMessage(const PointerEvent& event);

// WM_KEYDOWN for the keys the layer uses (posix/Keysyms.h); nothing for the others.
std::optional<TMessage> KeyMessage(XKeyEvent event);

}  // namespace ui::platform::x11
