/*
 * Shifts control-relative rectangles by the origin into client-area coordinates, in which the clip
 * is held, before handing them to the drawing context.
 */
#include "ui/graphics/Canvas.h"

namespace ui {

TCanvas::TCanvas(platform::DrawingContext& context, TPoint origin, const TRect& clip)
    : context_(&context), origin_(origin), clip_(clip) {}

TRect TCanvas::ClipRect() const { return clip_.Offset(-origin_.X, -origin_.Y); }

void TCanvas::FillRect(const TRect& rect, TColor color) {
  const TRect area = rect.Offset(origin_.X, origin_.Y).Intersect(clip_);
  if (area.IsEmpty()) return;
  context_->FillRect(area, ColorToPixel(color));
}

void TCanvas::StretchDraw(const TRect& dest, const TBitmap& bitmap) {
  if (bitmap.Empty() || dest.IsEmpty() || clip_.IsEmpty()) return;
  // The destination goes on uncut beside the clip, since cutting it here would change the scale.
  context_->StretchBitmap(bitmap.View(), dest.Offset(origin_.X, origin_.Y), clip_);
}

TCanvas TCanvas::Child(const TRect& rect) const {
  const TRect inClient = rect.Offset(origin_.X, origin_.Y);
  // The origin is the uncut corner, so a partly hidden child keeps its place.
  return TCanvas(*context_, {inClient.Left, inClient.Top}, inClient.Intersect(clip_));
}

}  // namespace ui
