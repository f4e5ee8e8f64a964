#pragma once
// The drawing context of the software backends: fills and our own stretch, straight into a
// 32-bit surface, or through a conversion into an image in the window system's pixel format.
#include "ui/platform/Platform.h"
#include "ui/platform/surface/PaintTarget.h"

namespace ui::platform {

class SurfaceDrawing final : public DrawingContext {
 public:
  SurfaceDrawing() = default;
  explicit SurfaceDrawing(const Surface& surface) : target_(surface) {}
  explicit SurfaceDrawing(const ConvertedImage& image) : target_(image) {}

  void FillRect(const TRect& rect, uint32_t rgb) override;
  void StretchBitmap(const BitmapView& source, const TRect& dest, const TRect& clip) override;

 private:
  PaintTarget target_;
};

}  // namespace ui::platform
