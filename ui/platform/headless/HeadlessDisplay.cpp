/*
 * Stands in for a screen in memory: windows paint into surfaces of their own, and input comes from
 * a queue filled by calls such as Wheel and ResizeByUser. Each window enters the registry on
 * construction and leaves it on destruction. A turn of the event loop takes one queued event,
 * finds its window by handle, delivers the message and then paints what is damaged.
 */
#include "ui/platform/headless/HeadlessDisplay.h"

namespace ui::platform::headless {

HeadlessWindow::HeadlessWindow(HeadlessDisplay& display, MessageSink& sink, int clientWidth, int clientHeight)
    : display_(display), handle_(display.nextHandle_++), sink_(sink), width_(clientWidth), height_(clientHeight) {
  const FrameExtents& frame = display_.config_.Frame;
  // origin_ is the client's corner while NewWindowAt places the frame's: a frame 8 wide at the
  // left and 30 high at the top, placed at (100, 100), gives (108, 130).
  origin_ = display_.config_.NewWindowAt.Offset(frame.Left, frame.Top);
  display_.registry_.Add(handle_, this);
}

HeadlessWindow::~HeadlessWindow() { display_.registry_.Remove(handle_); }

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
  // Summed in 64 bits, so a window near the edge of the int range saturates instead of
  // overflowing.
  return {SaturateCoordinate(int64_t(client.Left) - f.Left), SaturateCoordinate(int64_t(client.Top) - f.Top),
          SaturateCoordinate(int64_t(client.Right) + f.Right), SaturateCoordinate(int64_t(client.Bottom) + f.Bottom)};
}

void HeadlessWindow::MoveFrameTo(int left, int top) {
  origin_ = TPoint{left, top}.Offset(display_.config_.Frame.Left, display_.config_.Frame.Top);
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
  paint_.SendPaint(sink_, [&registry = display_.registry_, handle = handle_, window = this] {
    return registry.Find(handle) == window;
  });
  // Touches no member, as this window may be gone by now.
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

// SetClientSize alone sends no size message; here one is queued, and the window already has its
// new size when it arrives.
void HeadlessWindow::ResizeByUser(int width, int height) {
  SetClientSize(width, height);
  display_.Post(*this, SizeMessage(width, height));
}

HeadlessDisplay::HeadlessDisplay(DisplayConfig config) : config_(config) {}

std::unique_ptr<Window> HeadlessDisplay::CreateWindow(MessageSink& sink, int clientWidth, int clientHeight) {
  return std::make_unique<HeadlessWindow>(*this, sink, clientWidth, clientHeight);
}

void HeadlessDisplay::ShowMessageBox(const std::string& title, const std::string& text) { boxes_.emplace_back(title, text); }

void HeadlessDisplay::Post(HeadlessWindow& window, const TMessage& message) {
  events_.push_back({window.handle_, [message](const HeadlessWindow&) { return message; }});
}

// The message is built at dispatch, so the screen position follows a window moved meanwhile:
// client point (10, 20) with the origin then at (108, 130) gives (118, 150).
void HeadlessDisplay::Wheel(int16_t delta, TPoint clientPoint, uint32_t msg) {
  events_.push_back({MainWindow()->handle_, [=](const HeadlessWindow& window) {
                       return WheelMessage(msg, delta, 0, window.ClientOrigin().Offset(clientPoint.X, clientPoint.Y));
                     }});
}

void HeadlessDisplay::ChangeDpi(int dpi) {
  config_.Dpi = dpi;
  registry_.ForEach([this, dpi](HeadlessWindow& window) { Post(window, DpiChangedMessage(dpi)); });
}

bool HeadlessDisplay::DispatchEvents() {
  if (events_.empty()) return false;
  // Taken off the queue before delivery, so a sink that throws does not get the same event again.
  const Event event = std::move(events_.front());
  events_.pop_front();
  if (HeadlessWindow* window = registry_.Find(event.window)) registry_.DeliverUnlessHeld(*window, event.message(*window));
  // True even when the window is gone or a modal box held the input back: the event is used up
  // either way.
  return true;
}

}  // namespace ui::platform::headless
