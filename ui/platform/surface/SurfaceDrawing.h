#pragma once
// The drawing context of the software backends: fills and our own stretch, straight into a
// 32-bit surface.
#include "ui/platform/Platform.h"
#include "ui/platform/surface/Surface.h"

namespace ui::platform {

class SurfaceDrawing final : public DrawingContext {
 public:
  SurfaceDrawing() = default;
  explicit SurfaceDrawing(const Surface& surface) : surface_(surface) {}

  void FillRect(const TRect& rect, uint32_t rgb) override;
  void StretchBitmap(const BitmapView& source, const TRect& dest, const TRect& clip) override;

 private:
  Surface surface_;
};

}  // namespace ui::platform
