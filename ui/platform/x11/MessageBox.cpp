/*
 * Shows a message box in a window of its own and blocks the caller until the box is done. The
 * constructor creates, places and maps the window; a nested loop then takes events for it, and the
 * handler repaints the picture or sets the flag that ends the loop. Pointer and key input for the
 * program's other windows is taken from the queue and dropped meanwhile, which makes the box
 * modal, while their other events stay queued. A lost connection or a pending end request also
 * ends the loop.
 */
#include "ui/platform/x11/MessageBox.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>

#include <cstdio>

#include "ui/platform/messagebox/MessageBoxPicture.h"
#include "ui/platform/surface/SurfaceDrawing.h"
#include "ui/platform/x11/BackBuffer.h"
#include "ui/platform/x11/Monitors.h"
#include "ui/platform/x11/Properties.h"
#include "ui/platform/x11/X11Window.h"

namespace ui::platform::x11 {

namespace {

// MapNotify arrives through StructureNotifyMask. A close request is a ClientMessage, which needs
// no mask.
constexpr long kEventMask =
    ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask | StructureNotifyMask | PropertyChangeMask;

bool IsPointerOrKeyEvent(int type) {
  return type == ButtonPress || type == ButtonRelease || type == MotionNotify || type == KeyPress ||
         type == KeyRelease;
}

class MessageBoxWindow {
 public:
  MessageBoxWindow(Connection& connection, messagebox::MessageBoxPicture& picture, const std::string& title);
  ~MessageBoxWindow();
  MessageBoxWindow(const MessageBoxWindow&) = delete;
  MessageBoxWindow& operator=(const MessageBoxWindow&) = delete;

  void Run(posix::EndRequestSignals& signals);

 private:
  ::Window Owner() const;
  ::Window Create(const std::string& title);
  void Draw();
  void HandleEvent(const XEvent& event);
  bool IsInButton(int x, int y) const { return picture_.Button().Contains({x, y}); }
  static Bool ForBox(Display*, XEvent* event, XPointer self);

