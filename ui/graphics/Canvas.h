#pragma once
// A drawing surface as a control sees it: coordinates relative to the control's top-left corner,
// every drawing clipped to the control's rectangle (and to the part being repainted).
#include "ui/classes/Types.h"
#include "ui/graphics/Bitmap.h"
#include "ui/graphics/Color.h"
#include "ui/platform/Platform.h"

namespace ui {

class TCanvas {
 public:
  // origin: where the canvas' (0, 0) lies on the surface; clip: surface rectangle drawing may touch.
  TCanvas(const platform::Surface& surface, TPoint origin, const TRect& clip);

  TRect ClipRect() const;  // in canvas coordinates
  void FillRect(const TRect& rect, TColor color);
  void StretchDraw(const TRect& dest, const TBitmap& bitmap);

  // A canvas for a part of this one: origin moved to rect's corner, clip narrowed to it.
  TCanvas Child(const TRect& rect) const;

 private:
  platform::Surface surface_;
  TPoint origin_;
  TRect clip_;
};

}  // namespace ui
