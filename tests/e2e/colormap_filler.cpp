// Takes every free cell of the default colormap and holds them until killed, as the other
// programs of a busy 8-bit desktop do. Prints "ready" once the colormap is full.
#include <unistd.h>

#include <cstdio>
#include <vector>

#include <X11/Xlib.h>

#include "OpenDisplay.h"

int main() {
  Display* display = OpenDisplayOrExit("colormap_filler");
  const Colormap colormap = DefaultColormap(display, DefaultScreen(display));
  std::vector<unsigned long> pixels(256);
  // As many cells at a time as still fit, halving the count when they do not.
  for (unsigned count = 256; count > 0;) {
    if (XAllocColorCells(display, colormap, False, nullptr, 0, pixels.data(), count) == 0) count /= 2;
  }
  XSync(display, False);
  std::printf("ready\n");
  std::fflush(stdout);
  for (;;) pause();
}
