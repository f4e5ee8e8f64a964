#include "ui/platform/wayland/WaylandWindowSystem.h"

#include <poll.h>

#include <cerrno>

#include "ui/platform/core/ModalInput.h"
#include "ui/platform/posix/Poll.h"
#include "ui/platform/wayland/Scale.h"
#include "ui/platform/wayland/WaylandWindow.h"

namespace ui::platform::wayland {

std::unique_ptr<WaylandWindowSystem> WaylandWindowSystem::TryOpen(std::string& whyNot) {
  std::shared_ptr<Connection> connection = Connection::Open(whyNot);
  if (!connection) return nullptr;
  return std::make_unique<WaylandWindowSystem>(std::move(connection));
}

std::unique_ptr<Window> WaylandWindowSystem::CreateWindow(MessageSink& sink, int clientWidth, int clientHeight) {
  return std::make_unique<WaylandWindow>(connection_, sink, clientWidth, clientHeight);
}

int WaylandWindowSystem::DpiForRect(const TRect&) { return DpiForScale(connection_->HighestOutputScale()); }

void WaylandWindowSystem::ShowMessageBox(const std::string& title, const std::string& text) {
  messagebox::ShowMessageBox(*this, title, text);
}

std::optional<int> WaylandWindowSystem::DialogDpi() {
  if (connection_->Lost()) return std::nullopt;
  return DpiForScale(connection_->HighestOutputScale());  // what a new window starts at
}

// A child toplevel of the shown main window, if any; the compositor places it.
std::unique_ptr<Window> WaylandWindowSystem::CreateDialog(MessageSink& sink, int clientWidth, int clientHeight) {
  if (connection_->Lost()) return nullptr;
  auto dialog = std::make_unique<WaylandWindow>(connection_, sink, clientWidth, clientHeight);
  dialog->SetFixedSize();
  dialog->SetParent(ShownWindow());
  return dialog;
}

// As WaitAndDispatch, with the dialog modal; an end request is left pending for the main loop.
bool WaylandWindowSystem::DispatchModal(Window& dialog) {
  auto& modal = static_cast<WaylandWindow&>(dialog);
  for (;;) {
    if (connection_->Lost() || signals_.Pending()) return false;
    if (DeliverPosted(modal.SurfaceHandle())) return true;
    if (modal.PaintIfDamaged()) return true;
    if (!WaitForEvents()) return false;
  }
}

WaylandWindow* WaylandWindowSystem::ShownWindow() {
  return connection_->Windows().FindIf([](const WaylandWindow& window) { return window.IsShown(); });
}

bool WaylandWindowSystem::WaitAndDispatch() {
  for (;;) {
    if (signals_.Pending()) {
      signals_.Clear();
      EndSession();
      return true;
    }
    if (DeliverPosted()) return true;
    if (connection_->Lost()) return false;
    if (PaintDamaged()) return true;
    if (!WaitForEvents()) return false;
  }
}

// Hands the posted messages to their windows, one at a time: a sink may destroy windows or
// throw, and what is still posted waits for the next call. While a modal box is up, the pointer
// and key input of the other windows is dropped (ModalInput.h).
bool WaylandWindowSystem::DeliverPosted(wl_surface* modalBox) {
  bool delivered = false;
  while (connection_->HasPosted()) {
    const auto [surface, message] = connection_->TakePosted();
    WaylandWindow* window = connection_->Find(surface);
    if (window == nullptr) continue;
    if (HeldBackByModal(message, surface, modalBox)) continue;
    delivered = true;
    window->Deliver(message);
  }
  return delivered;
}

bool WaylandWindowSystem::PaintDamaged() {
  bool painted = false;
  connection_->Windows().ForEach([&painted](WaylandWindow& window) { painted = window.PaintIfDamaged() || painted; });
  return painted;
}

void WaylandWindowSystem::EndSession() {
  for (wl_surface* surface : connection_->Windows().Handles()) connection_->Post(surface, EndSessionMessage());
  DeliverPosted();
}

bool WaylandWindowSystem::DispatchPending() {
  if (wl_display_dispatch_pending(connection_->display) < 0) connection_->MarkLost();
  return !connection_->Lost();
}

// Sleeps until the compositor or a signal has something for us; no timeout, so an idle program
// takes no processor time. False when the connection is gone.
bool WaylandWindowSystem::WaitForEvents() {
  wl_display* display = connection_->display;
  // Events already read from the socket are dispatched first; prepare_read refuses until they are.
  while (wl_display_prepare_read(display) != 0) {
    if (!DispatchPending()) return false;
    if (connection_->HasPosted()) return true;
  }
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
  pollfd fds[2] = {{connection_->Fd(), events, 0}, {signals_.Fd(), POLLIN, 0}};
  bool woken = false;
  try {
    woken = posix::Poll(fds);
  } catch (...) {
    wl_display_cancel_read(display);
    throw;
  }
  if (!woken) {
    wl_display_cancel_read(display);
    return true;  // a signal, seen by the next turn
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
  return DispatchPending();
}

}  // namespace ui::platform::wayland
