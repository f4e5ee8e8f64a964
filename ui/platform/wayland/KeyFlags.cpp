/*
 * Shift and Ctrl alone are looked up by name.
 */
#include "ui/platform/wayland/KeyFlags.h"

#include "ui/classes/Messages.h"

namespace ui::platform::wayland {

uint16_t KeyFlags(xkb_state* state) {
  const auto active = [state](const char* name) {
    // A name the keymap lacks gives -1, which must not count as active.
    return xkb_state_mod_name_is_active(state, name, XKB_STATE_MODS_EFFECTIVE) > 0;
  };
  uint16_t flags = 0;
  if (active(XKB_MOD_NAME_SHIFT)) flags |= MK_SHIFT;
  if (active(XKB_MOD_NAME_CTRL)) flags |= MK_CONTROL;
  return flags;
}

}  // namespace ui::platform::wayland
