/*
 * Owns one native window and carries its messages to the sink. WindowProcedure finds the object
 * through the window's user data and calls HandleMessage, which delivers what the layer handles
 * and leaves the rest to Windows; a DPI change takes its own path through ApplyDpiChange. Outer
 * sizes are computed from dpi_, so it has to be current before a client size is set.
 */
#include "ui/platform/win32/Win32Window.h"

#include <cstdlib>
#include <string>

#include "ui/classes/Exception.h"

#include "ui/platform/win32/Dpi.h"
#include "ui/platform/win32/DpiChange.h"
#include "ui/platform/win32/MessagePassThrough.h"
#include "ui/platform/win32/Rects.h"
#include "ui/platform/win32/StartupShow.h"
#include "ui/platform/win32/Text.h"
#include "ui/platform/win32/Win32WindowSystem.h"

namespace ui::platform::win32 {

Win32Window::Win32Window(Win32WindowSystem& system, MessageSink& sink, int clientWidth, int clientHeight)
    : system_(system), sink_(sink) {
  hwnd_ = CreateWindowExW(kExStyle, Win32WindowSystem::kClassName, L"", kStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                          clientWidth, clientHeight, nullptr, nullptr, GetModuleHandleW(nullptr), this);
  if (!hwnd_) throw EPlatformError("Cannot create a window (error " + std::to_string(GetLastError()) + ")");
  dpi_ = DpiForWindow(hwnd_);
  system_.Register(hwnd_);
  // The size given at creation was an outer one; the frame can be added only now that dpi_ is
  // known.
  SetClientSize(clientWidth, clientHeight);
}

Win32Window::~Win32Window() {
  system_.Unregister(hwnd_);
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);  // no more messages for the form
  DestroyWindow(hwnd_);
}

LRESULT CALLBACK Win32Window::WindowProcedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The first message that carries the pointer given to CreateWindowExW.
  if (msg == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* window = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // hwnd_ is still null while CreateWindowExW runs, so messages sent during creation, WM_NCCREATE
  // among them, get the default handling.
  if (!window || !window->hwnd_) return DefWindowProcW(hwnd, msg, wParam, lParam);
  return window->HandleMessage(msg, wParam, lParam);
}

LRESULT Win32Window::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  // lParam points to the suggested rectangle here, which ToLayerMessage would drop.
  if (msg == WM_DPICHANGED) return ApplyDpiChange(wParam, *reinterpret_cast<const RECT*>(lParam));
  std::optional<TMessage> message = ToLayerMessage(msg, wParam, lParam);
  if (!message) return DefWindowProcW(hwnd_, msg, wParam, lParam);
  Deliver(*message);
  // Windows may end the process as soon as this returns: end it here, as closing would.
  if (msg == WM_ENDSESSION && wParam) std::exit(0);
  return message->Result;
}

void Win32Window::Deliver(TMessage& message) {
  // An error must not unwind through DispatchMessageW: it is kept and rethrown by the loop.
  try {
    sink_.Dispatch(message);
  } catch (...) {
    system_.KeepError(std::current_exception());
  }
}

LRESULT Win32Window::ApplyDpiChange(WPARAM wParam, const RECT& suggested) {
  const int newDpi = LOWORD(wParam);
  if (newDpi == dpi_) return 0;
  WINDOWPLACEMENT placement{};
  placement.length = sizeof(placement);
  // Read before any resizing: rcNormalPosition is the restored rectangle even while the window is
  // maximised.
  GetWindowPlacement(hwnd_, &placement);
  const DpiChangePlan plan =
      PlanDpiChange({dpi_, newDpi, ToTRect(suggested), placement.showCmd == SW_SHOWMAXIMIZED,
                     ToTRect(placement.rcNormalPosition), FrameForDpi(kStyle, kExStyle, dpi_),
                     FrameForDpi(kStyle, kExStyle, newDpi)});
  // Set after the plan has used the old value and before the sink is told, so that Frame() already
  // answers for the new DPI.
  dpi_ = newDpi;

  // The form scales its children and font; the window's size is the suggested rectangle's.
  TMessage message = DpiChangedMessage(newDpi);
  // Makes SetClientSize do nothing while the form rescales. Deliver catches what the sink throws,
  // so the flag is cleared after an error too.
  applyingDpiChange_ = true;
  Deliver(message);
  applyingDpiChange_ = false;
  SetWindowPos(hwnd_, nullptr, plan.Window.Left, plan.Window.Top, plan.Window.Width(), plan.Window.Height(),
               SWP_NOZORDER | SWP_NOACTIVATE);
  if (plan.Restored) {
    // The placement is the one read above, so its show command still says maximised and only the
    // restored rectangle changes.
    placement.rcNormalPosition = ToRect(*plan.Restored);
    SetWindowPlacement(hwnd_, &placement);
  }
  // The form learns the client size the new rectangle gave, also when Windows sent no WM_SIZE.
  const TRect client = ClientRect();
  TMessage size = SizeMessage(client.Width(), client.Height(), IsZoomed(hwnd_) ? SIZE_MAXIMIZED : SIZE_RESTORED);
  Deliver(size);
  return 0;
}

void Win32Window::SetTitle(const std::string& utf8) { SetWindowTextW(hwnd_, Utf8ToWide(utf8).c_str()); }

void Win32Window::SetClientSize(int width, int height) {
  if (applyingDpiChange_) return;
  const FrameExtents frame = Frame();
  // A client area of 800 by 600 in a frame of 8 left, 8 right, 31 top and 8 bottom needs an outer
  // size of 816 by 639.
  SetWindowPos(hwnd_, nullptr, 0, 0, width + frame.Left + frame.Right, height + frame.Top + frame.Bottom,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

TRect Win32Window::ClientRect() const {
  RECT rect{};
  GetClientRect(hwnd_, &rect);
  return ToTRect(rect);
}

FrameExtents Win32Window::Frame() { return FrameForDpi(kStyle, kExStyle, dpi_); }

TRect Win32Window::FrameBounds() {
  RECT rect{};
  GetWindowRect(hwnd_, &rect);
  return ToTRect(rect);
}

void Win32Window::MoveFrameTo(int left, int top) {
  // SWP_NOSIZE makes Windows ignore the two zeros given as the size.
  SetWindowPos(hwnd_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

TPoint Win32Window::ClientOrigin() const {
  POINT origin{0, 0};
  ::ClientToScreen(hwnd_, &origin);
  return {origin.x, origin.y};
}

void Win32Window::Show(ShowCommand command) { ShowWindow(hwnd_, NativeShowCommand(command)); }

void Win32Window::Invalidate(const TRect& clientRect) {
  const RECT rect = ToRect(clientRect);
  // FALSE asks for no background erase, so the paint itself has to cover the rectangle.
  InvalidateRect(hwnd_, &rect, FALSE);
}

DrawingContext& Win32Window::BeginPaint(TRect& updateRect) {
  // This also validates the update region; without it Windows would keep sending WM_PAINT. paint_
  // must stay untouched until EndPaint hands it back.
  HDC dc = ::BeginPaint(hwnd_, &paint_);
  updateRect = ToTRect(paint_.rcPaint);
  drawing_.Begin(dc);
  return drawing_;
}

void Win32Window::EndPaint() {
  // The context lets go of the DC before Windows takes it back.
  drawing_.End();
  ::EndPaint(hwnd_, &paint_);
}

}  // namespace ui::platform::win32
