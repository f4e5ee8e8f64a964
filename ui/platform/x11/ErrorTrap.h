#pragma once
// X protocol errors arrive after the request that caused them. Inside a trap they are recorded so
// that the caller can fall back, e.g. from MIT-SHM to plain images. Outside one they are a fault
// of ours: written on stderr, and the program goes on (Xlib's default handler would end it).
#include <X11/Xlib.h>

namespace ui::platform::x11 {

// Installs the process-wide handler: errors inside a trap are recorded, others reported.
void InstallErrorHandler();

class ErrorTrap {
 public:
  explicit ErrorTrap(Display* display);
  ~ErrorTrap();
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;

  // Waits until the server has processed the requests made since the trap was set, then tells
  // whether any of them failed.
  bool Failed();

 private:
  friend int OnXError(Display*, XErrorEvent*);
  Display* display_;
  unsigned long firstSerial_;
  bool failed_ = false;
  ErrorTrap* outer_;
};

}  // namespace ui::platform::x11
