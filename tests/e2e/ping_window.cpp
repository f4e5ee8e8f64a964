// Pings a client window as a window manager does (_NET_WM_PING) and waits for the answer the
// client sends to the root: every event the client was sent before the ping has been handled, and
// every request it made while handling them has reached the server. Exit code 0 once answered.
// Usage: ping_window WINDOW-ID
#include <cstdio>
#include <cstdlib>

#include <X11/Xlib.h>

#include "OpenDisplay.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: ping_window WINDOW-ID\n");
    return 2;
  }
  Display* display = OpenDisplayOrExit("ping_window");
  const ::Window root = DefaultRootWindow(display);
  const ::Window window = std::strtoul(argv[1], nullptr, 0);
  const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
  // The answer is sent to the root for its substructure: this client hears it beside the window manager.
  XSelectInput(display, root, SubstructureNotifyMask);
  constexpr long kTimestamp = 0x5049;  // ours, to know our answer from one to the window manager
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = protocols;
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(ping);
  event.xclient.data.l[1] = kTimestamp;
  event.xclient.data.l[2] = static_cast<long>(window);
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
  for (;;) {
    XNextEvent(display, &event);
    if (event.type == ClientMessage && event.xclient.message_type == protocols &&
        static_cast<Atom>(event.xclient.data.l[0]) == ping && event.xclient.data.l[1] == kTimestamp &&
        static_cast<::Window>(event.xclient.data.l[2]) == window)
      break;
  }
  XCloseDisplay(display);
  return 0;
}
