#pragma once
// The drawing context of a Windows paint: GDI on the DC that BeginPaint gave, with no off-screen
// buffer. The stretch is StretchDIBits of the top-down 24-bit DIB in COLORONCOLOR mode (one source
// pixel for each destination pixel, no blending), the DC's previous mode and clip restored after.
#include "ui/platform/win32/WindowsApi.h"

#include "ui/platform/Platform.h"

namespace ui::platform::win32 {

class GdiDrawing final : public DrawingContext {
 public:
  void Begin(HDC dc) { dc_ = dc; }
  void End() { dc_ = nullptr; }

  void FillRect(const TRect& rect, uint32_t rgb) override;
  void StretchBitmap(const BitmapView& source, const TRect& dest, const TRect& clip) override;

 private:
  HDC dc_ = nullptr;
};

// The BITMAPINFO of a view: top-down (negative height), 24 bits, uncompressed. GDI takes the row
// length from the width, rounded up to four bytes, which is how the layer's bitmaps pad rows.
BITMAPINFO TopDownDibInfo(const BitmapView& source);

}  // namespace ui::platform::win32
