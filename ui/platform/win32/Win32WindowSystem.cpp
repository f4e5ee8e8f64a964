/*
 * Backs the window system with Win32: the constructor registers the class that windows are created
 * on, and WaitAndDispatch pumps one message per call. An exception must not unwind through the
 * system's message dispatch, so it is parked with KeepError and thrown again by WaitAndDispatch
 * once DispatchMessageW has returned. The list of window handles gives message boxes their owner.
 */
#include "ui/platform/win32/Win32WindowSystem.h"

#include <algorithm>

#include "ui/classes/Exception.h"
#include "ui/platform/win32/Dpi.h"
#include "ui/platform/win32/Rects.h"
#include "ui/platform/win32/StartupShow.h"
#include "ui/platform/win32/Text.h"
#include "ui/platform/win32/Win32Window.h"

namespace ui::platform {

std::unique_ptr<WindowSystem> OpenNativeWindowSystem() { return std::make_unique<win32::Win32WindowSystem>(); }

std::string ExecutableName() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // A result equal to the buffer size means the path was cut off, so only a smaller one is
    // complete: 260 characters of room grow to 520, then 1040. A failed call returns 0 and ends
    // the loop with an empty name.
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);  // a long path: try again with room for it
  }
  const std::size_t slash = path.find_last_of(L"\\/");
  // The extension stays: C:\apps\demo.exe gives demo.exe.
  return win32::WideToUtf8(slash == std::wstring::npos ? path : path.substr(slash + 1));
}

}  // namespace ui::platform

namespace ui::platform::win32 {

namespace {
// MAINICON at the size Windows wants for an icon of that kind at the system DPI.
HICON LoadMainIcon(int widthMetric, int heightMetric) {
  const int dpi = SystemDpi();
  return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON,
                                       SystemMetricForDpi(widthMetric, dpi), SystemMetricForDpi(heightMetric, dpi),
                                       LR_DEFAULTCOLOR));
}
}  // namespace

Win32WindowSystem::Win32WindowSystem() {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = Win32Window::WindowProcedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hIcon = LoadMainIcon(SM_CXICON, SM_CYICON);
  windowClass.hIconSm = LoadMainIcon(SM_CXSMICON, SM_CYSMICON);
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.hbrBackground = nullptr;  // the form erases in its paint
  windowClass.lpszClassName = kClassName;
  if (!RegisterClassExW(&windowClass))
    throw EPlatformError("Cannot register the window class (error " + std::to_string(GetLastError()) + ")");
}

// Windows refuses to unregister a class while a window of it exists, so the windows must be
// destroyed first.
Win32WindowSystem::~Win32WindowSystem() { UnregisterClassW(kClassName, GetModuleHandleW(nullptr)); }

std::unique_ptr<Window> Win32WindowSystem::CreateWindow(MessageSink& sink, int clientWidth, int clientHeight) {
  return std::make_unique<Win32Window>(*this, sink, clientWidth, clientHeight);
}

void Win32WindowSystem::Unregister(HWND window) { std::erase(windows_, window); }

int Win32WindowSystem::DpiForRect(const TRect& screenRect) {
  const RECT rect = ToRect(screenRect);
  return DpiForMonitor(MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST));
}

TRect Win32WindowSystem::WorkAreaForRect(const TRect& screenRect) {
  const RECT rect = ToRect(screenRect);
  MONITORINFO info{};
  // GetMonitorInfoW fails unless the size is set first; the zeroed struct would then yield an
  // empty rectangle.
  info.cbSize = sizeof(info);
  GetMonitorInfoW(MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST), &info);
  return {info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom};
}

ShowCommand Win32WindowSystem::StartupShowCommand() {
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  GetStartupInfoW(&startup);
  // wShowWindow counts only when dwFlags has STARTF_USESHOWWINDOW, so both are passed on.
  return ShowCommandFromStartupInfo(startup.dwFlags, startup.wShowWindow);
}

void Win32WindowSystem::ShowMessageBox(const std::string& title, const std::string& text) {
  HWND owner = windows_.empty() ? nullptr : windows_.front();  // the main window, when there is one
  // The box runs its own message loop, so an error kept meanwhile waits for the next
  // WaitAndDispatch.
  MessageBoxW(owner, Utf8ToWide(text).c_str(), Utf8ToWide(title).c_str(), MB_OK | MB_ICONERROR);
}

bool Win32WindowSystem::WaitAndDispatch() {
  RethrowKeptError();  // one kept while no loop ran (a message sent during start-up)
  MSG message{};
  if (GetMessageW(&message, nullptr, 0, 0) <= 0) return false;  // WM_QUIT, or no queue left
  TranslateMessage(&message);
  DispatchMessageW(&message);
  RethrowKeptError();
  return true;
}

void Win32WindowSystem::KeepError(std::exception_ptr error) {
  // The first error wins; later ones are dropped until it has been rethrown.
  if (!keptError_) keptError_ = std::move(error);
}

void Win32WindowSystem::RethrowKeptError() {
  if (!keptError_) return;
  std::exception_ptr error = std::move(keptError_);
  // Cleared before the throw, so a caller that catches the error and keeps looping does not get it
  // again.
  keptError_ = nullptr;
  std::rethrow_exception(error);
}

}  // namespace ui::platform::win32
