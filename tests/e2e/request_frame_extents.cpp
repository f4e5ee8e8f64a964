// Asks the window manager for a window's frame extents (_NET_REQUEST_FRAME_EXTENTS), as a client
// that wants them before its map does.
#include <cstdio>
#include <cstdlib>

#include <X11/Xlib.h>

#include "OpenDisplay.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: request_frame_extents WINDOW-ID\n");
    return 2;
  }
  Display* display = OpenDisplayOrExit("request_frame_extents");
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = std::strtoul(argv[1], nullptr, 0);
  event.xclient.message_type = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
  event.xclient.format = 32;
  const Status sent = XSendEvent(display, DefaultRootWindow(display), False,
                                 SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XSync(display, False);
  XCloseDisplay(display);
  return sent != 0 ? 0 : 1;
}
