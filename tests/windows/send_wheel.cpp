// send_wheel [--horizontal] <delta>: sends the program's main window (class "TForm") one
// WM_MOUSEWHEEL (or WM_MOUSEHWHEEL) of that delta, as a fine wheel or a touchpad gives it (a notch
// is 120), pointing at the middle of its client area, and returns once the window has handled it.
// Wine 8 gives X's horizontal wheel as WM_MOUSEHWHEEL with no position (the screen's corner, off
// the window), so only this one points at the picture. Exit code 1 when there is no such window or the message was not handled within
// ten seconds.
#include <windows.h>

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t** argv) {
  const bool horizontal = argc == 3 && std::wcscmp(argv[1], L"--horizontal") == 0;
  if (argc != (horizontal ? 3 : 2)) {
    std::fprintf(stderr, "usage: send_wheel [--horizontal] <delta>\n");
    return 2;
  }
  const long delta = std::wcstol(argv[argc - 1], nullptr, 10);
  HWND window = FindWindowW(L"TForm", nullptr);
  if (!window) return 1;
  RECT client{};
  GetClientRect(window, &client);
  POINT middle{client.right / 2, client.bottom / 2};
  ClientToScreen(window, &middle);
  // The delta in the high word of WParam, no keys held; the screen position in LParam.
  const WPARAM wParam = static_cast<WPARAM>(static_cast<WORD>(static_cast<short>(delta))) << 16;
  const LPARAM lParam = MAKELPARAM(static_cast<WORD>(middle.x), static_cast<WORD>(middle.y));
  DWORD_PTR result = 0;
  return SendMessageTimeoutW(window, horizontal ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL, wParam, lParam, SMTO_NORMAL, 10000, &result) ? 0 : 1;
}
