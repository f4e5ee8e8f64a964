#pragma once
// An in-memory display for tests: a configurable screen, work area, DPI and show command, windows
// whose title, geometry and pixels can be read back, events the test has it report, and a record
// of the message boxes shown. It runs the loop the X11 and Wayland backends run (core/EventLoop.h),
// with one rule of its own: with nothing left to do the session is over, so a test's Run()
// returns once the events it queued are handled.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/platform/Platform.h"
#include "ui/platform/core/EventLoop.h"
#include "ui/platform/headless/HeadlessSurface.h"
#include "ui/platform/surface/SurfacePaint.h"

namespace ui::platform::headless {

struct DisplayConfig {
  TRect Screen{0, 0, 1920, 1080};
  TRect WorkArea{0, 0, 1920, 1040};
  int Dpi = 96;
  ShowCommand Show = ShowCommand::Normal;
  FrameExtents Frame{};        // what a window manager would add around each window
  TPoint NewWindowAt{0, 0};    // where a new window's frame is placed
};

class HeadlessDisplay;

class HeadlessWindow : public Window {
 public:
  HeadlessWindow(HeadlessDisplay& display, MessageSink& sink, int clientWidth, int clientHeight);
  ~HeadlessWindow() override;

  void SetTitle(const std::string& utf8) override;
  void SetIcon(const std::vector<IconImage>& images) override { icon_ = images; }
  void SetClientSize(int width, int height) override;
  TRect ClientRect() const override { return {0, 0, width_, height_}; }
  FrameExtents Frame() override;
  TRect FrameBounds() override;
  void MoveFrameTo(int left, int top) override;
  TPoint ClientOrigin() const override { return origin_; }
  void Show(ShowCommand command) override;
  void Invalidate(const TRect& clientRect) override;
  DrawingContext& BeginPaint(TRect& updateRect) override;
  void EndPaint() override;

  // Read back by tests.
  const std::string& Title() const { return title_; }
  int TitleChanges() const { return titleChanges_; }
  const std::vector<IconImage>& Icon() const { return icon_; }
  bool IsShown() const { return visible_; }
  ShowCommand ShownWith() const { return shownWith_; }
  bool NeedsPaint() const { return paint_.Damaged(); }
  uint32_t Pixel(int x, int y) const { return surface_.Pixel(x, y); }
  bool HoldsPixels() const { return surface_.Held(); }
  int PaintCount() const { return paints_; }
  const TRect& LastPresented() const { return presented_; }
  MessageSink& Sink() { return sink_; }

  // What the window system does to a window: the user resizes it.
  void ResizeByUser(int width, int height);

  // For the loop: one WM_PAINT for all that was invalidated, if the window is shown, as the real
  // backends send it (SurfacePaint); a message reaching the sink, which may throw; and the
  // surface, which never holds more than the window's size.
  bool PaintIfDamaged();
  void Deliver(TMessage message) { sink_.Dispatch(message); }
  std::optional<BufferRetention::Clock::time_point> BufferTrimDue() const { return std::nullopt; }
  void TrimBuffer(BufferRetention::Clock::time_point) {}

 private:
  friend class HeadlessDisplay;
  HeadlessDisplay& display_;
  const int handle_;  // in the display's registry
  MessageSink& sink_;
  std::string title_;
  int titleChanges_ = 0;
  std::vector<IconImage> icon_;
  int width_;
  int height_;
  TPoint origin_;
  bool visible_ = false;
  ShowCommand shownWith_ = ShowCommand::Normal;
  HeadlessSurface surface_;
  SurfacePaint paint_;
  TRect presented_;
  int paints_ = 0;
};

class HeadlessDisplay : public core::LoopWindowSystem<int, HeadlessWindow, core::NoEndRequests> {
 public:
  explicit HeadlessDisplay(DisplayConfig config = {});

  void SetApplicationId(const std::string& programId) override { applicationId_ = programId; }
  std::unique_ptr<Window> CreateWindow(MessageSink& sink, int clientWidth, int clientHeight) override;
  int DpiForRect(const TRect&) override { return config_.Dpi; }
  TRect WorkAreaForRect(const TRect&) override { return config_.WorkArea; }
  ShowCommand StartupShowCommand() override { return config_.Show; }
  // Kept for the test to read, and answered at once: no box stays up, so no input is held back.
  void ShowMessageBox(const std::string& title, const std::string& text) override;

  // Test side. Events are reported one a turn, in the order they were queued.
  const DisplayConfig& Config() const { return config_; }
  // The first window made that still exists.
  HeadlessWindow* MainWindow() const {
    return registry_.FindIf([](const HeadlessWindow&) { return true; });
  }
  void Post(HeadlessWindow& window, const TMessage& message);
  // Turns the wheel over a point of the main window's client area: the message tells the screen
  // position where the window is when the loop reads the event, as a window system reports it.
  void Wheel(int16_t delta, TPoint clientPoint, uint32_t msg = WM_MOUSEWHEEL);
  // A new effective DPI: every window is told, as the X11 backend tells it.
  void ChangeDpi(int dpi);
  const std::string& ApplicationId() const { return applicationId_; }
  const std::vector<std::pair<std::string, std::string>>& MessageBoxes() const { return boxes_; }

 private:
  friend class HeadlessWindow;

  // The loop's headless side: one event a turn, as Windows hands over one message at a time (a
  // test's Run() stops right after the message that ends it), and no wait: what the test queued
  // is all that comes.
  Registry& WindowsRegistry() override { return registry_; }
  bool Lost() const override { return false; }
  bool DispatchEvents() override;
  bool WaitForEvents(int, int) override { return false; }

  DisplayConfig config_;
  std::string applicationId_;
  Registry registry_;
  int nextHandle_ = 1;  // never reused: an event for a window that is gone finds none
  // An event for a window, its message made when the loop reads it.
  struct Event {
    int window;
    std::function<TMessage(const HeadlessWindow&)> message;
  };
  std::deque<Event> events_;
  std::vector<std::pair<std::string, std::string>> boxes_;
};

}  // namespace ui::platform::headless
