#pragma once
// The test helpers' connection to the display named by DISPLAY: a helper that cannot reach it
// says so under its own name and ends with exitCode.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

inline Display* OpenDisplayOrExit(const char* helper, int exitCode = 1) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "%s: cannot open the display\n", helper);
    std::exit(exitCode);
  }
  return display;
}
