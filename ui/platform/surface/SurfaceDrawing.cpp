#include "ui/platform/surface/SurfaceDrawing.h"

#include <algorithm>

#include "ui/platform/surface/Stretch.h"

namespace ui::platform {

void SurfaceDrawing::FillRect(const TRect& rect, uint32_t rgb) {
  const TRect area = rect.Intersect({0, 0, surface_.Width, surface_.Height});
  if (area.IsEmpty() || surface_.Pixels == nullptr) return;
  for (int y = area.Top; y < area.Bottom; ++y) {
    uint32_t* row = surface_.Row(y);
    std::fill(row + area.Left, row + area.Right, rgb | kOpaque);
  }
}

void SurfaceDrawing::StretchBitmap(const BitmapView& source, const TRect& dest, const TRect& clip) {
  platform::StretchBitmap(source, surface_, dest, clip);
}

}  // namespace ui::platform
