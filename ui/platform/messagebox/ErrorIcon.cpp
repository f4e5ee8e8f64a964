#include "ui/platform/messagebox/ErrorIcon.h"

#include <algorithm>
#include <cmath>

namespace ui::platform::messagebox {

namespace {

// How much of a pixel lies inside an edge that is `inside` pixels away (negative: outside).
int Coverage(double inside) { return static_cast<int>(std::lround(std::clamp(inside + 0.5, 0.0, 1.0) * 255)); }

}  // namespace

void DrawErrorIcon(BoxPixels& target, const TRect& square) {
  const double size = square.Width();
  const double radius = size / 2;
  const double centreX = square.Left + radius;
  const double centreY = square.Top + radius;
  // The cross's two strokes along the diagonals, each 3/32 of the icon thick and reaching 0.22
  // of its size from the centre on either axis, as in the 32-pixel Windows icon.
  const double halfThickness = size * 3 / 64;
  const double halfLength = size * 0.22 * std::sqrt(2.0);
  for (int y = square.Top; y < square.Bottom; ++y) {
    for (int x = square.Left; x < square.Right; ++x) {
      const double dx = x + 0.5 - centreX;
      const double dy = y + 0.5 - centreY;
      target.Blend(x, y, Coverage(radius - std::hypot(dx, dy)), kErrorIconDisc);
      // Distances along and across each diagonal.
      const double along = std::abs(dx + dy) / std::sqrt(2.0);
      const double across = std::abs(dx - dy) / std::sqrt(2.0);
      const int first = std::min(Coverage(halfThickness - across), Coverage(halfLength - along));
      const int second = std::min(Coverage(halfThickness - along), Coverage(halfLength - across));
      target.Blend(x, y, std::max(first, second), kErrorIconCross);
    }
  }
}

}  // namespace ui::platform::messagebox
