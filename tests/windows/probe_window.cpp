// probe_window form | messagebox | close | invalidate L T R B: prints what Windows itself says about the
// program's window or its message box, one "key value" line each, for the tests under Wine (the
// X tools see the X side; this sees the Win32 side: outer rectangle, work area, DPI, state,
// owner, box text), or acts on the window.
//   form        the window of class "TForm": title, window (outer rectangle), client (width and height), workarea, visible, zoomed,
//               iconic, foreground, owned, toolwindow
//   messagebox  the message box (class "#32770"): title, text, owned
//   close       asks the window to close as its taskbar button's "Close window" does
//   invalidate  marks a rectangle of the client area for repainting and has the window paint it
//               before returning, as a window moved away from over it would
// Exit code 1 when there is no such window.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

std::string Utf8(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), length, nullptr, nullptr);
  return text;
}

// The text as the window manager holds it, without sending the window a message (which would
// wait for a program that is still starting).
std::wstring WindowText(HWND window) {
  wchar_t text[512] = {};
  const int length = InternalGetWindowText(window, text, 512);
  return std::wstring(text, static_cast<std::size_t>(length));
}

void Line(const char* key, const std::string& value) { std::printf("%s %s\n", key, value.c_str()); }
void Line(const char* key, long value) { std::printf("%s %ld\n", key, value); }
void Line(const char* key, const RECT& r) { std::printf("%s %ld %ld %ld %ld\n", key, r.left, r.top, r.right, r.bottom); }

// Per-monitor aware like the program, so that Windows reports its window unscaled.
void BecomeDpiAware() {
  using SetContextFunction = BOOL(WINAPI*)(HANDLE);
  const auto setContext = reinterpret_cast<SetContextFunction>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetProcessDpiAwarenessContext")));
  if (!setContext || !setContext(reinterpret_cast<HANDLE>(-4)))  // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2
    SetProcessDPIAware();
}

// The message box on the screen (message boxes are dialogs of class "#32770").
HWND VisibleMessageBox() {
  HWND found = nullptr;
  EnumWindows(
      [](HWND window, LPARAM result) -> BOOL {
        wchar_t name[16] = {};
        GetClassNameW(window, name, 16);
        if (std::wcscmp(name, L"#32770") != 0 || !IsWindowVisible(window)) return TRUE;
        *reinterpret_cast<HWND*>(result) = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

int ProbeForm() {
  HWND window = FindWindowW(L"TForm", nullptr);
  if (!window) return 1;
  // Read first: a window shown is a window whose construction is over, so what follows is final.
  const bool visible = IsWindowVisible(window);
  RECT outer{}, client{};
  GetWindowRect(window, &outer);
  GetClientRect(window, &client);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
  Line("title", Utf8(WindowText(window)));
  Line("window", outer);
  std::printf("client %ld %ld\n", client.right - client.left, client.bottom - client.top);
  Line("workarea", monitor.rcWork);
  Line("visible", visible ? 1L : 0L);
  Line("zoomed", IsZoomed(window) ? 1L : 0L);
  Line("iconic", IsIconic(window) ? 1L : 0L);
  Line("foreground", GetForegroundWindow() == window ? 1L : 0L);
  Line("owned", GetWindow(window, GW_OWNER) ? 1L : 0L);
  Line("toolwindow", (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) ? 1L : 0L);
  return 0;
}

int ProbeMessageBox() {
  HWND box = VisibleMessageBox();
  if (!box) return 1;
  Line("title", Utf8(WindowText(box)));
  Line("text", Utf8(WindowText(GetDlgItem(box, 0xFFFF))));  // a message box's static text
  Line("owned", GetWindow(box, GW_OWNER) ? 1L : 0L);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  BecomeDpiAware();
  if (argc == 2 && std::wcscmp(argv[1], L"form") == 0) return ProbeForm();
  if (argc == 2 && std::wcscmp(argv[1], L"messagebox") == 0) return ProbeMessageBox();
  if (argc == 2 && std::wcscmp(argv[1], L"close") == 0) {
    HWND window = FindWindowW(L"TForm", nullptr);
    return window && PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0) ? 0 : 1;
  }
  if (argc == 6 && std::wcscmp(argv[1], L"invalidate") == 0) {
    HWND window = FindWindowW(L"TForm", nullptr);
    const RECT rect{std::wcstol(argv[2], nullptr, 10), std::wcstol(argv[3], nullptr, 10),
                    std::wcstol(argv[4], nullptr, 10), std::wcstol(argv[5], nullptr, 10)};
    return window && RedrawWindow(window, &rect, nullptr, RDW_INVALIDATE | RDW_UPDATENOW) ? 0 : 1;
  }
  std::fprintf(stderr, "usage: probe_window form|messagebox|close|invalidate L T R B\n");
  return 2;
}
