// Waits until the window manager takes new windows on: maps a small window and waits for the
// frame the window manager puts around it (_NET_FRAME_EXTENTS). A window manager announces itself
// on the root window before its event loop runs, and a map asked for in between may be dropped
// (openbox does): so the map is asked for again until it is answered.
//
// Prints "ready" once the frame came and then runs, connected, until it is ended: the server gives
// the next client to connect the slot, and so the window ids, of one that has left. Openbox
// publishes the frame in the middle of taking the probe on; finishing that, and then letting the
// destroyed probe go, it would act on the next program's first window, which has the probe's id,
// unmap it and drop that program's own map. Exit code 1 when no frame came within ten seconds.
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include <X11/Xlib.h>

#include "OpenDisplay.h"

int main() {
  Display* display = OpenDisplayOrExit("window_manager_ready");
  XSetWindowAttributes attributes{};
  attributes.event_mask = PropertyChangeMask;
  const Window probe = XCreateWindow(display, DefaultRootWindow(display), 0, 0, 16, 16, 0, CopyFromParent, InputOutput,
                                     CopyFromParent, CWEventMask, &attributes);
  const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  bool framed = false;
  while (!framed && std::chrono::steady_clock::now() < deadline) {
    XMapWindow(display, probe);
    XFlush(display);
    // Half a second for an answer, then the map is asked for again.
    const auto retry = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (!framed && std::chrono::steady_clock::now() < retry) {
      while (!framed && XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        framed = event.type == PropertyNotify && event.xproperty.atom == extents;
      }
      pollfd connection{ConnectionNumber(display), POLLIN, 0};
      if (!framed) poll(&connection, 1, 20);
    }
  }
  XDestroyWindow(display, probe);
  XFlush(display);
  if (!framed) return 1;
  std::printf("ready\n");
  std::fflush(stdout);
  for (;;) pause();
}
