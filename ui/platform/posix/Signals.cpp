/*
 * Joins a signal handler to the event loop through a pipe whose write end is a file-wide variable,
 * since a handler is given no object to find it in.
 */
#include "ui/platform/posix/Signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "ui/classes/Exception.h"

namespace ui::platform::posix {

namespace {

constexpr int kSignals[3] = {SIGTERM, SIGHUP, SIGINT};
int writeFd = -1;  // read by the handler

void OnEndRequest(int) {
  const int savedErrno = errno;
  const char byte = 1;
  [[maybe_unused]] ssize_t ignored = write(writeFd, &byte, 1);  // a full pipe already says enough
  errno = savedErrno;
}

}  // namespace

EndRequestSignals::EndRequestSignals() {
  int fds[2];
  // Non-blocking at both ends: the handler cannot hang on a full pipe, and Pending's read loop
  // ends once the pipe is drained.
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
    throw EPlatformError(std::string("cannot create the signal pipe: ") + std::strerror(errno));
  }
  readFd_ = fds[0];
  writeFd = fds[1];
  struct sigaction action = {};
  action.sa_handler = OnEndRequest;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &action, &previous_[i]);
}

EndRequestSignals::~EndRequestSignals() {
  // The handlers go back before the pipe closes, so a late signal does not write to a closed
  // descriptor.
  for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &previous_[i], nullptr);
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
