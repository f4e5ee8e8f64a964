#include "ui/platform/x11/X11Window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>

#include "ui/classes/Exception.h"
#include "ui/platform/core/ModalInput.h"
#include "ui/platform/x11/Input.h"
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
      buffer_(*connection_, handle_) {
  WriteStandardProperties(*connection_, handle_, connection_->atoms.NET_WM_WINDOW_TYPE_NORMAL);
  WritePositionHints();
  connection_->Register(handle_, this);
}

X11Window::~X11Window() {
  connection_->Unregister(handle_);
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
  // _NET_WM_ICON: for each image its width, height and ARGB pixels, each in one CARDINAL.
  // Sized once: grown by doubling, the old and the new block together would be the largest the
  // process ever holds after the picture, for a moment.
  std::size_t total = 0;
  for (const IconImage& image : images)
    total += 2 + static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height);
  std::vector<long> values;
  values.reserve(total);
  for (const IconImage& image : images) {
    values.push_back(image.Width);
    values.push_back(image.Height);
    const std::size_t count = static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height);
    for (std::size_t i = 0; i < count; ++i) values.push_back(static_cast<long>(image.Pixel(i)));
  }
  if (values.empty()) {
    XDeleteProperty(connection_->display, handle_, connection_->atoms.NET_WM_ICON);
  } else {
    WriteLongs(connection_->display, handle_, connection_->atoms.NET_WM_ICON, XA_CARDINAL, values);
  }
}

void X11Window::SetClientSize(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  if (!Usable()) return;
  XResizeWindow(connection_->display, handle_, static_cast<unsigned>(width_), static_cast<unsigned>(height_));
  XFlush(connection_->display);
}

// The frame as the window manager last published it; none until it has. A window manager
// publishes it when it takes the window on, at the map. It could be asked for sooner
// (_NET_REQUEST_FRAME_EXTENTS), but the answer would hold the first show back: fluxbox never
// answers, and openbox, sent the window's map before it has answered, at times drops the map. So
// it is not asked, and a window placed before its frame is known is placed again, once, when the
// frame is told (PlaceForLateFrame), before the first paint if the events allow.
FrameExtents X11Window::Frame() {
  if (!Usable()) return {};
  if (!frame_) frame_ = ReadFrameExtents(*connection_, handle_);
  return frame_.value_or(FrameExtents{});
}

TRect X11Window::FrameBounds() {
  const FrameExtents frame = Frame();
  int left = requestedLeft_;
  int top = requestedTop_;
  // Until the window manager has mapped the window, its frame stands where we asked for it.
  if (everMapped_ && Usable()) {
    int x = 0, y = 0;
    ::Window child;
    XTranslateCoordinates(connection_->display, handle_, connection_->root, 0, 0, &x, &y, &child);
    left = x - frame.Left;
    top = y - frame.Top;
  }
  return {left, top, left + frame.Left + width_ + frame.Right, top + frame.Top + height_ + frame.Bottom};
}

void X11Window::MoveFrameTo(int left, int top) {
  requestedLeft_ = left;
  requestedTop_ = top;
  positioned_ = true;
  if (!everMapped_ && !frame_ && WindowManagerRunning(*connection_)) {
    placedWithoutFrame_ = TPoint{left, top};
  } else {
    placedWithoutFrame_.reset();
  }
  if (!Usable()) return;
  WritePositionHints();
  // With the default NorthWest gravity a window manager puts the frame's corner here (ICCCM 4.1.5).
  XMoveWindow(connection_->display, handle_, left, top);
  XFlush(connection_->display);
}

void X11Window::MakeDialog(::Window owner) {
  if (!Usable()) return;
  Display* display = connection_->display;
  const Atoms& atoms = connection_->atoms;
  WriteAtoms(display, handle_, atoms.NET_WM_WINDOW_TYPE, {atoms.NET_WM_WINDOW_TYPE_DIALOG});
  WriteAtoms(display, handle_, atoms.NET_WM_STATE, {atoms.NET_WM_STATE_MODAL});
  if (owner != None) XSetTransientForHint(display, handle_, owner);
  fixedSize_ = true;
  WritePositionHints();
  takesFocusOnMap_ = !WindowManagerRunning(*connection_);
}

