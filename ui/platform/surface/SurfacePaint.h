#pragma once
// A window's paint cycle when it draws in software: the damage gathered (PaintDamage), one
// WM_PAINT for all of it, and from BeginPaint on the drawing context over the surface the
// backend gives and the rectangle painted, until the backend has put that on the screen.
#include <utility>

#include "ui/platform/Platform.h"
#include "ui/platform/surface/PaintBand.h"
#include "ui/platform/surface/PaintDamage.h"
#include "ui/platform/surface/SurfaceDrawing.h"

namespace ui::platform {

class SurfacePaint {
 public:
  void Invalidate(const TRect& rect, const TRect& clientRect) { damage_.Add(rect.Intersect(clientRect)); }
  bool Damaged() const { return !damage_.Empty(); }

  // Dispatches one WM_PAINT to sink for all the damage gathered; the sink may throw, or destroy
  // the window, which stillThere() (touching nothing of the window) then tells.
  template <typename StillThere>
  void SendPaint(MessageSink& sink, StillThere&& stillThere) {
    damage_.SendPaint(
        [&sink] {
          TMessage paint = PaintMessage();
          sink.Dispatch(paint);
        },
        stillThere);
  }

  // BeginPaint: updateRect becomes the rectangle to repaint within clientRect, and nothing is left
  // damaged. surfaceFor(TRect& updateRect) gives the surface (or the drawing onto an image) to draw
  // on; it may widen updateRect (a buffer that does not hold the last frame is painted whole).
  template <typename SurfaceFor>
  DrawingContext& Begin(TRect& updateRect, const TRect& clientRect, SurfaceFor&& surfaceFor) {
    updateRect = damage_.Take(clientRect);
    return Draw(updateRect, surfaceFor);
  }
  // As Begin, for the top band of the update alone (PaintBand.h); the rows below stay damaged,
  // for another WM_PAINT.
  template <typename SurfaceFor>
  DrawingContext& BeginTopBand(TRect& updateRect, const TRect& clientRect, SurfaceFor&& surfaceFor) {
    const PaintBands bands = SplitIntoBands(damage_.Take(clientRect));
    damage_.Add(bands.Rest);
    updateRect = bands.First;
    return Draw(updateRect, surfaceFor);
  }

  // What was painted since Begin and is not yet on the screen; empty outside a paint.
  const TRect& Painted() const { return painting_; }
  // The backend has put Painted() on the screen.
  void Presented() { painting_ = {}; }

 private:
  template <typename SurfaceFor>
  DrawingContext& Draw(TRect& updateRect, SurfaceFor& surfaceFor) {
    drawing_ = SurfaceDrawing(surfaceFor(updateRect));
    painting_ = updateRect;
    return drawing_;
  }

  PaintDamage damage_;
  TRect painting_;
  SurfaceDrawing drawing_;
};

}  // namespace ui::platform
