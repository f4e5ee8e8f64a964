#include "ui/platform/headless/HeadlessDisplay.h"

#include <algorithm>

namespace ui::platform::headless {

HeadlessWindow::HeadlessWindow(HeadlessDisplay& display, MessageSink& sink, int clientWidth, int clientHeight)
    : display_(display), sink_(sink), width_(clientWidth), height_(clientHeight) {
  const FrameExtents& frame = display_.config_.Frame;
  origin_ = display_.config_.NewWindowAt.Offset(frame.Left, frame.Top);
  display_.windows_.push_back(this);
}

HeadlessWindow::~HeadlessWindow() {
  std::erase(display_.windows_, this);
  std::erase_if(display_.queue_, [this](const auto& entry) { return entry.window == this; });
}

void HeadlessWindow::SetTitle(const std::string& utf8) {
  title_ = utf8;
  ++titleChanges_;
}

void HeadlessWindow::SetClientSize(int width, int height) {
  width_ = width;
  height_ = height;
  surface_.Release();
  Invalidate(ClientRect());
}

FrameExtents HeadlessWindow::Frame() { return display_.config_.Frame; }

TRect HeadlessWindow::FrameBounds() {
  const FrameExtents& f = display_.config_.Frame;
  const TRect client = Bounds(origin_.X, origin_.Y, width_, height_);
  return {SaturateCoordinate(int64_t(client.Left) - f.Left), SaturateCoordinate(int64_t(client.Top) - f.Top),
          SaturateCoordinate(int64_t(client.Right) + f.Right), SaturateCoordinate(int64_t(client.Bottom) + f.Bottom)};
}

void HeadlessWindow::MoveFrameTo(int left, int top) {
  origin_ = TPoint{left, top}.Offset(display_.config_.Frame.Left, display_.config_.Frame.Top);
}

TPoint HeadlessWindow::ScreenToClient(TPoint screen) {
  return {SaturateCoordinate(int64_t(screen.X) - origin_.X), SaturateCoordinate(int64_t(screen.Y) - origin_.Y)};
}

void HeadlessWindow::Show(ShowCommand command) {
  visible_ = true;
  shownWith_ = command;
  Invalidate(ClientRect());
}

void HeadlessWindow::Invalidate(const TRect& clientRect) { paint_.Invalidate(clientRect, ClientRect()); }

bool HeadlessWindow::PaintIfDamaged() {
  if (!visible_ || !paint_.Damaged()) return false;
  // The message may destroy this window; the display outlives its windows.
  paint_.SendPaint(sink_, [&display = display_, window = this] {
    return std::ranges::find(display.windows_, window) != display.windows_.end();
  });
  return true;
}

DrawingContext& HeadlessWindow::BeginPaint(TRect& updateRect) {
  return paint_.Begin(updateRect, ClientRect(), [this](TRect&) { return surface_.Paintable(width_, height_); });
}

void HeadlessWindow::EndPaint() {
  presented_ = paint_.Painted();
  paint_.Presented();
  ++paints_;
}

void HeadlessWindow::ResizeByUser(int width, int height) {
  SetClientSize(width, height);
  display_.Post(*this, SizeMessage(width, height));
}

HeadlessDisplay::HeadlessDisplay(DisplayConfig config) : config_(config) {}

std::unique_ptr<Window> HeadlessDisplay::CreateWindow(MessageSink& sink, int clientWidth, int clientHeight) {
  return std::make_unique<HeadlessWindow>(*this, sink, clientWidth, clientHeight);
}

void HeadlessDisplay::ShowMessageBox(const std::string& title, const std::string& text) { boxes_.emplace_back(title, text); }

bool HeadlessDisplay::WaitAndDispatch() {
  if (!queue_.empty()) {
    auto [window, message, lparamIsClientPoint] = queue_.front();
    queue_.pop_front();
    if (lparamIsClientPoint) {
      const TPoint client = LParamToPoint(message.LParam);
      message.LParam = PointToLParam(window->ClientOrigin().Offset(client.X, client.Y));
    }
    window->Sink().Dispatch(message);
    return true;
  }
  // Like a real window system, paint comes when nothing else is waiting.
  for (HeadlessWindow* window : windows_)
    if (window->PaintIfDamaged()) return true;
  return false;
}

void HeadlessDisplay::Wheel(int16_t delta, TPoint clientPoint, uint32_t msg) {
  queue_.push_back({MainWindow(), WheelMessage(msg, delta, 0, clientPoint), true});
}

void HeadlessDisplay::ChangeDpi(int dpi) {
  config_.Dpi = dpi;
  for (HeadlessWindow* window : windows_)
    Post(*window, DpiChangedMessage(dpi));
}

}  // namespace ui::platform::headless
