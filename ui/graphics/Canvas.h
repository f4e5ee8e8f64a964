#pragma once
// A drawing surface as a control sees it: coordinates relative to the control's top-left corner,
// every drawing clipped to the control's rectangle (and to the part being repainted). It draws
// through the backend's drawing context and never knows which backend that is.
#include "ui/classes/Types.h"
#include "ui/graphics/Bitmap.h"
#include "ui/graphics/Color.h"
#include "ui/platform/Platform.h"

namespace ui {

class TCanvas {
 public:
  // origin: where the canvas' (0, 0) lies in the window's client area; clip: the client-area
  // rectangle that drawing may touch.
  TCanvas(platform::DrawingContext& context, TPoint origin, const TRect& clip);

  TRect ClipRect() const;  // in canvas coordinates
  void FillRect(const TRect& rect, TColor color);
  void StretchDraw(const TRect& dest, const TBitmap& bitmap);

  // A canvas for a part of this one: origin moved to rect's corner, clip narrowed to it.
  TCanvas Child(const TRect& rect) const;

 private:
  platform::DrawingContext* context_;
  TPoint origin_;
  TRect clip_;
};

}  // namespace ui
