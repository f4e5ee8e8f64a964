#include "ui/platform/x11/X11WindowSystem.h"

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

// One value for the whole screen, read at the start and again at each change of the resources.
int X11WindowSystem::DpiForRect(const TRect&) { return dpi_; }

TRect X11WindowSystem::WorkAreaForRect(const TRect& screenRect) {
  if (connection_->Lost()) return screenRect;
  return x11::WorkAreaForRect(*connection_, screenRect);
}

void X11WindowSystem::ShowMessageBox(const std::string& title, const std::string& text) {
  messagebox::RunErrorBox(*this, title, text);
}

std::optional<int> X11WindowSystem::DialogDpi() {
  if (connection_->Lost()) return std::nullopt;
  return dpi_;
}

// The dialog belongs to the shown main window, if any, and is centred on the work area of that
// window's monitor (else of the primary one).
std::unique_ptr<Window> X11WindowSystem::CreateDialog(MessageSink& sink, int clientWidth, int clientHeight) {
  if (connection_->Lost()) return nullptr;
  X11Window* owner = ShownWindow();
  auto dialog = std::make_unique<X11Window>(connection_, sink, clientWidth, clientHeight);
  dialog->MakeDialog(owner != nullptr ? owner->Handle() : None);
  dialog->CentreOnWorkArea(WorkAreaForRect(owner != nullptr ? owner->FrameBounds() : PrimaryMonitor(*connection_)));
  return dialog;
}

bool X11WindowSystem::WaitAndDispatch() { return Turn(); }

bool X11WindowSystem::DispatchModal(Window& dialog) {
  auto& box = static_cast<X11Window&>(dialog);
  // Another box's loop ran in between: one opened over this one, and has gone.
  if (box.Handle() != modalBox_) {
    modalBox_ = box.Handle();
    box.RetakeFocus();
  }
  return ModalTurn(box);
}

// Handles the events queued now, not those that arrive meanwhile. A sink may take events from
// the queue meanwhile (a message box, a bounded wait): the queue is checked again at each.
bool X11WindowSystem::DispatchEvents() {
  Display* display = connection_->display;
  int count = XEventsQueued(display, QueuedAfterFlush);  // also reads what the socket holds
  const bool handled = count > 0;
  for (; count > 0 && !connection_->Lost() && XQLength(display) > 0; --count) {
    XEvent event;
    XNextEvent(display, &event);
    if (!pointer_.Handle(event)) HandleEvent(event);
  }
  return handled;
}

void X11WindowSystem::HandleEvent(const XEvent& event) {
  if (event.type == PropertyNotify && event.xproperty.window == connection_->root) {
    if (event.xproperty.atom == XA_RESOURCE_MANAGER) resourcesChanged_ = true;
    return;
  }
  if (event.type == connection_->shmCompletionType) {
    const auto& completion = reinterpret_cast<const XShmCompletionEvent&>(event);
    if (X11Window* window = connection_->windows.Find(completion.drawable)) window->OnPutCompleted();
    return;
  }
  if (X11Window* window = connection_->windows.Find(event.xany.window)) window->HandleEvent(event);
}

// Every window hears of a new Xft.dpi once, after the events that told of it.
void X11WindowSystem::AfterEvents() {
  if (!resourcesChanged_) return;
  resourcesChanged_ = false;
  const int dpi = ReadDpi(*connection_);
  if (dpi == dpi_) return;  // xrdb changed something else
  dpi_ = dpi;
  for (::Window handle : connection_->windows.Handles()) connection_->windows.Post(handle, DpiChangedMessage(dpi));
}

bool X11WindowSystem::WaitForEvents(int signalFd, int timeoutMs) {
  Display* display = connection_->display;
  XFlush(display);
  // Events that a round trip or the flush read from the socket wait in Xlib's (or xcb's) queue,
  // where poll() cannot see them.
  if (XEventsQueued(display, QueuedAfterReading) > 0) return true;
  if (connection_->Lost()) return false;
  pollfd fds[2] = {{connection_->Fd(), POLLIN, 0}, {signalFd, POLLIN, 0}};
  if (!posix::Poll(fds, timeoutMs)) return true;  // a signal or the deadline, seen by the turn
  if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
    connection_->MarkLost();  // the server is gone: the session is over
    return false;
  }
  return true;
}

}  // namespace ui::platform::x11
