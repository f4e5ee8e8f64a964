#include "ui/platform/x11/X11WindowSystem.h"

#include <algorithm>
#include <chrono>

#include <X11/Xatom.h>
#include <X11/extensions/XShm.h>
#include "ui/platform/posix/Poll.h"

#include "ui/platform/x11/Monitors.h"
#include "ui/platform/x11/X11Window.h"

namespace ui::platform::x11 {

X11WindowSystem::X11WindowSystem()
    : connection_(Connection::Open()), pointer_(*connection_), dpi_(ReadDpi(*connection_)) {
  connection_->instanceName = ExecutableName();
}

std::unique_ptr<Window> X11WindowSystem::CreateWindow(MessageSink& sink, int clientWidth, int clientHeight) {
  auto window = std::make_unique<X11Window>(connection_, sink, clientWidth, clientHeight);
  pointer_.Select(window->Handle());
  return window;
}

int X11WindowSystem::DpiForRect(const TRect&) {
  if (connection_->Lost()) return dpi_;
  return ReadDpi(*connection_);  // one value for the whole screen
}

TRect X11WindowSystem::WorkAreaForRect(const TRect& screenRect) {
  if (connection_->Lost()) return screenRect;
  return x11::WorkAreaForRect(*connection_, screenRect);
}

void X11WindowSystem::ShowMessageBox(const std::string& title, const std::string& text) {
  messagebox::ShowMessageBox(*this, title, text);
}

std::optional<int> X11WindowSystem::DialogDpi() {
  if (connection_->Lost()) return std::nullopt;
  return ReadDpi(*connection_);
}

// The dialog belongs to the shown main window, if any, and is centred on the work area of that
// window's monitor (else of the primary one).
std::unique_ptr<Window> X11WindowSystem::CreateDialog(MessageSink& sink, int clientWidth, int clientHeight) {
  if (connection_->Lost()) return nullptr;
  X11Window* owner = ShownWindow();
  auto dialog = std::make_unique<X11Window>(connection_, sink, clientWidth, clientHeight);
  dialog->MakeDialog(owner != nullptr ? owner->Handle() : None);
  const TRect area = WorkAreaForRect(owner != nullptr ? owner->FrameBounds() : PrimaryMonitor(*connection_));
  // Its frame is not known before the map: centred without one, it is centred again, once, when
  // the window manager tells it.
  const TPoint corner = CentredCorner(area, clientWidth, clientHeight);
  dialog->MoveFrameTo(corner.X, corner.Y);
  return dialog;
}

// As WaitAndDispatch, with the dialog modal; an end request is left pending for the main loop.
bool X11WindowSystem::DispatchModal(Window& dialog) {
  auto& modal = static_cast<X11Window&>(dialog);
  // Only the box takes input meanwhile; a box opened from within this one's handling hands the
  // rule back when it closes.
  struct ModalScope {
    Connection& connection;
    const X11Window* outer = connection.modal;
    ~ModalScope() { connection.modal = outer; }
  } scope{*connection_};
  connection_->modal = &modal;
  for (;;) {
    if (connection_->Lost() || signals_.Pending()) return false;
    if (DispatchQueued(&modal)) return true;
    if (!WaitForInput()) return false;
  }
}

X11Window* X11WindowSystem::ShownWindow() {
  return connection_->Windows().FindIf([](const X11Window& window) { return window.IsShown(); });
}

bool X11WindowSystem::WaitAndDispatch() {
  for (;;) {
    if (connection_->Lost()) return false;
    if (signals_.Pending()) {
      signals_.Clear();
      EndSession();
      return true;
    }
    if (DispatchQueued()) return true;
    if (!WaitForInput()) return false;
  }
}

// Handles the events queued now (not those that arrive meanwhile, so that painting is not
// starved), then announces a DPI change and paints. True when anything was handled.
bool X11WindowSystem::DispatchQueued(X11Window* modal) {
  Display* display = connection_->display;
  int count = XEventsQueued(display, QueuedAfterFlush);  // also reads what the socket holds
  const bool handled = count > 0;
  // A sink may take events from the queue meanwhile (a message box, a bounded wait): recheck.
  for (; count > 0 && !connection_->Lost() && XQLength(display) > 0; --count) {
    XEvent event;
    XNextEvent(display, &event);
    if (!pointer_.Handle(event)) HandleEvent(event);
  }
  if (connection_->Lost()) return handled;
  if (resourcesChanged_) DispatchDpiChange();
  const bool painted = modal != nullptr ? modal->PaintIfDamaged() : PaintDamaged();
  return painted || handled;
}

void X11WindowSystem::HandleEvent(const XEvent& event) {
  if (event.type == PropertyNotify && event.xproperty.window == connection_->root) {
    if (event.xproperty.atom == XA_RESOURCE_MANAGER) resourcesChanged_ = true;
    return;
  }
  if (event.type == connection_->shmCompletionType) {
    const auto& completion = reinterpret_cast<const XShmCompletionEvent&>(event);
    if (X11Window* window = connection_->Find(completion.drawable)) window->OnPutCompleted();
    return;
  }
  if (X11Window* window = connection_->Find(event.xany.window)) window->HandleEvent(event);
}

void X11WindowSystem::DispatchDpiChange() {
  resourcesChanged_ = false;
  const int dpi = ReadDpi(*connection_);
  if (dpi == dpi_) return;  // xrdb changed something else
  dpi_ = dpi;
  connection_->Windows().ForEach([dpi](X11Window& window) { window.Dispatch(DpiChangedMessage(dpi)); });
}

bool X11WindowSystem::PaintDamaged() {
  bool painted = false;
  connection_->Windows().ForEach([&painted](X11Window& window) { painted = window.PaintIfDamaged() || painted; });
  return painted;
}

void X11WindowSystem::EndSession() {
  connection_->Windows().ForEach([](X11Window& window) { window.Dispatch(EndSessionMessage()); });
}

// -1 (no timeout) when no window's image holds more than it needs; rounded up, so that the wait
// never ends before the deadline and spins.
int X11WindowSystem::MillisecondsToNextTrim() {
  std::optional<BufferRetention::Clock::time_point> next;
  connection_->Windows().ForEach([&next](X11Window& window) {
    if (const auto due = window.BufferTrimDue(); due && (!next || *due < *next)) next = due;
  });
  if (!next) return -1;
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*next - BufferRetention::Clock::now());
  return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(wait.count(), 0, BufferRetention::kSettled.count()));
}

