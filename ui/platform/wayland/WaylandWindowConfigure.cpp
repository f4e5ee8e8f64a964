// How a window answers a configure: a new size becomes WM_SIZE, read at the DPI posted last (the
// sink's once the messages on their way are delivered); the size it has already is answered by a
// frame: the one held where it still fits, else a new one, or the frame on the screen again.
#include <algorithm>

#include "ui/platform/wayland/Scale.h"
#include "ui/platform/wayland/WaylandWindow.h"

namespace ui::platform::wayland {

void WaylandWindow::OnConfigure(int logicalWidth, int logicalHeight) {
  const bool oursToChoose = logicalWidth <= 0 || logicalHeight <= 0;
  if (!oursToChoose) {
    const int width = std::clamp(LogicalToClient(logicalWidth, scale_.Posted()), 1, kMaxCoordinate);
    const int height = std::clamp(LogicalToClient(logicalHeight, scale_.Posted()), 1, kMaxCoordinate);
    if (width != width_ || height != height_) {
      stage_ = Next(stage_, FrameEvent::Resized);
      Post(SizeMessage(width, height));
      return;
    }
  }
  stage_ = Next(stage_, FrameEvent::Configured);
  // The frame on the screen has this size: a commit without a buffer applies the configure and
  // keeps both buffers (KWin sends such configures as the window's state changes).
  if (!oursToChoose && stage_ == FrameStage::OnScreen && !paint_.Damaged() && Usable()) {
    wl_surface_commit(surface_);
    wl_display_flush(connection_->display);
    return;
  }
  if (!IsHolding(stage_)) Invalidate(ClientRect());
}

}  // namespace ui::platform::wayland
