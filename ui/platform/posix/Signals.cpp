/*
 * Carries a signal out of its handler as a byte in a pipe. The pipe is opened before the handlers
 * go in and closed after they come out, so they find its write end open. Pending() turns bytes
 * into a flag that outlasts them.
 */
#include "ui/platform/posix/Signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

#include "ui/classes/Exception.h"

namespace ui::platform::posix {

namespace {

constexpr int kSignals[3] = {SIGTERM, SIGHUP, SIGINT};
// Read by the handler, which may touch only a lock-free atomic (or a volatile sig_atomic_t).
std::atomic<int> writeFd = -1;
static_assert(std::atomic<int>::is_always_lock_free);

void OnEndRequest(int) {
  // write() may change errno, which the interrupted code may be about to read.
  const int savedErrno = errno;
  const char byte = 1;
  [[maybe_unused]] ssize_t ignored = write(writeFd, &byte, 1);  // a full pipe already says enough
  errno = savedErrno;
}

}  // namespace

EndRequestSignals::EndRequestSignals() {
  int fds[2];
  // Non-blocking, so a full pipe cannot hang the handler and Pending() stops at an empty one.
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
    throw EPlatformError(std::string("cannot create the signal pipe: ") + std::strerror(errno));
  }
  readFd_ = fds[0];
  writeFd = fds[1];
  struct sigaction action = {};
  action.sa_handler = OnEndRequest;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int i = 0; i < 3; ++i) {
    if (sigaction(kSignals[i], &action, &previous_[i]) != 0) {
      // Saved because Release() can overwrite errno; failing at i = 1, it restores SIGTERM alone.
      const int error = errno;
      Release(i);
      throw EPlatformError(std::string("cannot handle the end request signals: ") + std::strerror(error));
    }
  }
}

EndRequestSignals::~EndRequestSignals() { Release(3); }

void EndRequestSignals::Release(int installed) {
  for (int i = 0; i < installed; ++i) sigaction(kSignals[i], &previous_[i], nullptr);
  close(writeFd);
  writeFd = -1;
  close(readFd_);
}

bool EndRequestSignals::Pending() {
  char buffer[64];
  while (read(readFd_, buffer, sizeof buffer) > 0) pending_ = true;
  return pending_;
}

}  // namespace ui::platform::posix