void X11Window::WritePositionHints() {
  XSizeHints hints = {};
  hints.flags = PWinGravity;
  hints.win_gravity = NorthWestGravity;
  if (fixedSize_) {
    hints.flags |= PMinSize | PMaxSize;
    hints.min_width = hints.max_width = width_;
    hints.min_height = hints.max_height = height_;
  }
  if (positioned_) {
    // Ours, to be honoured: otherwise openbox places the window by its own rules.
    hints.flags |= USPosition | PPosition;
    hints.x = requestedLeft_;
    hints.y = requestedTop_;
  }
  XSetWMNormalHints(connection_->display, handle_, &hints);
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
  // A maximised or minimised start is placed by the window manager, not by a late correction.
  if (command != ShowCommand::Normal) placedWithoutFrame_.reset();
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

void X11Window::Invalidate(const TRect& clientRect) { damage_.Add(clientRect.Intersect(ClientRect())); }

DrawingContext& X11Window::BeginPaint(TRect& updateRect) {
  updateRect = damage_.Take(ClientRect());
  painting_ = updateRect;
  drawing_ = SurfaceDrawing(buffer_.Lock(width_, height_));
  return drawing_;
}

void X11Window::EndPaint() {
  if (!Usable()) return;
  buffer_.Put(painting_);
  painting_ = {};
  XFlush(connection_->display);
  WritePendingIcon();
}

bool X11Window::PaintIfDamaged() {
  // As a Wayland window waits for its frame callback: the next paint writes the shared image, so
  // it waits until the server has read the last one. The completion event brings it.
  if (!mapped_ || damage_.Empty() || buffer_.PutInFlight()) return false;
  damage_.SendPaint([this] { Dispatch(PaintMessage()); });
  return true;
}

void X11Window::DispatchPointer(TMessage message, TPoint screen, TPoint client) {
  if (HeldBackByModal(message, this, connection_->modal)) return;
  eventPointer_ = PointerAt{screen, client};
  struct Forget {
    std::optional<PointerAt>& pointer;
    ~Forget() { pointer.reset(); }
  } forget{eventPointer_};
  Dispatch(message);
}

void X11Window::HandleEvent(const XEvent& event) {
  eventPointer_.reset();
  switch (event.type) {
    case Expose:
      damage_.Add(Bounds(event.xexpose.x, event.xexpose.y, event.xexpose.width, event.xexpose.height));
      break;
    case ConfigureNotify:
      OnConfigure(event.xconfigure);
      break;
    case MapNotify:
      mapped_ = true;
      everMapped_ = true;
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
      if (auto message = KeyMessage(event.xkey); message && !HeldBackByModal(*message, this, connection_->modal)) {
        Dispatch(*message);
      }
      break;
    case ClientMessage:
      if (IsDeleteRequest(*connection_, event.xclient)) Dispatch(CloseMessage());
      break;
    case PropertyNotify:
      if (event.xproperty.atom == connection_->atoms.NET_FRAME_EXTENTS) {
        frame_.reset();
        if (placedWithoutFrame_) PlaceForLateFrame();
      }
      break;
    default:
      break;
  }
}

// The window was centred on its work area before its frame was known. Centre the real frame the
// same way, once; a window placed anywhere else keeps its place.
void X11Window::PlaceForLateFrame() {
  const TPoint asked = *placedWithoutFrame_;
  placedWithoutFrame_.reset();
  const std::optional<FrameExtents> frame = ReadFrameExtents(*connection_, handle_);
  if (!frame) return;
  const TRect area = WorkAreaForRect(*connection_, Bounds(asked.X, asked.Y, width_, height_));
  if (asked != CentredCorner(area, width_, height_)) return;
  frame_ = frame;
  const TPoint corner =
      CentredCorner(area, int64_t(frame->Left) + width_ + frame->Right, int64_t(frame->Top) + height_ + frame->Bottom);
  MoveFrameTo(corner.X, corner.Y);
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
  Dispatch(SizeMessage(width_, height_));
}

}  // namespace ui::platform::x11
