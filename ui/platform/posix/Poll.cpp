/*
 * Wraps poll() so that a ready descriptor and a passed timeout both return true; only the
 * descriptors' revents tell them apart.
 */
#include "ui/platform/posix/Poll.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "ui/classes/Exception.h"

namespace ui::platform::posix {

bool Poll(std::span<pollfd> fds, int timeoutMs) {
  if (poll(fds.data(), fds.size(), timeoutMs) >= 0) return true;
  if (errno == EINTR) return false;
  throw ELoopFailed(std::string("cannot wait for events: ") + std::strerror(errno));
}

}  // namespace ui::platform::posix
