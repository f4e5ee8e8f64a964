#pragma once
// Where a top-level window's frame is put, and where it stands. A window manager publishes the
// frame (_NET_FRAME_EXTENTS) only when it takes the window on, at the map. It could be asked for
// sooner (_NET_REQUEST_FRAME_EXTENTS), but the answer would hold the first show back: fluxbox never
// answers, and openbox, sent the window's map before it has answered, at times drops the map. So
// it is not asked: a window centred before its frame is known is centred again, once, when the
// frame is told, before the first paint if the events allow. A window placed anywhere else keeps
// its place.
#include <X11/Xlib.h>

#include <optional>

#include "ui/classes/Types.h"
#include "ui/platform/Platform.h"
#include "ui/platform/x11/Connection.h"
#include "ui/platform/x11/WindowShow.h"

namespace ui::platform::x11 {

// Who places the window.
enum class Placement {
  Unplaced,            // no position asked for: the window manager's own rules place it
  Placed,              // at the corner asked for, to stay there
  CentredBeforeFrame,  // centred on an area with no frame known: centred again once it is
};

enum class PlacementEvent {
  CornerAsked,          // a corner asked for (the centring asks for one too)
  CentredWithoutFrame,  // the corner asked for centres the window unframed, before the map
  LeftToWindowManager,  // a maximised or minimised start: the window manager places the window
  FrameChanged,         // _NET_FRAME_EXTENTS told (the centring, redone with it, asks its corner)
  MovedByOthers,        // the user or another client moved the unframed window
};

// The one place where the placement moves on: a centring waits for the frame until the frame is
// told, the window manager takes over, or someone else moves the window.
constexpr Placement After(Placement state, PlacementEvent event) {
  switch (event) {
    case PlacementEvent::CornerAsked:
      return Placement::Placed;
    case PlacementEvent::CentredWithoutFrame:
      return Placement::CentredBeforeFrame;
    case PlacementEvent::LeftToWindowManager:
    case PlacementEvent::FrameChanged:
    case PlacementEvent::MovedByOthers:
      return state == Placement::CentredBeforeFrame ? Placement::Placed : state;
  }
  return state;
}

class FramePlacement {
 public:
  FramePlacement(Connection& connection, ::Window handle) : connection_(connection), handle_(handle) {}

  // The frame as the window manager last published it; none until it has.
  FrameExtents Frame();
  // The frame's rectangle around the client: where it was asked for until the window manager has
  // mapped the window, where it is after.
  TRect FrameRect(const TRect& client, Showing showing);
  // Asks for the frame's corner (with the default NorthWest gravity a window manager puts the
  // frame's corner there, ICCCM 4.1.5), in the hints too.
  void MoveTo(TPoint corner, const TRect& client);
  // Centres the frame on the area; with a window manager that has yet to tell the frame, once
  // more when it does.
  void CentreOn(const TRect& area, const TRect& client, Showing showing);
  // The size hints: our position once one is asked for, and a fixed size for a dialog.
  void WriteHints(const TRect& client);
  void KeepSize() { fixedSize_ = true; }

  void LeaveToWindowManager() { placement_ = After(placement_, PlacementEvent::LeftToWindowManager); }
  // _NET_FRAME_EXTENTS changed: forget the frame known so far, and centre the window once more,
  // with its frame, if it was centred without one. Moves the window.
  void OnFrameChanged(const TRect& client);
  // The window's ConfigureNotify. Mapped and not framed by a window manager, the window has its
  // position on the root, and a place other than the one asked for is the user's move (or another
  // client's), which the centring for a frame told later must not undo.
  void OnConfigured(const XConfigureEvent& event, Showing showing);
  void OnReparented(::Window parent) { framed_ = parent != connection_.root; }

 private:
  // What frame_ holds of _NET_FRAME_EXTENTS. A new window has none, and the window is told of
  // every change (PropertyChangeMask from its creation): nothing to read until then.
  enum class FrameRecord {
    Absent,   // none published, or none when last read
    Changed,  // changed since it was read: read at the next look
    Held,     // frame_ is the property as it stands
  };
  bool Usable() const { return !connection_.Lost(); }
  // _NET_FRAME_EXTENTS, read once after each change the server reports.
  std::optional<FrameExtents> Published();

  Connection& connection_;
  ::Window handle_;
  Placement placement_ = Placement::Unplaced;
  TPoint requested_;   // the frame's corner as asked for, until the window manager places it
  TRect centreArea_;   // what the window is centred on while CentredBeforeFrame
  bool fixedSize_ = false;
  FrameRecord record_ = FrameRecord::Absent;
  FrameExtents frame_;
  bool framed_ = false;  // a window manager has reparented the window
};

}  // namespace ui::platform::x11
