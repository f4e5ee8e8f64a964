#include "ui/platform/x11/ErrorTrap.h"

namespace ui::platform::x11 {

namespace {
ErrorTrap* activeTrap = nullptr;  // one thread: the innermost trap
}

int OnXError(Display* display, XErrorEvent* error) {
  for (ErrorTrap* trap = activeTrap; trap != nullptr; trap = trap->outer_) {
    if (trap->display_ == display && error->serial >= trap->firstSerial_) {
      trap->failed_ = true;
      break;
    }
  }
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
