/*
 * Answers DPI questions with the newest Windows function available and falls back step by step:
 * the window's DPI, then its monitor's, then the system's. Each lookup is done once, on first use,
 * and its result, null included, is kept in a function-local static.
 */
#include "ui/platform/win32/Dpi.h"

namespace ui::platform::win32 {

namespace {

// A function of a system DLL, or null where this Windows lacks it.
template <class Function>
Function Lookup(const wchar_t* dll, const char* name) {
  // A DLL already loaded is used without adding a reference; one loaded here is not freed, so the
  // function pointer stays valid until the process ends.
  HMODULE module = GetModuleHandleW(dll);
  if (!module) module = LoadLibraryW(dll);
  if (!module) return nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

using GetDpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiFunction = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
using GetSystemMetricsForDpiFunction = int(WINAPI*)(int, UINT);

constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI

}  // namespace

int SystemDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : USER_DEFAULT_SCREEN_DPI;
}

int DpiForMonitor(HMONITOR monitor) {
  static const auto getDpiForMonitor = Lookup<GetDpiForMonitorFunction>(L"shcore.dll", "GetDpiForMonitor");
  UINT x = 0, y = 0;
  // The answer counts only if the call succeeds and gives a value above zero; a null monitor also
  // ends at the system DPI.
  if (getDpiForMonitor && monitor && SUCCEEDED(getDpiForMonitor(monitor, kEffectiveDpi, &x, &y)) && x > 0)
    return static_cast<int>(x);
  return SystemDpi();
}

int DpiForWindow(HWND window) {
  static const auto getDpiForWindow = Lookup<GetDpiForWindowFunction>(L"user32.dll", "GetDpiForWindow");
  if (getDpiForWindow) {
    const UINT dpi = getDpiForWindow(window);
    if (dpi > 0) return static_cast<int>(dpi);
  }
  return DpiForMonitor(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST));
}

FrameExtents FrameForDpi(DWORD style, DWORD exStyle, int dpi) {
  static const auto adjustForDpi = Lookup<AdjustWindowRectExForDpiFunction>(L"user32.dll", "AdjustWindowRectExForDpi");
  RECT rect{0, 0, 0, 0};
  if (adjustForDpi) {
    adjustForDpi(&rect, style, FALSE, exStyle, static_cast<UINT>(dpi));
  } else {
    AdjustWindowRectEx(&rect, style, FALSE, exStyle);
  }
  // The empty client rectangle has grown outward, so left and top are negative: {-8, -31, 8, 8}
  // gives a frame of 8, 31, 8 and 8.
  return {-rect.left, -rect.top, rect.right, rect.bottom};
}

int SystemMetricForDpi(int index, int dpi) {
  static const auto metricForDpi = Lookup<GetSystemMetricsForDpiFunction>(L"user32.dll", "GetSystemMetricsForDpi");
  return metricForDpi ? metricForDpi(index, static_cast<UINT>(dpi)) : GetSystemMetrics(index);
}

}  // namespace ui::platform::win32
