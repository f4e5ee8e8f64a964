#pragma once
// The keys a backend passes on, from their keysyms: X11 and xkbcommon give a key the same keysym
// value (Return is 0xFF0D in both), so both backends translate keys here.
#include <cstdint>
#include <optional>

#include "ui/classes/Messages.h"

namespace ui::platform::posix {

// WM_KEYDOWN for a pressed key; nothing for the keys the layer does not use.
inline std::optional<TMessage> KeyDownForKeysym(uint32_t keysym) {
  switch (keysym) {
    case 0xFF0D:  // Return
    case 0xFF8D:  // KP_Enter: VK_RETURN on Windows too
      return KeyDownMessage(VK_RETURN);
    case 0xFF1B:  // Escape
      return KeyDownMessage(VK_ESCAPE);
    case 0x0020:  // space
      return KeyDownMessage(VK_SPACE);
    default:
      return std::nullopt;
  }
}

}  // namespace ui::platform::posix