  Connection& connection_;
  messagebox::MessageBoxPicture& picture_;
  Display* display_;
  // Members are initialised in this order, and it matters: Create() reads the display, both sizes
  // and windowManager_, so they stand before window_, and buffer_ is built on the finished window.
  int width_;
  int height_;
  bool windowManager_;
  ::Window window_;
  BackBuffer buffer_;  // the box's picture goes to the server as the main window's does
  // Set from a left press inside the button until the left release, wherever that falls.
  bool pressed_ = false;
  bool done_ = false;
};

MessageBoxWindow::MessageBoxWindow(Connection& connection, messagebox::MessageBoxPicture& picture,
                                   const std::string& title)
    : connection_(connection),
      picture_(picture),
      display_(connection.display),
      width_(picture.Width()),
      height_(picture.Height()),
      windowManager_(WindowManagerRunning(connection)),
      window_(Create(title)),
      buffer_(connection, window_) {
  // Mapped only once Create() has written the properties and hints, since a window manager reads
  // them when it takes the window on.
  XMapRaised(display_, window_);
  XFlush(display_);
}

MessageBoxWindow::~MessageBoxWindow() {
  if (connection_.Lost()) return;  // nothing more may be sent; the process is ending anyway
  XDestroyWindow(display_, window_);
  XFlush(display_);
}

// The window the box belongs to: our first shown window, if any.
::Window MessageBoxWindow::Owner() const {
  for (::Window id : connection_.WindowIds()) {
    if (X11Window* window = connection_.Find(id); window != nullptr && window->IsShown()) return id;
  }
  return None;
}

::Window MessageBoxWindow::Create(const std::string& title) {
  XSetWindowAttributes attributes = {};
  attributes.background_pixmap = None;  // the picture covers it all
  // The border and the colormap are both given because their defaults come from the parent, and
  // the server answers BadMatch when the box's depth or visual differs from the root's.
  attributes.border_pixel = 0;
  attributes.colormap = connection_.colormap;
  attributes.event_mask = kEventMask;
  const ::Window window = XCreateWindow(display_, connection_.root, 0, 0, static_cast<unsigned>(width_),
                                        static_cast<unsigned>(height_), 0, connection_.depth, InputOutput,
                                        connection_.visual, CWBackPixmap | CWBorderPixel | CWColormap | CWEventMask,
                                        &attributes);

  const Atoms& atoms = connection_.atoms;
  const ::Window owner = Owner();
  WriteStandardProperties(connection_, window, atoms.NET_WM_WINDOW_TYPE_DIALOG);
  WriteTitle(connection_, window, title);
  if (owner != None) XSetTransientForHint(display_, window, owner);
  // Written directly because the window is not mapped yet; the state of a mapped window is changed
  // by a message to the root instead.
  WriteAtoms(display_, window, atoms.NET_WM_STATE, {atoms.NET_WM_STATE_MODAL});
  XWMHints hints = {};
  hints.flags = InputHint | StateHint;
  hints.input = True;
  hints.initial_state = NormalState;
  XSetWMHints(display_, window, &hints);

  // The frame, centred on the work area of the owner's monitor (or the primary one).
  const FrameExtents frame = windowManager_ ? RequestFrameExtents(connection_, window).value_or(FrameExtents{})
                                            : FrameExtents{};
  const int frameWidth = frame.Left + width_ + frame.Right;
  const int frameHeight = frame.Top + height_ + frame.Bottom;
  const TRect near = owner != None ? connection_.Find(owner)->FrameBounds() : PrimaryMonitor(connection_);
  const TRect workArea = WorkAreaForRect(connection_, near);
  // For example, a 400-pixel picture with 4-pixel frame sides is 408 wide; on a work area from 0
  // to 1920 its left is (1920 - 408) / 2 = 756. A frame wider than the area gives a negative half,
  // so it sticks out on both sides.
  const int left = workArea.Left + (workArea.Width() - frameWidth) / 2;
  const int top = workArea.Top + (workArea.Height() - frameHeight) / 2;

  XSizeHints size = {};
  // Fixed size; with NorthWest gravity the window manager puts the frame's corner at (left, top).
  size.flags = PMinSize | PMaxSize | USPosition | PPosition | PWinGravity;
  size.min_width = size.max_width = width_;
  size.min_height = size.max_height = height_;
  size.x = left;
  size.y = top;
  size.win_gravity = NorthWestGravity;
  XSetWMNormalHints(display_, window, &size);
  // Without a window manager nobody reads the hints, and this move alone places the box.
  XMoveWindow(display_, window, left, top);
  return window;
}

void MessageBoxWindow::Draw() {
  const TRect whole = {0, 0, width_, height_};
  SurfaceDrawing drawing(buffer_.Lock(width_, height_));
  drawing.StretchBitmap(picture_.Paint(pressed_).View(), whole, whole);  // one to one
  buffer_.Put(whole);
  XFlush(display_);
}

void MessageBoxWindow::HandleEvent(const XEvent& event) {
  // Tested before the switch because an extension's event type is assigned at run time and cannot
  // be a case label.
  if (event.type == connection_.shmCompletionType) {
    buffer_.OnPutCompleted();
    return;
  }
  if (event.xany.window != window_) return;  // our other windows' pointer input: dropped
  switch (event.type) {
    case Expose:
      // The count tells how many Expose events still follow, so a run of 2, 1, 0 paints once, at
      // its last.
      if (event.xexpose.count == 0) Draw();
      break;
    case MapNotify:
      // With no window manager nobody gives the box the keyboard; take it.
      if (!windowManager_) XSetInputFocus(display_, window_, RevertToPointerRoot, CurrentTime);
      break;
    case KeyPress: {
      const KeySym key = XLookupKeysym(const_cast<XKeyEvent*>(&event.xkey), 0);
      if (key == XK_Return || key == XK_KP_Enter || key == XK_Escape || key == XK_space) done_ = true;
      break;
    }
    case ButtonPress:
      if (event.xbutton.button == Button1 && IsInButton(event.xbutton.x, event.xbutton.y)) {
        pressed_ = true;
        Draw();
      }
      break;
    case ButtonRelease:
      // The server's automatic grab sends the release here even when the pointer has left the
      // window, so a press can be called off by releasing elsewhere; the button is then drawn
      // raised again.
      if (event.xbutton.button == Button1 && pressed_) {
        pressed_ = false;
        if (IsInButton(event.xbutton.x, event.xbutton.y)) {
          done_ = true;
        } else {
          Draw();
        }
      }
      break;
    case ClientMessage:
      if (IsDeleteRequest(connection_, event.xclient)) done_ = true;
      break;
    default:
      break;
  }
}

// Xlib calls this for queued events with the display locked, so it must make no Xlib calls itself.
// An event it refuses keeps its place in the queue for the main loop.
Bool MessageBoxWindow::ForBox(Display*, XEvent* event, XPointer self) {
  const auto* box = reinterpret_cast<const MessageBoxWindow*>(self);
  if (event->xany.window == box->window_) return True;  // a ShmCompletion names the box there too
  return IsPointerOrKeyEvent(event->type) && box->connection_.Find(event->xany.window) != nullptr ? True : False;
}

void MessageBoxWindow::Run(posix::EndRequestSignals& signals) {
  while (!done_ && !connection_.Lost()) {
    XEvent event;
    // As in Connection::WaitForEvent: flush, then look through the queue and the socket.
    XFlush(display_);
    if (XCheckIfEvent(display_, &event, ForBox, reinterpret_cast<XPointer>(this))) {
      HandleEvent(event);
      continue;
    }
    if (connection_.Lost() || signals.Pending()) return;  // the request stays for the main loop
    // Reached only when no queued event is for the box. Input on either descriptor merely wakes
    // the loop: the next pass reads the events or sees the pending signal.
    pollfd fds[2] = {{connection_.Fd(), POLLIN, 0}, {signals.Fd(), POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) continue;  // EINTR
    if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) connection_.MarkLost();
  }
}

}  // namespace

void RunMessageBox(Connection& connection, posix::EndRequestSignals& signals, const std::string& title,
                   const std::string& text) {
  if (connection.Lost()) return;
  std::string error;
  const auto picture = messagebox::MessageBoxPicture::Make(text, ReadDpi(connection), &error);
  if (!picture) {
    // No box without its text: the message goes where a user starting us from a terminal sees it.
    std::fprintf(stderr, "%s: %s (no message box: %s)\n", title.c_str(), text.c_str(), error.c_str());
    return;
  }
  // The box keeps a reference to the picture, which is declared first and so outlives it.
  MessageBoxWindow box(connection, *picture, title);
  box.Run(signals);
}

}  // namespace ui::platform::x11
