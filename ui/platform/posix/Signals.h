#pragma once
// SIGTERM, SIGHUP and SIGINT ask the program to end. Their handler only writes a byte to a pipe
// (the self-pipe trick); the event loop polls the pipe's read end beside the display connection and
// turns a request into WM_ENDSESSION. One instance at a time.
#include <csignal>

namespace ui::platform::posix {

class EndRequestSignals {
 public:
  EndRequestSignals();   // installs the handlers; throws EPlatformError when that cannot be done
  ~EndRequestSignals();  // puts the previous handlers back
  EndRequestSignals(const EndRequestSignals&) = delete;
  EndRequestSignals& operator=(const EndRequestSignals&) = delete;

  int Fd() const { return readFd_; }
  // Drains the pipe; true from the first signal until Clear().
  bool Pending();
  void Clear() { pending_ = false; }

 private:
  // Puts back the handlers of the first `installed` signals and closes the pipe.
  void Release(int installed);

  int readFd_ = -1;
  bool pending_ = false;
  struct sigaction previous_[3] = {};
};

}  // namespace ui::platform::posix
