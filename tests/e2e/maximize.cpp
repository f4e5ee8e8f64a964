// Asks the window manager to maximise a window, or to restore it, the EWMH way: a _NET_WM_STATE
// client message to the root window, as a pager or a title-bar button does.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <X11/Xlib.h>

#include "OpenDisplay.h"

int main(int argc, char** argv) {
  if (argc != 3 || (std::strcmp(argv[2], "on") != 0 && std::strcmp(argv[2], "off") != 0)) {
    std::fprintf(stderr, "usage: maximize WINDOW-ID on|off\n");
    return 2;
  }
  Display* display = OpenDisplayOrExit("maximize");
  constexpr long kRemove = 0, kAdd = 1, kFromPager = 2;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = std::strtoul(argv[1], nullptr, 0);
  event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = std::strcmp(argv[2], "on") == 0 ? kAdd : kRemove;
  event.xclient.data.l[1] = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False));
  event.xclient.data.l[2] = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
  event.xclient.data.l[3] = kFromPager;
  const Status sent = XSendEvent(display, DefaultRootWindow(display), False,
                                 SubstructureNotifyMask | SubstructureRedirectMask, &event);
  XSync(display, False);
  XCloseDisplay(display);
  return sent != 0 ? 0 : 1;
}
