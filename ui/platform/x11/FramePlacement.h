#pragma once
// Where a top-level window's frame is put, and where it stands. A window manager publishes the
// frame (_NET_FRAME_EXTENTS) only when it takes the window on, at the map. It could be asked for
// sooner (_NET_REQUEST_FRAME_EXTENTS), but the answer would hold the first show back: fluxbox never
// answers, and openbox, sent the window's map before it has answered, at times drops the map. So
// it is not asked: a window centred before its frame is known is centred again, once, when the
// frame is told, before the first paint if the events allow.
#include <X11/Xlib.h>

#include <optional>

#include "ui/classes/Types.h"
#include "ui/platform/Platform.h"
#include "ui/platform/x11/Connection.h"

namespace ui::platform::x11 {

class FramePlacement {
 public:
  FramePlacement(Connection& connection, ::Window handle) : connection_(connection), handle_(handle) {}

  // The frame as the window manager last published it; none until it has.
  FrameExtents Frame();
  // The frame's rectangle around a client of this size: where it was asked for until the window
  // manager has mapped the window, where it is after.
  TRect FrameRect(int clientWidth, int clientHeight);
  // Asks for the frame's corner (with the default NorthWest gravity a window manager puts the
  // frame's corner there, ICCCM 4.1.5), in the hints too.
  void MoveTo(int left, int top, int clientWidth, int clientHeight);
  // The size hints: our position once one is asked for, and a fixed size for a dialog.
  void WriteHints(int clientWidth, int clientHeight);
  void KeepSize() { fixedSize_ = true; }

  // A maximised or minimised start is placed by the window manager, not by a late correction.
  void LeaveToWindowManager() { placedWithoutFrame_.reset(); }
  void OnMapped() { everMapped_ = true; }
  // _NET_FRAME_EXTENTS changed: forget the frame known so far, and centre the window once more,
  // with its frame, if it was centred without one. Moves the window.
  void OnFrameChanged(int clientWidth, int clientHeight);
  // The window's ConfigureNotify. Mapped and not framed by a window manager, the window has its
  // position on the root, and a place other than the one asked for is the user's move (or another
  // client's), which the centring for a frame told later must not undo.
  void OnConfigured(const XConfigureEvent& event);
  void OnReparented(::Window parent) { framed_ = parent != connection_.root; }

 private:
  bool Usable() const { return !connection_.Lost(); }
  // _NET_FRAME_EXTENTS, read once after each change the server reports.
  const std::optional<FrameExtents>& Published();

  Connection& connection_;
  ::Window handle_;
  int requestedLeft_ = 0;  // the frame's corner as asked for, until the window manager places it
  int requestedTop_ = 0;
  bool positioned_ = false;
  bool fixedSize_ = false;
  bool everMapped_ = false;
  std::optional<FrameExtents> frame_;
  // Whether frame_ holds the property as it stands. A new window has none, and the window is
  // told of every change (PropertyChangeMask from its creation): nothing to read until then.
  bool frameRead_ = true;
  // The frame corner asked for before the first map while the frame was unknown.
  std::optional<TPoint> placedWithoutFrame_;
  bool framed_ = false;  // a window manager has reparented the window
};

}  // namespace ui::platform::x11
