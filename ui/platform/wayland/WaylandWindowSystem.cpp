#include "ui/platform/wayland/WaylandWindowSystem.h"

#include <poll.h>

#include <cerrno>

#include "ui/platform/posix/Poll.h"
#include "ui/platform/wayland/WaylandWindow.h"

namespace ui::platform::wayland {

std::unique_ptr<WaylandWindowSystem> WaylandWindowSystem::TryOpen(std::string& whyNot) {
  std::shared_ptr<CompositorConnection> connection = CompositorConnection::Open(whyNot);
  if (!connection) return nullptr;
  return std::make_unique<WaylandWindowSystem>(std::move(connection));
}

std::unique_ptr<Window> WaylandWindowSystem::CreateWindow(MessageSink& sink, int clientWidth, int clientHeight) {
  return std::make_unique<WaylandWindow>(connection_, sink, clientWidth, clientHeight);
}

int WaylandWindowSystem::DpiForRect(const TRect&) { return connection_->NewWindowDpi(); }

std::optional<int> WaylandWindowSystem::DialogDpi() {
  if (connection_->Lost()) return std::nullopt;
  return connection_->NewWindowDpi();
}

// A child toplevel of the shown main window, if any; the compositor places it.
std::unique_ptr<Window> WaylandWindowSystem::CreateDialog(MessageSink& sink, int clientWidth, int clientHeight) {
  if (connection_->Lost()) return nullptr;
  connection_->TakeKeyboard();  // the box's keys answer it, whether or not a frame was shown
  auto dialog = std::make_unique<WaylandWindow>(connection_, sink, clientWidth, clientHeight);
  dialog->SetFixedSize();
  dialog->SetParent(ShownWindow());
  return dialog;
}

// The listeners post what the events they are given mean (CompositorConnection.h).
bool WaylandWindowSystem::DispatchEvents() {
  const int dispatched = wl_display_dispatch_pending(connection_->display);
  if (dispatched < 0) connection_->MarkLost();
  return dispatched > 0;
}

// Without a deadline from the loop (there is none here: the buffers give back at once what they
// do not need) the wait has no timeout, and an idle program takes no processor time.
bool WaylandWindowSystem::WaitForEvents(int signalFd, int timeoutMs) {
  wl_display* display = connection_->display;
  // prepare_read refuses while events read from the socket wait for dispatching: the turn
  // dispatches them.
  if (wl_display_prepare_read(display) != 0) return true;
  // A full socket takes the rest of our requests once the compositor has read some.
  bool unsent = false;
  if (wl_display_flush(display) < 0) {
    if (errno != EAGAIN) {
      wl_display_cancel_read(display);
      connection_->MarkLost();
      return false;
    }
    unsent = true;
  }
  const short events = static_cast<short>(unsent ? POLLIN | POLLOUT : POLLIN);
  pollfd fds[2] = {{connection_->Fd(), events, 0}, {signalFd, POLLIN, 0}};
  bool woken = false;
  try {
    woken = posix::Poll(fds, timeoutMs);
  } catch (...) {
    wl_display_cancel_read(display);
    throw;
  }
  if (!woken) {
    wl_display_cancel_read(display);
    return true;  // a signal, seen by the turn
  }
  if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
    // On a hang-up this fails: the compositor is gone and the session with it.
    if (wl_display_read_events(display) < 0) {
      connection_->MarkLost();
      return false;
    }
  } else {
    wl_display_cancel_read(display);
  }
  return true;
}

}  // namespace ui::platform::wayland
