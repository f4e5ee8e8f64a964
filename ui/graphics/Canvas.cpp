#include "ui/graphics/Canvas.h"

#include <algorithm>

#include "ui/graphics/Stretch.h"

namespace ui {

TCanvas::TCanvas(const platform::Surface& surface, TPoint origin, const TRect& clip)
    : surface_(surface), origin_(origin), clip_(clip.Intersect({0, 0, surface.Width, surface.Height})) {}

TRect TCanvas::ClipRect() const { return clip_.Offset(-origin_.X, -origin_.Y); }

void TCanvas::FillRect(const TRect& rect, TColor color) {
  const TRect area = rect.Offset(origin_.X, origin_.Y).Intersect(clip_);
  if (area.IsEmpty()) return;
  const uint32_t pixel = ColorToPixel(color);
  for (int y = area.Top; y < area.Bottom; ++y) {
    uint32_t* row = surface_.Row(y);
    std::fill(row + area.Left, row + area.Right, pixel);
  }
}

void TCanvas::StretchDraw(const TRect& dest, const TBitmap& bitmap) {
  if (bitmap.Empty() || dest.IsEmpty()) return;
  StretchBitmap(bitmap, surface_, dest.Offset(origin_.X, origin_.Y), clip_);
}

TCanvas TCanvas::Child(const TRect& rect) const {
  const TRect onSurface = rect.Offset(origin_.X, origin_.Y);
  return TCanvas(surface_, {onSurface.Left, onSurface.Top}, onSurface.Intersect(clip_));
}

}  // namespace ui
