#include "ui/graphics/Color.h"

namespace ui {

namespace {
// The usual values of the system colours the layer knows; others show as black.
uint32_t SystemColorPixel(uint32_t index) {
  switch (index) {
    case 0x0F: return 0xF0F0F0;  // button face
    case 0x05: return 0xFFFFFF;  // window
    default: return 0x000000;    // window text and the rest
  }
}
}  // namespace

uint32_t ColorToPixel(TColor color) {
  if ((color & 0xFF000000u) == 0xFF000000u) return SystemColorPixel(color & 0xFFu);
  return ((color & 0xFFu) << 16) | (color & 0xFF00u) | ((color >> 16) & 0xFFu);
}

}  // namespace ui
