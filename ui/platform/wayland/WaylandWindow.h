#pragma once
// A top-level window: a wl_surface with its toplevel role (WaylandWindow.cpp), its scale and so
// its DPI (WindowScale), the configures that become WM_SIZE (WaylandWindowConfigure.cpp), and its
// frames (WaylandWindowFrames.cpp): painted into shared-memory buffers (Buffers), the first held
// for the first configure (FrameStage), paced by frame callbacks (FramePacing).
#include <wayland-client.h>

#include <memory>
#include <optional>
#include <vector>

#include "ui/platform/Platform.h"
#include "ui/platform/wayland/Buffers.h"
#include "ui/platform/wayland/Connection.h"
#include "ui/platform/surface/BufferRetention.h"
#include "ui/platform/surface/SurfacePaint.h"
#include "ui/platform/wayland/FramePacing.h"
#include "ui/platform/wayland/FrameStage.h"
#include "ui/platform/wayland/Toplevel.h"
#include "ui/platform/wayland/ToplevelIcon.h"
#include "ui/platform/wayland/WindowScale.h"

namespace ui::platform::wayland {

class WaylandWindow final : public Window, public ToplevelEvents {
 public:
  WaylandWindow(std::shared_ptr<Connection> connection, MessageSink& sink, int clientWidth, int clientHeight);
  ~WaylandWindow() override;

  void SetTitle(const std::string& utf8) override;
  // Given to the compositor just behind the first frame, where it takes icons; elsewhere it shows
  // the icon of the desktop entry named by the app id.
  void SetIcon(const std::vector<IconImage>& images) override { iconImages_ = images; }

  void SetClientSize(int width, int height) override;
  TRect ClientRect() const override { return {0, 0, width_, height_}; }
  // The compositor places windows and tells a client neither its position nor its frame.
  FrameExtents Frame() override { return {}; }
  TRect FrameBounds() override { return ClientRect(); }
  void MoveFrameTo(int, int) override {}
  TPoint ScreenToClient(TPoint screen) override { return screen; }  // positions are surface-local already

  void Show(ShowCommand command) override;
  // For dialogs, before Show: a fixed size, and the window they belong to.
  void SetFixedSize() { fixedSize_ = true; }
  void SetParent(WaylandWindow* parent) { parent_ = parent; }
  bool IsShown() const { return wayland::IsShown(stage_); }

  void Invalidate(const TRect& clientRect) override;
  DrawingContext& BeginPaint(TRect& updateRect) override;
  void EndPaint() override;

  // For the window system and the listeners.
  wl_surface* SurfaceHandle() const { return surface_; }
  int Dpi() const { return scale_.Told(); }
  // A message reaching the sink, which may throw (the registry's DeliverUnlessHeld holds input back while
  // another window's box is up).
  void Deliver(TMessage message);
  // Sends one WM_PAINT for all that was invalidated, when the compositor is ready for a frame;
  // commits a frame painted ahead of the first configure once that came.
  bool PaintIfDamaged();
  // The buffers give back at once what the last frame does not need (Buffers.h): nothing is due.
  std::optional<BufferRetention::Clock::time_point> BufferTrimDue() const { return std::nullopt; }
  void TrimBuffer(BufferRetention::Clock::time_point) {}
  void OnScaleSourcesChanged() { UpdateDpi(); }
  void OnOutputRemoved(wl_output* output);
  void OnEnterOutput(wl_output* output);
  void OnLeaveOutput(wl_output* output);
  void OnPreferredScale(uint32_t scale120);

 private:
  void OnConfigure(int logicalWidth, int logicalHeight) override;
  void OnClose() override;
  bool Usable() const { return !connection_->Lost(); }
  void UpdateDpi();
  void Post(TMessage message) { connection_->windows.Post(surface_, message); }
  void Commit();

  std::shared_ptr<Connection> connection_;
  MessageSink& sink_;
  wl_surface* surface_;
  wp_viewport* viewport_ = nullptr;             // with a fractional scale: the buffer's logical size
  wp_fractional_scale_v1* fractional_ = nullptr;
  std::unique_ptr<Toplevel> toplevel_;
  std::vector<IconImage> iconImages_;  // until given to the compositor
  std::unique_ptr<ToplevelIcon> icon_;
  Buffers buffers_;
  WindowScale scale_;
  int width_;  // the client size in pixels
  int height_;
  bool fixedSize_ = false;
  WaylandWindow* parent_ = nullptr;
  FrameStage stage_ = FrameStage::Hidden;
  FramePacing pacing_;
  SurfacePaint paint_;  // what is painted is committed by EndPaint (or at the first configure)
};

}  // namespace ui::platform::wayland
