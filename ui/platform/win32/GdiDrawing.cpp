/*
 * Fills rectangles and stretches bitmaps on the DC held between Begin and End, putting back the DC
 * state it changes; outside a paint, when that DC is null, both operations do nothing.
 */
#include "ui/platform/win32/GdiDrawing.h"

#include "ui/platform/win32/Rects.h"

namespace ui::platform::win32 {

namespace {
// A COLORREF has red in its low byte: 0xFF8000 becomes 0x0080FF.
COLORREF ToColorRef(uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }
}  // namespace

BITMAPINFO TopDownDibInfo(const BitmapView& source) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = source.Width;
  info.bmiHeader.biHeight = -source.Height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

void GdiDrawing::FillRect(const TRect& rect, uint32_t rgb) {
  if (!dc_ || rect.IsEmpty()) return;
  const RECT area = ToRect(rect);
  // The stock DC_BRUSH takes its colour from the DC, so no brush has to be created and freed for a
  // fill.
  const COLORREF previous = SetDCBrushColor(dc_, ToColorRef(rgb));
  ::FillRect(dc_, &area, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
  SetDCBrushColor(dc_, previous);
}

void GdiDrawing::StretchBitmap(const BitmapView& source, const TRect& dest, const TRect& clip) {
  if (!dc_ || source.Empty() || dest.IsEmpty() || clip.IsEmpty()) return;
  const BITMAPINFO info = TopDownDibInfo(source);
  // Saved before clipping, because IntersectClipRect can only shrink the region and RestoreDC is
  // what brings the old one back.
  const int savedDc = SaveDC(dc_);
  IntersectClipRect(dc_, clip.Left, clip.Top, clip.Right, clip.Bottom);
  const int previousMode = SetStretchBltMode(dc_, COLORONCOLOR);
  StretchDIBits(dc_, dest.Left, dest.Top, dest.Width(), dest.Height(), 0, 0, source.Width, source.Height,
                source.Pixels, &info, DIB_RGB_COLORS, SRCCOPY);
  SetStretchBltMode(dc_, previousMode);
  RestoreDC(dc_, savedDc);
}

}  // namespace ui::platform::win32
