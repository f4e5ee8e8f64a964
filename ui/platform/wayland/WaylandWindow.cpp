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

void OnFrameDone(void* data, wl_callback*, uint32_t) { WindowOf(data).OnFrameDone(); }
const wl_callback_listener kFrameListener = {OnFrameDone};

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
      dpi_(connection_->NewWindowDpi()),
      postedDpi_(dpi_),
      width_(std::max(clientWidth, 1)),
      height_(std::max(clientHeight, 1)) {
  wl_surface_add_listener(surface_, &kSurfaceListener, this);
  // A fractional scale needs the viewport to say how large the buffer is in logical units.
  if (connection_->fractionalScale != nullptr && connection_->viewporter != nullptr) {
    viewport_ = wp_viewporter_get_viewport(connection_->viewporter, surface_);
    fractional_ = wp_fractional_scale_manager_v1_get_fractional_scale(connection_->fractionalScale, surface_);
    wp_fractional_scale_v1_add_listener(fractional_, &kFractionalListener, this);
  }
  // The compositor's title bar where it offers one, else libdecor's (without libdecor, none).
  if (connection_->decorations == nullptr && connection_->Libdecor() != nullptr) {
    toplevel_ = std::make_unique<LibdecorToplevel>(*connection_, surface_, *this, ClientToLogical(width_, dpi_),
                                                   ClientToLogical(height_, dpi_));
  } else {
    toplevel_ = std::make_unique<XdgToplevel>(*connection_, surface_, *this);
  }
  connection_->windows.Add(surface_, this);
}

WaylandWindow::~WaylandWindow() {
  connection_->Unregister(surface_);
  if (frameCallback_ != nullptr) wl_callback_destroy(frameCallback_);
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
  if (shown_ || !Usable()) return;
  // A client cannot start minimised on Wayland: that start shows the window normal.
  if (command == ShowCommand::Maximized) toplevel_->SetMaximized();
  if (fixedSize_) toplevel_->SetFixedSize(ClientToLogical(width_, dpi_), ClientToLogical(height_, dpi_));
  toplevel_->Map();
  if (parent_ != nullptr && parent_->toplevel_->Handle() != nullptr) toplevel_->SetParent(parent_->toplevel_->Handle());
  wl_display_flush(connection_->display);
  shown_ = true;
}

void WaylandWindow::Invalidate(const TRect& clientRect) { paint_.Invalidate(clientRect, ClientRect()); }

DrawingContext& WaylandWindow::BeginPaint(TRect& updateRect) {
  return paint_.Begin(updateRect, ClientRect(),
                      [this](TRect& update) { return buffers_.Acquire(width_, height_, &update); });
}

void WaylandWindow::EndPaint() {
  if (!configured_) {
    // The first frame, painted (and its picture decoded) while the compositor works out the
    // first configure; no buffer may be attached before it.
    heldFrame_ = true;
    return;
  }
  Commit();
}

void WaylandWindow::Commit() {
  heldFrame_ = false;
  wl_buffer* buffer = buffers_.Present();
  if (buffer == nullptr || !Usable()) return;
  const int logicalWidth = ClientToLogical(width_, dpi_);
  const int logicalHeight = ClientToLogical(height_, dpi_);
  wl_surface_attach(surface_, buffer, 0, 0);
  if (viewport_ != nullptr) {
    wp_viewport_set_destination(viewport_, logicalWidth, logicalHeight);
  } else {
    wl_surface_set_buffer_scale(surface_, std::max(dpi_ / 96, 1));
  }
  const TRect& painted = paint_.Painted();
  wl_surface_damage_buffer(surface_, painted.Left, painted.Top, painted.Width(), painted.Height());
  toplevel_->SetContentSize(logicalWidth, logicalHeight);
  // The next frame waits until the compositor has shown this one: a storm of resizes paints at
  // the compositor's pace instead of queueing frames.
  frameCallback_ = wl_surface_frame(surface_);
  wl_callback_add_listener(frameCallback_, &kFrameListener, this);
  wl_surface_commit(surface_);
  wl_display_flush(connection_->display);
  paint_.Presented();
  frameOnScreen_ = true;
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
  if (configured_ && heldFrame_ && !paint_.Damaged()) {
    Commit();
    return true;
  }
  // Before the first configure the window paints ahead once it is shown and its scale is sure,
  // and again when the sink invalidates it meanwhile (a new scale).
  if (!shown_ || !paint_.Damaged() || frameCallback_ != nullptr || !buffers_.Available()) return false;
  if (!configured_ && !ScaleSure()) return false;
  // The message may destroy this window, and with it the connection's last other owner.
  paint_.SendPaint(sink_, [connection = connection_, surface = surface_, window = this] {
    return connection->windows.Find(surface) == window;
  });
  return true;
}

