// The floor for the start-up figures: the least a program can do to put a JPEG on a new X window.
// It opens a window of the main window's size, decodes the file in-process while the server maps
// the window (the same decoder settings as the program: float IDCT, fancy upsampling) and puts
// the picture, one source pixel per window pixel, with one XPutImage. Then it waits until it is
// ended. No toolkit, no shared memory, nothing else.
//   startup_floor FILE.jpg
#include <cstdint>
#include <cstdio>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "FloorPicture.h"

using floor_picture::kHeight;
using floor_picture::kWidth;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: startup_floor FILE.jpg\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "startup_floor: cannot open the display\n");
    return 2;
  }
  const int screen = DefaultScreen(display);
  const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, kWidth, kHeight, 0, 0, 0);
  XSelectInput(display, window, ExposureMask);
  XMapWindow(display, window);
  XFlush(display);

  std::vector<uint32_t> frame(std::size_t{kWidth} * kHeight);
  floor_picture::DecodeIntoWindow(floor_picture::ReadFile(argv[1]), frame.data());
  XImage* image = XCreateImage(display, DefaultVisual(display, screen), 24, ZPixmap, 0,
                               reinterpret_cast<char*>(frame.data()), kWidth, kHeight, 32, kWidth * 4);
  for (XEvent event;;) {
    XNextEvent(display, &event);
    if (event.type == Expose && event.xexpose.count == 0) {
      XPutImage(display, window, DefaultGC(display, screen), image, 0, 0, 0, 0, kWidth, kHeight);
      XFlush(display);
    }
  }
}
