#include "ui/platform/wayland/WaylandWindow.h"

#include <algorithm>

#include "ui/classes/Exception.h"
#include "ui/platform/wayland/LibdecorToplevel.h"
#include "ui/platform/wayland/Scale.h"
#include "ui/platform/wayland/XdgToplevel.h"

namespace ui::platform::wayland {

namespace {

WaylandWindow& WindowOf(void* data) { return *static_cast<WaylandWindow*>(data); }

void OnSurfaceEnter(void* data, wl_surface*, wl_output* output) { WindowOf(data).OnEnterOutput(output); }
void OnSurfaceLeave(void* data, wl_surface*, wl_output* output) { WindowOf(data).OnLeaveOutput(output); }
// Set member by member on a zeroed listener: newer libwayland adds members for events of
// compositor versions above the one bound (4), which it never sends, and a positional list for
// the older one would leave them out (-Wmissing-field-initializers).
constexpr wl_surface_listener kSurfaceListener = [] {
  wl_surface_listener listener{};
  listener.enter = OnSurfaceEnter;
  listener.leave = OnSurfaceLeave;
  return listener;
}();

void OnPreferredScale(void* data, wp_fractional_scale_v1*, uint32_t scale120) {
  WindowOf(data).OnPreferredScale(scale120);
}
const wp_fractional_scale_v1_listener kFractionalListener = {OnPreferredScale};

wl_surface* CreateSurface(Connection& connection) {
  if (connection.Lost()) throw EPlatformError("the connection to the compositor is lost");
  return wl_compositor_create_surface(connection.compositor);
}

}  // namespace

WaylandWindow::WaylandWindow(std::shared_ptr<Connection> connection, MessageSink& sink, int clientWidth,
                             int clientHeight)
    : connection_(std::move(connection)),
      sink_(sink),
      surface_(CreateSurface(*connection_)),
      buffers_(connection_->shm),
      scale_(connection_->NewWindowDpi(), connection_->Fractional()),
      width_(std::max(clientWidth, 1)),
      height_(std::max(clientHeight, 1)) {
  wl_surface_add_listener(surface_, &kSurfaceListener, this);
  // A fractional scale needs the viewport to say how large the buffer is in logical units.
  if (connection_->Fractional()) {
    viewport_ = wp_viewporter_get_viewport(connection_->viewporter, surface_);
    fractional_ = wp_fractional_scale_manager_v1_get_fractional_scale(connection_->fractionalScale, surface_);
    wp_fractional_scale_v1_add_listener(fractional_, &kFractionalListener, this);
  }
  // The compositor's title bar where it offers one, else libdecor's (without libdecor, none).
  if (connection_->decorations == nullptr && connection_->Libdecor() != nullptr) {
    toplevel_ = std::make_unique<LibdecorToplevel>(*connection_, surface_, *this, ClientToLogical(width_, Dpi()),
                                                   ClientToLogical(height_, Dpi()));
  } else {
    toplevel_ = std::make_unique<XdgToplevel>(*connection_, surface_, *this);
  }
  connection_->windows.Add(surface_, this);
}

WaylandWindow::~WaylandWindow() {
  connection_->Unregister(surface_);
  icon_.reset();
  toplevel_.reset();
  if (fractional_ != nullptr) wp_fractional_scale_v1_destroy(fractional_);
  if (viewport_ != nullptr) wp_viewport_destroy(viewport_);
  wl_surface_destroy(surface_);
  if (Usable()) wl_display_flush(connection_->display);
}

void WaylandWindow::SetTitle(const std::string& utf8) {
  if (!Usable()) return;
  toplevel_->SetTitle(utf8);
  wl_display_flush(connection_->display);  // the title bar and task switcher follow at once
}

void WaylandWindow::SetClientSize(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  Invalidate(ClientRect());
}

void WaylandWindow::Show(ShowCommand command) {
  if (IsShown() || !Usable()) return;
  // A client cannot start minimised on Wayland: that start shows the window normal.
  if (command == ShowCommand::Maximized) toplevel_->SetMaximized();
  if (fixedSize_) toplevel_->SetFixedSize(ClientToLogical(width_, Dpi()), ClientToLogical(height_, Dpi()));
  toplevel_->Map();
  if (parent_ != nullptr && parent_->toplevel_->Handle() != nullptr) toplevel_->SetParent(parent_->toplevel_->Handle());
  wl_display_flush(connection_->display);
  stage_ = Next(stage_, FrameEvent::Mapped);
}

void WaylandWindow::Deliver(TMessage message) {
  // The state a message reports becomes ours as the sink learns of it, so that the size and DPI
  // it sees and the ones we paint at never disagree.
  if (message.Msg == WM_DPICHANGED) scale_.Tell(DpiChangedMessageDpi(message));
  if (message.Msg == WM_SIZE) {
    width_ = SizeMessageWidth(message);
    height_ = SizeMessageHeight(message);
    stage_ = Next(stage_, FrameEvent::SizeDelivered);
    Invalidate(ClientRect());
  }
  sink_.Dispatch(message);
}

void WaylandWindow::OnClose() { Post(CloseMessage()); }

void WaylandWindow::UpdateDpi() {
  if (const std::optional<int> dpi = scale_.Retarget(*connection_)) Post(DpiChangedMessage(*dpi));
}

void WaylandWindow::OnEnterOutput(wl_output* output) {
  scale_.Enter(output);
  UpdateDpi();
}

void WaylandWindow::OnLeaveOutput(wl_output* output) {
  scale_.Leave(output);
  UpdateDpi();
}

void WaylandWindow::OnOutputRemoved(wl_output* output) { OnLeaveOutput(output); }

void WaylandWindow::OnPreferredScale(uint32_t scale120) {
  scale_.Prefer(scale120);
  UpdateDpi();
}

}  // namespace ui::platform::wayland
