#include "ui/platform/x11/X11Window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>

#include "ui/classes/Exception.h"
#include "ui/platform/x11/IconProperty.h"
#include "ui/platform/x11/EventMessages.h"
#include "ui/platform/x11/Monitors.h"
#include "ui/platform/x11/Properties.h"

namespace ui::platform::x11 {

namespace {

constexpr long kEventMask = ExposureMask | StructureNotifyMask | PropertyChangeMask | ButtonPressMask |
                            ButtonReleaseMask | PointerMotionMask | KeyPressMask;

::Window CreateHandle(Connection& connection, int width, int height) {
  if (connection.Lost()) throw EPlatformError("the connection to the display is lost");
  XSetWindowAttributes attributes = {};
  // No background: the server does not clear exposed parts before we paint them (no flicker).
  attributes.background_pixmap = None;
  // A resize keeps what is on the screen and exposes only new parts: the sink repaints what it
  // invalidates on WM_SIZE, not everything a second time.
  attributes.bit_gravity = NorthWestGravity;
  attributes.border_pixel = 0;
  attributes.colormap = connection.colormap;
  attributes.event_mask = kEventMask;
  return XCreateWindow(connection.display, connection.root, 0, 0, static_cast<unsigned>(width),
                       static_cast<unsigned>(height), 0, connection.depth, InputOutput, connection.visual,
                       CWBackPixmap | CWBitGravity | CWBorderPixel | CWColormap | CWEventMask, &attributes);
}

}  // namespace

X11Window::X11Window(std::shared_ptr<Connection> connection, MessageSink& sink, int clientWidth, int clientHeight)
    : connection_(std::move(connection)),
      sink_(sink),
      handle_(CreateHandle(*connection_, std::max(clientWidth, 1), std::max(clientHeight, 1))),
      width_(std::max(clientWidth, 1)),
      height_(std::max(clientHeight, 1)),
      placement_(*connection_, handle_),
      buffer_(*connection_, handle_) {
  WriteStandardProperties(*connection_, handle_, connection_->atoms.NET_WM_WINDOW_TYPE_NORMAL);
  placement_.WriteHints(width_, height_);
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

void X11Window::SetIcon(const std::vector<IconImage>& images) {
  if (!Usable()) return;
  if (!shown_) {
    // The icon is a few hundred kilobytes for the server to take in: sent after the first frame,
    // it does not hold that frame up. Window managers follow the property when it changes.
    pendingIcon_ = images;
    return;
  }
  WriteIcon(images);
  XFlush(connection_->display);
}

void X11Window::WritePendingIcon() {
  if (!pendingIcon_) return;
  WriteIcon(*pendingIcon_);
  pendingIcon_.reset();
  XFlush(connection_->display);
}

void X11Window::WriteIcon(const std::vector<IconImage>& images) {
  if (images.empty() || !WriteIconProperty(connection_->display, handle_, connection_->atoms.NET_WM_ICON, images))
    XDeleteProperty(connection_->display, handle_, connection_->atoms.NET_WM_ICON);
}

void X11Window::SetClientSize(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  if (!Usable()) return;
  XResizeWindow(connection_->display, handle_, static_cast<unsigned>(width_), static_cast<unsigned>(height_));
  XFlush(connection_->display);
}

FrameExtents X11Window::Frame() { return placement_.Frame(); }

TRect X11Window::FrameBounds() { return placement_.FrameRect(width_, height_); }

void X11Window::MoveFrameTo(int left, int top) { placement_.MoveTo(left, top, width_, height_); }

void X11Window::MakeDialog(::Window owner) {
  if (!Usable()) return;
  Display* display = connection_->display;
  const Atoms& atoms = connection_->atoms;
  WriteAtoms(display, handle_, atoms.NET_WM_WINDOW_TYPE, {atoms.NET_WM_WINDOW_TYPE_DIALOG});
  WriteAtoms(display, handle_, atoms.NET_WM_STATE, {atoms.NET_WM_STATE_MODAL});
  if (owner != None) XSetTransientForHint(display, handle_, owner);
  placement_.KeepSize();
  placement_.WriteHints(width_, height_);
  takesFocusOnMap_ = !WindowManagerRunning(*connection_);
}

void X11Window::RetakeFocus() {
  if (takesFocusOnMap_ && mapped_ && Usable())
    XSetInputFocus(connection_->display, handle_, RevertToPointerRoot, CurrentTime);
}

TPoint X11Window::ScreenToClient(TPoint screen) {
  // A wheel message carries the screen position of the press being handled, which told the client
  // position too: the form's conversion takes no round trip to the server.
  if (eventPointer_ && eventPointer_->screen == screen) return eventPointer_->client;
  if (!Usable()) return screen;
  int x = 0, y = 0;
  ::Window child;
  XTranslateCoordinates(connection_->display, connection_->root, handle_, screen.X, screen.Y, &x, &y, &child);
  return {x, y};
}

void X11Window::Show(ShowCommand command) {
  if (!Usable()) return;
  Display* display = connection_->display;
  const Atoms& atoms = connection_->atoms;
  if (shown_) {  // a later change of state
    if (command == ShowCommand::MinimizedNoActivate) {
      XIconifyWindow(display, handle_, connection_->screen);
    } else {
      XMapRaised(display, handle_);
    }
    XFlush(display);
    return;
  }
  if (command != ShowCommand::Normal) placement_.LeaveToWindowManager();
  XWMHints hints = {};
  hints.flags = InputHint | StateHint;
  hints.input = True;
  hints.initial_state = command == ShowCommand::MinimizedNoActivate ? IconicState : NormalState;
  XSetWMHints(display, handle_, &hints);
  if (command == ShowCommand::Maximized) {
    WriteAtoms(display, handle_, atoms.NET_WM_STATE,
               {atoms.NET_WM_STATE_MAXIMIZED_VERT, atoms.NET_WM_STATE_MAXIMIZED_HORZ});
  }
  if (command == ShowCommand::MinimizedNoActivate) {
    // A user time of 0 asks the window manager not to focus the window when it maps (EWMH).
    WriteLongs(display, handle_, atoms.NET_WM_USER_TIME, XA_CARDINAL, {0});
  }
  // Iconic windows get no MapNotify; nothing here waits for one.
  XMapWindow(display, handle_);
  XFlush(display);
  shown_ = true;
  // A window that starts minimised paints nothing until it is restored, but its taskbar entry
  // shows the icon at once.
  if (command == ShowCommand::MinimizedNoActivate) WritePendingIcon();
}

void X11Window::Invalidate(const TRect& clientRect) { paint_.Invalidate(clientRect, ClientRect()); }

DrawingContext& X11Window::BeginPaint(TRect& updateRect) {
  const auto surfaceFor = [this](TRect& update) { return buffer_.SurfaceFor(width_, height_, update); };
  // The first paint goes whole: no input waits for it, and the first frame is one put. Later a
  // large update goes in bands, the rest left damaged for the loop's next turns: a wheel step that
  // arrives meanwhile is answered after one band, not after the whole window.
  if (!buffer_.HoldsImage()) return paint_.Begin(updateRect, ClientRect(), surfaceFor);
  return paint_.BeginTopBand(updateRect, ClientRect(), surfaceFor);
}

void X11Window::EndPaint() {
  if (!Usable()) return;
  buffer_.Put(paint_.Painted());
  paint_.Presented();
  XFlush(connection_->display);
  WritePendingIcon();
}

bool X11Window::PaintIfDamaged() {
  // As a Wayland window waits for its frame callback: the next paint writes the shared image, so
  // it waits until the server has read the last one. The completion event brings it.
  if (!mapped_ || !paint_.Damaged() || buffer_.PutInFlight()) return false;
  paint_.SendPaint(sink_, StillThere());
  return true;
}

void X11Window::DispatchPointer(TMessage message, TPoint screen, TPoint client) {
  eventPointer_ = PointerAt{screen, client};
  // The message may destroy this window: the position is forgotten only by a window still there.
  struct Forget {
    X11Window* window;
    Presence stillThere;
    ~Forget() {
      if (stillThere()) window->eventPointer_.reset();
    }
  } forget{this, StillThere()};
  DeliverUnlessHeld(message);
}

void X11Window::HandleEvent(const XEvent& event) {
  eventPointer_.reset();
  switch (event.type) {
    case Expose:
      Invalidate(Bounds(event.xexpose.x, event.xexpose.y, event.xexpose.width, event.xexpose.height));
      break;
    case ConfigureNotify:
      placement_.OnConfigured(event.xconfigure);
      OnConfigure(event.xconfigure);
      break;
    case ReparentNotify:
      placement_.OnReparented(event.xreparent.parent);
      break;
    case MapNotify:
      mapped_ = true;
      placement_.OnMapped();
      if (takesFocusOnMap_) XSetInputFocus(connection_->display, handle_, RevertToPointerRoot, CurrentTime);
      break;
    case UnmapNotify:
      mapped_ = false;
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
      if (event.xproperty.atom == connection_->atoms.NET_FRAME_EXTENTS) placement_.OnFrameChanged(width_, height_);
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
