#include "ui/platform/x11/X11Window.h"

#include <algorithm>

#include "ui/platform/x11/EventMessages.h"
#include "ui/platform/x11/NativeWindow.h"
#include "ui/platform/x11/Properties.h"

namespace ui::platform::x11 {

X11Window::X11Window(std::shared_ptr<ServerConnection> connection, MessageSink& sink, int clientWidth,
                     int clientHeight)
    : connection_(std::move(connection)),
      sink_(sink),
      handle_(CreateTopLevel(*connection_, std::max(clientWidth, 1), std::max(clientHeight, 1))),
      width_(std::max(clientWidth, 1)),
      height_(std::max(clientHeight, 1)),
      icon_(*connection_, handle_),
      placement_(*connection_, handle_),
      paint_(*connection_, handle_) {
  WriteStandardProperties(*connection_, handle_, connection_->atoms.NET_WM_WINDOW_TYPE_NORMAL);
  placement_.WriteHints(ClientRect());
  connection_->windows.Add(handle_, this);
}

X11Window::~X11Window() {
  connection_->windows.Remove(handle_);
  if (Usable()) {
    XDestroyWindow(connection_->display, handle_);
    XFlush(connection_->display);
  }
}

void X11Window::SetTitle(const std::string& utf8) {
  if (!Usable()) return;
  WriteTitle(*connection_, handle_, utf8);
  XFlush(connection_->display);  // the title bar and taskbar follow at once
}

void X11Window::SetClientSize(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  if (!Usable()) return;
  XResizeWindow(connection_->display, handle_, static_cast<unsigned>(width_), static_cast<unsigned>(height_));
  XFlush(connection_->display);
}

void X11Window::MakeDialog(::Window owner) {
  if (!Usable()) return;
  WriteDialogRole(*connection_, handle_, owner);
  placement_.KeepSize();
  placement_.WriteHints(ClientRect());
  takesFocusOnMap_ = !WindowManagerRunning(*connection_);
}

void X11Window::RetakeFocus() {
  if (takesFocusOnMap_ && OnScreen(showing_) && Usable())
    XSetInputFocus(connection_->display, handle_, RevertToPointerRoot, CurrentTime);
}

void X11Window::Show(ShowCommand command) {
  if (!Usable()) return;
  const bool firstShow = !Shown(showing_);
  if (firstShow && command != ShowCommand::Normal) placement_.LeaveToWindowManager();
  RequestShow(*connection_, handle_, command, showing_);
  showing_ = After(showing_, ShowEvent::ShowAsked);
  // A window that starts minimised paints nothing until it is restored, but its taskbar entry
  // shows the icon at once.
  if (firstShow && command == ShowCommand::MinimizedNoActivate) icon_.WritePending();
}

void X11Window::EndPaint() {
  paint_.End();
  icon_.WritePending();
}

void X11Window::DispatchPointer(TMessage message, TPoint screen, TPoint client) {
  clientOrigin_ = screen.Offset(-client.X, -client.Y);
  DeliverUnlessHeld(message);
}

void X11Window::HandleEvent(const XEvent& event) {
  switch (event.type) {
    case Expose:
      Invalidate(Bounds(event.xexpose.x, event.xexpose.y, event.xexpose.width, event.xexpose.height));
      break;
    case ConfigureNotify:
      placement_.OnConfigured(event.xconfigure, showing_);
      OnConfigure(event.xconfigure);
      break;
    case ReparentNotify:
      placement_.OnReparented(event.xreparent.parent);
      break;
    case MapNotify:
      showing_ = After(showing_, ShowEvent::MapSeen);
      if (takesFocusOnMap_) XSetInputFocus(connection_->display, handle_, RevertToPointerRoot, CurrentTime);
      break;
    case UnmapNotify:
      showing_ = After(showing_, ShowEvent::UnmapSeen);
      break;
    case ButtonPress:
    case ButtonRelease: {
      const PointerEvent pointer = PointerEventOf(event.xbutton);
      if (auto message = ButtonMessage(pointer)) DispatchPointer(*message, pointer.screen, pointer.client);
      break;
    }
    case MotionNotify: {
      const PointerEvent pointer = PointerEventOf(event.xmotion);
      DispatchPointer(MotionMessage(pointer), pointer.screen, pointer.client);
      break;
    }
    case KeyPress:
      if (auto message = KeyMessage(event.xkey)) DeliverUnlessHeld(*message);
      break;
    case ClientMessage:
      if (IsDeleteRequest(*connection_, event.xclient)) DeliverUnlessHeld(CloseMessage());
      break;
    case PropertyNotify:
      if (event.xproperty.atom == connection_->atoms.NET_FRAME_EXTENTS) placement_.OnFrameChanged(ClientRect());
      break;
    default:
      break;
  }
}

// WM_SIZE tells of a size that ClientRect() did not give yet. The size SetClientSize asked for
// counts as known at once, but every report of the server is the truth at its moment: a window
// manager may refuse the size (a maximised or tiled window keeps its own) and answer with the
// size the window had. A report that an asked-for size later overtakes costs one layout more;
// the last report always leaves the form at the window's real size.
void X11Window::OnConfigure(const XConfigureEvent& event) {
  if (event.width == width_ && event.height == height_) return;
  width_ = event.width;
  height_ = event.height;
  DeliverUnlessHeld(SizeMessage(width_, height_));
}

}  // namespace ui::platform::x11