void X11WindowSystem::TrimBuffersDue() {
  const auto now = BufferRetention::Clock::now();
  connection_->Windows().ForEach([now](X11Window& window) {
    if (const auto due = window.BufferTrimDue(); due && *due <= now) window.TrimBuffer(now);
  });
}

// Sleeps until the server or a signal has something for us, or until a window's image may give
// back its excess (a few seconds after a large window became small again). A settled program has
// no such deadline and waits without a timeout, taking no processor time. False when the
// connection is gone.
bool X11WindowSystem::WaitForInput() {
  Display* display = connection_->display;
  XFlush(display);
  // Events that a round trip or the flush read from the socket wait in Xlib's (or xcb's) queue,
  // where poll() cannot see them.
  if (XEventsQueued(display, QueuedAfterReading) > 0) return true;
  if (connection_->Lost()) return false;
  pollfd fds[2] = {{connection_->Fd(), POLLIN, 0}, {signals_.Fd(), POLLIN, 0}};
  const bool ready = posix::Poll(fds, MillisecondsToNextTrim());
  TrimBuffersDue();
  if (!ready) return true;  // a signal, seen by the next turn
  if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
    connection_->MarkLost();  // the server is gone: the session is over
    return false;
  }
  return true;
}

}  // namespace ui::platform::x11
