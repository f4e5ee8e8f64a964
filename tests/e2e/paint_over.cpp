// Paints a window black from outside, as any client may draw into any window. The server sends
// the window no Expose for it: a screenshot shows the window's own picture again only once the
// program has painted for a reason of its own.
//   paint_over <window>
#include <cstdio>
#include <cstdlib>

#include <X11/Xlib.h>

#include "OpenDisplay.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: paint_over <window>\n");
    return 2;
  }
  Display* display = OpenDisplayOrExit("paint_over");
  const Window window = std::strtoul(argv[1], nullptr, 0);
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes)) return 1;
  XGCValues values{};
  values.foreground = BlackPixel(display, DefaultScreen(display));
  values.subwindow_mode = IncludeInferiors;
  const GC gc = XCreateGC(display, window, GCForeground | GCSubwindowMode, &values);
  XFillRectangle(display, window, gc, 0, 0, static_cast<unsigned>(attributes.width),
                 static_cast<unsigned>(attributes.height));
  XFreeGC(display, gc);
  XSync(display, False);
  XCloseDisplay(display);
  return 0;
}
