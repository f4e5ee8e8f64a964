#pragma once
// The one wait of the event loops on POSIX systems: poll() on the display connection and the
// end-request pipe.
#include <poll.h>

#include <span>

namespace ui::platform::posix {

// Waits until a descriptor is ready or the timeout (milliseconds, -1 for none) passes. False when
// a signal interrupted the wait: the caller looks at the end-request pipe next. Any other failure
// throws ELoopFailed, since a loop that cannot wait would spin.
bool Poll(std::span<pollfd> fds, int timeoutMs = -1);

}  // namespace ui::platform::posix
