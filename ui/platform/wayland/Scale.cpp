/*
 * Converts between scales, DPI, logical lengths and client pixels, keeping DPIs and logical
 * lengths at 1 or more.
 */
#include "ui/platform/wayland/Scale.h"

#include <algorithm>
#include <cmath>

#include "ui/classes/MulDiv.h"

namespace ui::platform::wayland {

constexpr int kBaseDpi = 96;

int DpiForScale(int scale) { return kBaseDpi * std::max(scale, 1); }

int DpiForScale120(uint32_t scale120) {
  // Capped before the cast so that a huge scale cannot turn negative; 150 gives 96 × 150 / 120 =
  // 120 DPI.
  return std::max(MulDiv(kBaseDpi, static_cast<int32_t>(std::min<uint32_t>(scale120, 120 * 64)), 120), 1);
}

int LogicalToClient(int logical, int dpi) { return MulDiv(logical, dpi, kBaseDpi); }

int ClientToLogical(int client, int dpi) { return std::max(MulDiv(client, kBaseDpi, dpi), 1); }

// Floor, not truncation: -0.5 at 96 DPI becomes -1, outside the window, instead of pixel 0.
int PointerToClient(double logical, int dpi) { return static_cast<int>(std::floor(logical * dpi / kBaseDpi)); }

}  // namespace ui::platform::wayland
