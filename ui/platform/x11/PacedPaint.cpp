#include "ui/platform/x11/PacedPaint.h"

namespace ui::platform::x11 {

DrawingContext& PacedPaint::Begin(TRect& updateRect, int width, int height) {
  const TRect client{0, 0, width, height};
  const auto surfaceFor = [this, width, height](TRect& update) { return buffer_.SurfaceFor(width, height, update); };
  // The first paint goes whole: no input waits for it, and the first frame is one put. Later a
  // large update goes in bands, the rest left damaged for the loop's next turns: a wheel step that
  // arrives meanwhile is answered after one band, not after the whole window.
  if (!buffer_.HoldsImage()) return paint_.Begin(updateRect, client, surfaceFor);
  return paint_.BeginTopBand(updateRect, client, surfaceFor);
}

void PacedPaint::End() {
  if (connection_.Lost()) return;
  buffer_.Put(paint_.Painted());
  paint_.Presented();
  XFlush(connection_.display);
}

}  // namespace ui::platform::x11
