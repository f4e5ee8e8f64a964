#pragma once
// A top-level window: its window procedure hands the messages the layer handles to the form with
// their own numbers and parameters and leaves the rest to the default procedure. It takes the
// rectangle Windows suggests when its DPI changes, and paints with GDI on the paint DC.
#include "ui/platform/win32/WindowsApi.h"

#include "ui/platform/Platform.h"
#include "ui/platform/win32/GdiDrawing.h"

namespace ui::platform::win32 {

class Win32WindowSystem;

class Win32Window final : public Window {
 public:
  static constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW;
  static constexpr DWORD kExStyle = WS_EX_APPWINDOW;

  Win32Window(Win32WindowSystem& system, MessageSink& sink, int clientWidth, int clientHeight);
  ~Win32Window() override;
  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  void SetTitle(const std::string& utf8) override;
  void SetIcon(const std::vector<IconImage>&) override {}  // the window class shows MAINICON
  void SetClientSize(int width, int height) override;
  TRect ClientRect() const override;
  FrameExtents Frame() override;
  TRect FrameBounds() override;
  void MoveFrameTo(int left, int top) override;
  TPoint ClientOrigin() const override;
  void Show(ShowCommand command) override;
  void Invalidate(const TRect& clientRect) override;
  DrawingContext& BeginPaint(TRect& updateRect) override;
  void EndPaint() override;

  HWND Handle() const { return hwnd_; }
  static LRESULT CALLBACK WindowProcedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

 private:
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT ApplyDpiChange(WPARAM wParam, const RECT& suggested);
  void Deliver(TMessage& message);

  Win32WindowSystem& system_;
  MessageSink& sink_;
  HWND hwnd_ = nullptr;
  int dpi_ = USER_DEFAULT_SCREEN_DPI;
  bool applyingDpiChange_ = false;  // the suggested rectangle, not the form, sizes the window then
  PAINTSTRUCT paint_{};
  GdiDrawing drawing_;
};

}  // namespace ui::platform::win32
