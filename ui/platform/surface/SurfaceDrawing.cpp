/*
 * Each call picks its target afresh, image_ when it has bytes and surface_ otherwise; fills are
 * clipped here to the target's size, while stretches pass on with dest and clip unchanged.
 */
#include "ui/platform/surface/SurfaceDrawing.h"

#include <algorithm>
#include <vector>

#include "ui/platform/surface/Stretch.h"

namespace ui::platform {

void SurfaceDrawing::FillRect(const TRect& rect, uint32_t rgb) {
  if (image_.Bytes != nullptr) {
    const TRect area = rect.Intersect({0, 0, image_.Width, image_.Height});
    if (area.IsEmpty()) return;
    // One row of the colour serves the whole fill, but it is converted anew for each y because
    // ConvertRow is also given the position of the row's first pixel.
    const std::vector<uint32_t> row(static_cast<std::size_t>(area.Width()), rgb | kOpaque);
    for (int y = area.Top; y < area.Bottom; ++y)
      image_.Conversion->ConvertRow(row.data(), area.Left, y, area.Width(), image_.At(area.Left, y));
    return;
  }
  const TRect area = rect.Intersect({0, 0, surface_.Width, surface_.Height});
  if (area.IsEmpty() || surface_.Pixels == nullptr) return;
  for (int y = area.Top; y < area.Bottom; ++y) {
    uint32_t* row = surface_.Row(y);
    std::fill(row + area.Left, row + area.Right, rgb | kOpaque);
  }
}

void SurfaceDrawing::StretchBitmap(const BitmapView& source, const TRect& dest, const TRect& clip) {
  if (image_.Bytes != nullptr) return platform::StretchBitmap(source, image_, dest, clip);
  platform::StretchBitmap(source, surface_, dest, clip);
}

}  // namespace ui::platform
