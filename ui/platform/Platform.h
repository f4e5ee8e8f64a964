#pragma once
// The window-system interface. The UI layer talks to the screen only through `WindowSystem` and the
// `Window`s it makes, draws through a `DrawingContext` and hears back through a `MessageSink`; each
// backend (x11/, wayland/, win32/, headless/) implements them in its own folder. No window
// system's header is seen outside the backend folders; the code the pixel backends share (core/,
// messagebox/, posix/, surface/) sees only POSIX's and its libraries' (fontconfig, FreeType).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "ui/classes/Types.h"
#include "ui/classes/Messages.h"

namespace ui::platform {

// A 24-bit bitmap's pixels as a backend reads them: rows top first, each pixel blue, green, red
// (a top-down 24-bit DIB on Windows), rows RowBytes apart. The pixels are viewed, not copied.
struct BitmapView {
  const uint8_t* Pixels = nullptr;
  int Width = 0;
  int Height = 0;
  std::size_t RowBytes = 0;
  bool Empty() const { return Pixels == nullptr || Width <= 0 || Height <= 0; }
  const uint8_t* Row(int y) const { return Pixels + static_cast<std::size_t>(y) * RowBytes; }
};

// What one paint draws with, in client coordinates. Nothing outside clip is touched, and every
// destination pixel of a stretch takes the colour of exactly one source pixel (no blending).
class DrawingContext {
 public:
  virtual void FillRect(const TRect& rect, uint32_t rgb) = 0;  // rgb as 0x00RRGGBB
  // Draws the whole of source scaled into dest; destination pixel (x, y) takes source pixel
  // (floor((x - dest.Left) * srcW / destW), floor((y - dest.Top) * srcH / destH)).
  virtual void StretchBitmap(const BitmapView& source, const TRect& dest, const TRect& clip) = 0;

 protected:
  ~DrawingContext() = default;
};

// How the window is first shown; on Windows this comes from the launcher's show command.
enum class ShowCommand { Normal, Maximized, MinimizedNoActivate };

// One image of the application icon: Width * Height pixels, rows top first, each an ARGB value
// (alpha in the top byte, not premultiplied) held as four little-endian bytes. The bytes are
// viewed, not copied: they must outlive every window that shows the icon, as the application's
// own icon, built into the executable, does.
struct IconImage {
  int Width = 0;
  int Height = 0;
  std::span<const uint8_t> Argb;

  uint32_t Pixel(std::size_t index) const {
    const uint8_t* p = Argb.data() + 4 * index;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
  }
};

// The receiver of a window's messages: the form that owns the window.
class MessageSink {
 public:
  virtual void Dispatch(TMessage& message) = 0;

 protected:
  ~MessageSink() = default;
};

// Frame sizes around the client area: the title bar and borders a window manager adds.
struct FrameExtents {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
};

// The corner that centres a client with its frame on a work area.
inline TPoint CentredFrameCorner(const TRect& workArea, const FrameExtents& frame, const TRect& client) {
  return CentredCorner(workArea, int64_t(frame.Left) + client.Width() + frame.Right,
                       int64_t(frame.Top) + client.Height() + frame.Bottom);
}

class Window {
 public:
  virtual ~Window() = default;

  virtual void SetTitle(const std::string& utf8) = 0;
  virtual void SetIcon(const std::vector<IconImage>& images) = 0;

  virtual void SetClientSize(int width, int height) = 0;
  virtual TRect ClientRect() const = 0;           // {0, 0, width, height}
  virtual FrameExtents Frame() = 0;               // none until the window manager has told it
  virtual TRect FrameBounds() = 0;                // the outer rectangle in screen coordinates
  virtual void MoveFrameTo(int left, int top) = 0;  // places the outer top-left corner, to stay there
  // Places the outer rectangle centred on a work area (one larger than the area starts at its
  // edge). A backend that learns the frame only once the window is shown centres the framed
  // window again then, unless it was placed elsewhere meanwhile; the others centre it now.
  virtual void CentreOnWorkArea(const TRect& workArea) {
    const TPoint corner = CentredFrameCorner(workArea, Frame(), ClientRect());
    MoveFrameTo(corner.X, corner.Y);
  }
  virtual TPoint ScreenToClient(TPoint screen) = 0;

  virtual void Show(ShowCommand command) = 0;

  // Marks a part of the client area for repainting; the backend later sends one WM_PAINT for all
  // that was marked (and for what the window system exposed).
  virtual void Invalidate(const TRect& clientRect) = 0;

  // Inside WM_PAINT: the drawing context of the client area and the rectangle to repaint (which
  // the call validates). EndPaint() puts that rectangle on the screen; the context is valid until then.
  virtual DrawingContext& BeginPaint(TRect& updateRect) = 0;
  virtual void EndPaint() = 0;
};

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;

  // The program's reverse-domain identifier, given before any window is created (X11: the class
  // part of WM_CLASS; the instance part is the executable's name).
  virtual void SetApplicationId(const std::string& programId) = 0;

  // A new, hidden, top-level window with the given client size. Its messages go to sink.
  virtual std::unique_ptr<Window> CreateWindow(MessageSink& sink, int clientWidth, int clientHeight) = 0;

  // The effective DPI and the work area (the monitor's rectangle less docked bars) of the monitor
  // nearest to a rectangle in screen coordinates.
  virtual int DpiForRect(const TRect& screenRect) = 0;
  virtual TRect WorkAreaForRect(const TRect& screenRect) = 0;

  virtual ShowCommand StartupShowCommand() = 0;

  // A modal box with one button; returns when the user dismisses it.
  virtual void ShowMessageBox(const std::string& title, const std::string& text) = 0;

  // Blocks until the next event, turns it into messages and dispatches them to the windows'
  // sinks; an exception thrown by a sink passes through. A request to end the process (SIGTERM,
  // SIGHUP, SIGINT) reaches each window as WM_ENDSESSION with WParam 1. Returns false once the
  // session is over (the connection to the display is gone).
  virtual bool WaitAndDispatch() = 0;
};

// The window system of this machine; throws ENoDisplay when there is none to talk to.
std::unique_ptr<WindowSystem> OpenNativeWindowSystem();

// The running executable's file name without its folder, for messages and window classes.
std::string ExecutableName();

}  // namespace ui::platform
