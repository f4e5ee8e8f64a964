#include "ui/platform/wayland/WaylandWindowSystem.h"

#include <poll.h>

#include <cerrno>
#include <cstdio>

#include "ui/platform/messagebox/MessageBoxPicture.h"
#include "ui/platform/posix/Poll.h"
#include "ui/platform/wayland/MessageBox.h"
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

// Returns when the box is dismissed, when an end request arrives (left pending for the main
// loop), or when the connection is lost. Meanwhile our other windows get no pointer input, as a
// modal box disables its owner, and are not painted: what failed to paint would fail again.
void WaylandWindowSystem::ShowMessageBox(const std::string& title, const std::string& text) {
  if (connection_->Lost()) return;
  std::string error;
  const auto picture = messagebox::MessageBoxPicture::Make(text, DpiForScale(connection_->HighestOutputScale()), &error);
  if (!picture) {
    // No box without its text: the message goes where a user starting us from a terminal sees it.
    std::fprintf(stderr, "%s: %s (no message box: %s)\n", title.c_str(), text.c_str(), error.c_str());
    return;
  }
  MessageBoxSink sink(*picture);
  WaylandWindow box(connection_, sink, picture->Width(), picture->Height());
  sink.Attach(box);
  box.SetTitle(title);
  box.SetFixedSize();
  box.SetParent(ShownWindow());
  box.Show(ShowCommand::Normal);
  while (!sink.Done() && !connection_->Lost() && !signals_.Pending()) {
    if (DeliverPosted(box.SurfaceHandle())) continue;
    if (box.PaintIfDamaged()) continue;
    if (!WaitForEvents()) return;
  }
}

WaylandWindow* WaylandWindowSystem::ShownWindow() {
  for (wl_surface* surface : connection_->Surfaces()) {
    if (WaylandWindow* window = connection_->Find(surface); window != nullptr && window->IsShown()) return window;
  }
  return nullptr;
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
// input of the other windows is dropped.
bool WaylandWindowSystem::DeliverPosted(wl_surface* modalBox) {
  bool delivered = false;
  while (connection_->HasPosted()) {
    const auto [surface, message] = connection_->TakePosted();
    WaylandWindow* window = connection_->Find(surface);
    if (window == nullptr) continue;
    if (modalBox != nullptr && surface != modalBox && IsMouseMessage(message.Msg)) continue;
    delivered = true;
    window->Deliver(message);
  }
  return delivered;
}

bool WaylandWindowSystem::PaintDamaged() {
  bool painted = false;
  // By surface, looked up each time: a sink may destroy windows meanwhile.
  for (wl_surface* surface : connection_->Surfaces()) {
    if (WaylandWindow* window = connection_->Find(surface)) painted = window->PaintIfDamaged() || painted;
  }
  return painted;
}

void WaylandWindowSystem::EndSession() {
  for (wl_surface* surface : connection_->Surfaces()) connection_->Post(surface, EndSessionMessage());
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
