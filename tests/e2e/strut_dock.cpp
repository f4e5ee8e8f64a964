// A dock along the screen's left edge that reserves its width (_NET_WM_STRUT_PARTIAL), as a
// panel does: window managers that publish a work area only once something reserves space
// (KWin) publish one, and every window manager's work area starts right of it. The width is
// the one argument. Prints "ready" once the dock is mapped and runs until killed.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "OpenDisplay.h"

int main(int argc, char** argv) {
  const int width = argc == 2 ? std::atoi(argv[1]) : 0;
  if (width <= 0) {
    std::fprintf(stderr, "usage: strut_dock WIDTH\n");
    return 2;
  }
  Display* display = OpenDisplayOrExit("strut_dock");
  const int height = DisplayHeight(display, DefaultScreen(display));
  const Window dock = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, width, height, 0, 0, 0);
  const Atom dockType = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DOCK", False);
  XChangeProperty(display, dock, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&dockType), 1);
  // left, right, top, bottom, then the start and end of each: the left edge, top to bottom.
  const long strut[12] = {width, 0, 0, 0, 0, height - 1, 0, 0, 0, 0, 0, 0};
  XChangeProperty(display, dock, XInternAtom(display, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(strut), 12);
  XChangeProperty(display, dock, XInternAtom(display, "_NET_WM_STRUT", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(strut), 4);
  XSelectInput(display, dock, StructureNotifyMask);
  XMapWindow(display, dock);
  for (XEvent event; XNextEvent(display, &event), event.type != MapNotify;) {
  }
  std::printf("ready\n");
  std::fflush(stdout);
  for (;;) pause();
}
