// A window's frames: painted into the buffers, the first held until the first configure
// (FrameStage), each committed with its logical size and paced by the compositor (FramePacing).
#include <algorithm>

#include "ui/platform/wayland/Scale.h"
#include "ui/platform/wayland/WaylandWindow.h"

namespace ui::platform::wayland {

void WaylandWindow::Invalidate(const TRect& clientRect) { paint_.Invalidate(clientRect, ClientRect()); }

DrawingContext& WaylandWindow::BeginPaint(TRect& updateRect) {
  return paint_.Begin(updateRect, ClientRect(),
                      [this](TRect& update) { return buffers_.Acquire(width_, height_, &update); });
}

void WaylandWindow::EndPaint() {
  // Before the first configure the frame, painted (and its picture decoded) while the compositor
  // works that configure out, is held: no buffer may be attached before it.
  stage_ = Next(stage_, FrameEvent::PaintEnded);
  if (IsConfigured(stage_)) Commit();
}

void WaylandWindow::Commit() {
  wl_buffer* buffer = buffers_.Present();
  if (buffer == nullptr || !Usable()) {
    stage_ = Next(stage_, FrameEvent::NotCommitted);
    return;
  }
  const int dpi = Dpi();
  const int logicalWidth = ClientToLogical(width_, dpi);
  const int logicalHeight = ClientToLogical(height_, dpi);
  wl_surface_attach(surface_, buffer, 0, 0);
  if (viewport_ != nullptr) {
    wp_viewport_set_destination(viewport_, logicalWidth, logicalHeight);
  } else {
    wl_surface_set_buffer_scale(surface_, std::max(dpi / 96, 1));
  }
  const TRect& painted = paint_.Painted();
  wl_surface_damage_buffer(surface_, painted.Left, painted.Top, painted.Width(), painted.Height());
  toplevel_->SetContentSize(logicalWidth, logicalHeight);
  pacing_.Request(surface_);
  wl_surface_commit(surface_);
  wl_display_flush(connection_->display);
  paint_.Presented();
  stage_ = Next(stage_, FrameEvent::Committed);
  // Behind the first frame, which they would delay: KWin makes the keymap before it answers, and
  // the icon's pixels take longer than anything else the frame waits for but the picture. The
  // icon's own commit applies it a moment after that frame.
  connection_->TakeKeyboard();
  if (!iconImages_.empty()) {
    icon_ = ToplevelIcon::Set(connection_->icons, connection_->shm, toplevel_->Handle(), iconImages_);
    iconImages_.clear();
    if (icon_ != nullptr) {
      wl_surface_commit(surface_);
      wl_display_flush(connection_->display);
    }
  }
}

bool WaylandWindow::PaintIfDamaged() {
  if (stage_ == FrameStage::HeldConfigured && !paint_.Damaged()) {
    Commit();
    return true;
  }
  // Before the first configure the window paints ahead once it is shown and its scale is sure,
  // and again when the sink invalidates it meanwhile (a new scale).
  if (!IsShown() || !paint_.Damaged() || pacing_.Waiting() || !buffers_.Available()) return false;
  if (!IsConfigured(stage_) && !scale_.Sure(*connection_)) return false;
  // The message may destroy this window, and with it the connection's last other owner.
  paint_.SendPaint(sink_, [connection = connection_, surface = surface_, window = this] {
    return connection->windows.Find(surface) == window;
  });
  return true;
}

}  // namespace ui::platform::wayland
