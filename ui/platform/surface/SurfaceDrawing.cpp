/*
 * Fills are clipped here and then drawn by whichever kind of target is held, while stretches go on
 * to the free function with the clip unapplied.
 */
#include "ui/platform/surface/SurfaceDrawing.h"

#include <algorithm>
#include <vector>

#include "ui/platform/surface/Stretch.h"

namespace ui::platform {

void SurfaceDrawing::FillRect(const TRect& rect, uint32_t rgb) {
  if (!HasPixels(target_)) return;
  // The loops below check no bounds, so this intersection alone keeps their writes inside the
  // target.
  const TRect area = rect.Intersect(BoundsOf(target_));
  if (area.IsEmpty()) return;
  std::visit(Overloaded{[&](const Surface& surface) {
                          // Right and Bottom are exclusive: Left 2 and Right 5 fill columns 2, 3
                          // and 4.
                          for (int y = area.Top; y < area.Bottom; ++y)
                            std::fill(surface.Row(y) + area.Left, surface.Row(y) + area.Right, rgb | kOpaque);
                        },
                        [&](const ConvertedImage& image) {
                          // One row of the colour serves each y; it is read from index 0, whatever
                          // area.Left is.
                          const std::vector<uint32_t> row(static_cast<std::size_t>(area.Width()), rgb | kOpaque);
                          for (int y = area.Top; y < area.Bottom; ++y)
                            image.Conversion->ConvertRow(row.data(), area.Left, y, area.Width(), image.At(area.Left, y));
                        }},
             target_);
}

void SurfaceDrawing::StretchBitmap(const BitmapView& source, const TRect& dest, const TRect& clip) {
  // Unqualified, the name would find this three-argument member and not compile.
  platform::StretchBitmap(source, target_, dest, clip);
}

}  // namespace ui::platform
