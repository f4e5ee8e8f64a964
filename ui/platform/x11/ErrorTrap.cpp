#include "ui/platform/x11/ErrorTrap.h"

#include <cstdio>

#include "ui/platform/Platform.h"

namespace ui::platform::x11 {

namespace {
ErrorTrap* activeTrap = nullptr;  // one thread: the innermost trap
}

int OnXError(Display* display, XErrorEvent* error) {
  for (ErrorTrap* trap = activeTrap; trap != nullptr; trap = trap->outer_) {
    if (trap->display_ == display && error->serial >= trap->firstSerial_) {
      trap->failed_ = true;
      return 0;
    }
  }
  // Not expected by any caller: a fault of ours. Said once, where a user starting us from a
  // terminal (and the tests) see it, and the program goes on.
  char text[128] = "";
  XGetErrorText(display, error->error_code, text, sizeof text);
  std::fprintf(stderr, "%s: X protocol error: %s (request %u.%u, resource 0x%lx)\n", ExecutableName().c_str(), text,
               unsigned(error->request_code), unsigned(error->minor_code), error->resourceid);
  return 0;
}

void InstallErrorHandler() { XSetErrorHandler(OnXError); }

ErrorTrap::ErrorTrap(Display* display)
    : display_(display), firstSerial_(NextRequest(display)), outer_(activeTrap) {
  activeTrap = this;
}

ErrorTrap::~ErrorTrap() { activeTrap = outer_; }

bool ErrorTrap::Failed() {
  XSync(display_, False);
  return failed_;
}

}  // namespace ui::platform::x11
