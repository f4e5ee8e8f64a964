#pragma once
// An in-memory display for tests: a configurable screen, work area, DPI and show command, windows
// whose title, geometry and pixels can be read back, a message queue the test posts to, and a
// record of the message boxes shown. WaitAndDispatch() reports the end of the session when
// there is nothing left to do, so a test's Run() returns once its posted messages are handled.
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "ui/platform/Platform.h"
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
  TPoint ScreenToClient(TPoint screen) override;
  void Show(ShowCommand command) override;
  void Invalidate(const TRect& clientRect) override;
  DrawingContext& BeginPaint(TRect& updateRect) override;
  void EndPaint() override;

  // Read back by tests.
  const std::string& Title() const { return title_; }
  int TitleChanges() const { return titleChanges_; }
  const std::vector<IconImage>& Icon() const { return icon_; }
  bool Visible() const { return visible_; }
  ShowCommand ShownWith() const { return shownWith_; }
  TPoint ClientOrigin() const { return origin_; }  // the client area's top-left on the screen
  bool NeedsPaint() const { return paint_.Damaged(); }
  uint32_t Pixel(int x, int y) const { return surface_.Pixel(x, y); }
  bool HoldsPixels() const { return surface_.Held(); }
  int PaintCount() const { return paints_; }
  const TRect& LastPresented() const { return presented_; }
  MessageSink& Sink() { return sink_; }

  // What the window system does to a window: the user resizes it.
  void ResizeByUser(int width, int height);
  // For the display: one WM_PAINT for all that was invalidated, if the window is shown, as the
  // real backends send it (SurfacePaint).
  bool PaintIfDamaged();

 private:
  HeadlessDisplay& display_;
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

class HeadlessDisplay : public WindowSystem {
 public:
  explicit HeadlessDisplay(DisplayConfig config = {});

  void SetApplicationId(const std::string& programId) override { applicationId_ = programId; }
  std::unique_ptr<Window> CreateWindow(MessageSink& sink, int clientWidth, int clientHeight) override;
  int DpiForRect(const TRect&) override { return config_.Dpi; }
  TRect WorkAreaForRect(const TRect&) override { return config_.WorkArea; }
  ShowCommand StartupShowCommand() override { return config_.Show; }
  void ShowMessageBox(const std::string& title, const std::string& text) override;
  bool WaitAndDispatch() override;

  // Test side.
  const DisplayConfig& Config() const { return config_; }
  HeadlessWindow* MainWindow() const { return windows_.empty() ? nullptr : windows_.front(); }
  void Post(HeadlessWindow& window, const TMessage& message) { queue_.push_back({&window, message, false}); }
  // Turns the wheel over a point of the main window's client area (taken to the screen position
  // where the window is when the message is handled).
  void Wheel(int16_t delta, TPoint clientPoint, uint32_t msg = WM_MOUSEWHEEL);
  // A new effective DPI: every window is told, as the X11 backend tells it.
  void ChangeDpi(int dpi);
  const std::string& ApplicationId() const { return applicationId_; }
  const std::vector<std::pair<std::string, std::string>>& MessageBoxes() const { return boxes_; }

 private:
  friend class HeadlessWindow;
  DisplayConfig config_;
  std::string applicationId_;
  std::vector<HeadlessWindow*> windows_;
  struct Posted {
    HeadlessWindow* window;
    TMessage message;
    bool lparamIsClientPoint;
  };
  std::deque<Posted> queue_;
  std::vector<std::pair<std::string, std::string>> boxes_;
};

}  // namespace ui::platform::headless
