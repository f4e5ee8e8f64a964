#pragma once
// A window's paint cycle on X: how much one paint takes (the first whole, later a large update in
// bands), when the next may start (the server has read the last shared put, as a Wayland window
// waits for its frame callback), the put, and the image given back once it is too large.
#include <X11/Xlib.h>

#include <optional>

#include "ui/platform/Platform.h"
#include "ui/platform/surface/BufferRetention.h"
#include "ui/platform/surface/SurfacePaint.h"
#include "ui/platform/x11/BackBuffer.h"
#include "ui/platform/x11/Connection.h"

namespace ui::platform::x11 {

class PacedPaint {
 public:
  PacedPaint(Connection& connection, ::Window window) : connection_(connection), buffer_(connection, window) {}

  void Invalidate(const TRect& rect, const TRect& clientRect) { paint_.Invalidate(rect, clientRect); }
  // Sends one WM_PAINT for all that was exposed or invalidated, if the window is on the screen
  // and the server has read the last put. The sink may destroy the window, which stillThere()
  // tells; nothing of it is touched after.
  template <typename StillThere>
  bool PaintIfDamaged(bool onScreen, MessageSink& sink, StillThere&& stillThere) {
    if (!onScreen || !paint_.Damaged() || buffer_.PutInFlight()) return false;
    paint_.SendPaint(sink, stillThere);
    return true;
  }
  DrawingContext& Begin(TRect& updateRect, int width, int height);
  // Puts what was painted on the window.
  void End();

  void OnPutCompleted() { buffer_.OnPutCompleted(); }
  // When the image may give back what it holds beyond its last paint (none: never).
  std::optional<BufferRetention::Clock::time_point> TrimDue() const { return buffer_.TrimDue(); }
  void Trim(BufferRetention::Clock::time_point now) {
    if (paint_.Painted().IsEmpty()) buffer_.Trim(now);
  }

 private:
  Connection& connection_;
  SurfacePaint paint_;
  BackBuffer buffer_;
};

}  // namespace ui::platform::x11
