// Starts a program and times, from just before the fork, when its first top-level window is
// mapped and when that window first shows the picture (the red cross at its centre over a blue
// corner). Prints "PID MAPPED_MS FIRST_FRAME_MS" as soon as it knows, then waits for the program
// and exits with its exit code, so that the caller can end it and see how it ended.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/wait.h>
#include <unistd.h>

#include "OpenDisplay.h"

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Rgb {
  int r, g, b;
};

// The colour of a pixel as the window's visual and colormap show it, whatever the depth.
Rgb PixelAt(Display* display, Window window, Colormap colormap, int x, int y) {
  XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return {0, 0, 0};
  XColor colour = {};
  colour.pixel = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  XQueryColor(display, colormap, &colour);
  return {colour.red >> 8, colour.green >> 8, colour.blue >> 8};
}

bool ShowsPicture(Display* display, Window window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) return false;
  const Rgb centre = PixelAt(display, window, attributes.colormap, attributes.width / 2, attributes.height / 2);
  const Rgb corner = PixelAt(display, window, attributes.colormap, 0, 0);
  return centre.r > 150 && centre.r > centre.g + 100 && centre.r > centre.b + 80 && corner.b > corner.r + 60;
}

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: first_frame_timer PROGRAM [ARGS...]\n");
    return 2;
  }
  Display* display = OpenDisplayOrExit("first_frame_timer", 2);
  XSetErrorHandler(IgnoreErrors);  // the window may go away while we look at it
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);

  const Clock::time_point start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execv(argv[1], argv + 1);
    _exit(127);
  }
  if (child < 0) return 2;

  const Clock::time_point deadline = start + std::chrono::seconds(20);
  Window window = None;
  double mapped = -1;
  while (window == None && Clock::now() < deadline) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && window == None) {
        mapped = MillisecondsSince(start);
        window = event.xmap.window;
      }
    }
    if (window == None) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  double painted = -1;
  while (window != None && Clock::now() < deadline) {
    if (ShowsPicture(display, window)) {
      painted = MillisecondsSince(start);
      break;
    }
    // Not more often: each look is three round trips, which on a small machine take the X server
    // and the processor away from the program being timed.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::printf("%d %.1f %.1f\n", static_cast<int>(child), mapped, painted);
  std::fflush(stdout);
  XCloseDisplay(display);

  int status = 0;
  if (waitpid(child, &status, 0) != child) return 2;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
