#pragma once
// The MK_SHIFT and MK_CONTROL flags a mouse message carries, read from the keyboard's xkbcommon
// state as wl_keyboard.modifiers last set it: held, latched or locked, as X11's state mask has them.
#include <xkbcommon/xkbcommon.h>

#include <cstdint>

namespace ui::platform::wayland {

uint16_t KeyFlags(xkb_state* state);

}  // namespace ui::platform::wayland