void WaylandWindow::Deliver(TMessage message) {
  // The state a message reports becomes ours as the sink learns of it, so that the size and DPI
  // it sees and the ones we paint at never disagree.
  if (message.Msg == WM_DPICHANGED) dpi_ = DpiChangedMessageDpi(message);
  if (message.Msg == WM_SIZE) {
    width_ = SizeMessageWidth(message);
    height_ = SizeMessageHeight(message);
    frameOnScreen_ = false;
    Invalidate(ClientRect());
  }
  sink_.Dispatch(message);
}

void WaylandWindow::OnConfigure(int logicalWidth, int logicalHeight) {
  configured_ = true;
  // A frame must answer the configure: the one painted ahead where it still fits, else a new one.
  const auto answer = [this] {
    if (!heldFrame_) Invalidate(ClientRect());
  };
  if (logicalWidth <= 0 || logicalHeight <= 0) {  // ours to choose
    answer();
    return;
  }
  const int width = std::clamp(LogicalToClient(logicalWidth, postedDpi_), 1, kMaxCoordinate);
  const int height = std::clamp(LogicalToClient(logicalHeight, postedDpi_), 1, kMaxCoordinate);
  if (width == width_ && height == height_) {
    // The frame on screen has this size: a commit without a buffer applies the configure and
    // keeps both buffers (KWin sends such configures as the window's state changes).
    if (frameOnScreen_ && !paint_.Damaged() && Usable()) {
      wl_surface_commit(surface_);
      wl_display_flush(connection_->display);
      return;
    }
    answer();
    return;
  }
  heldFrame_ = false;
  Post(SizeMessage(width, height));
}

void WaylandWindow::OnClose() { Post(CloseMessage()); }

// An output of 125 % says scale 2 to wl_output; the fractional scale meant comes with the first
// configure (KWin, mutter) or only once the first frame is shown (sway). Before it the outputs'
// fractional scales, from xdg-output, are sure; else only an output scale of 1 (and outputs'
// scales where there are no fractional ones): a frame painted ahead at a guess would be painted
// again, twice as large.
bool WaylandWindow::ScaleSure() const {
  return scale120_ != 0 || fractional_ == nullptr || connection_->OutputScalesExact() ||
         connection_->HighestOutputScale() == 1;
}

int WaylandWindow::TargetDpi() const {
  if (scale120_ != 0) return DpiForScale120(scale120_);
  if (outputs_.empty()) return connection_->NewWindowDpi();
  if (fractional_ != nullptr) {
    uint32_t scale120 = 120;
    for (wl_output* output : outputs_) scale120 = std::max(scale120, connection_->Scale120Of(output));
    return DpiForScale120(scale120);
  }
  int scale = 1;
  for (wl_output* output : outputs_) scale = std::max(scale, connection_->ScaleOf(output));
  return DpiForScale(scale);
}

// A new scale is the live DPI change: the sink rescales at once.
void WaylandWindow::UpdateDpi() {
  const int dpi = TargetDpi();
  if (dpi == postedDpi_) return;
  postedDpi_ = dpi;
  Post(DpiChangedMessage(dpi));
}

void WaylandWindow::OnEnterOutput(wl_output* output) {
  if (std::find(outputs_.begin(), outputs_.end(), output) == outputs_.end()) outputs_.push_back(output);
  UpdateDpi();
}

void WaylandWindow::OnLeaveOutput(wl_output* output) {
  std::erase(outputs_, output);
  UpdateDpi();
}

void WaylandWindow::OnOutputRemoved(wl_output* output) { OnLeaveOutput(output); }

void WaylandWindow::OnPreferredScale(uint32_t scale120) {
  scale120_ = scale120;
  UpdateDpi();
}

void WaylandWindow::OnFrameDone() {
  wl_callback_destroy(frameCallback_);
  frameCallback_ = nullptr;
}

}  // namespace ui::platform::wayland
