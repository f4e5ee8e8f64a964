#include "ui/platform/x11/FramePlacement.h"

#include <X11/Xutil.h>

#include "ui/platform/x11/Properties.h"

namespace ui::platform::x11 {

FrameExtents FramePlacement::Frame() { return Published().value_or(FrameExtents{}); }

std::optional<FrameExtents> FramePlacement::Published() {
  if (record_ == FrameRecord::Changed && Usable()) {
    const std::optional<FrameExtents> frame = ReadFrameExtents(connection_, handle_);
    frame_ = frame.value_or(FrameExtents{});
    record_ = frame ? FrameRecord::Held : FrameRecord::Absent;
  }
  if (record_ != FrameRecord::Held) return std::nullopt;
  return frame_;
}

TRect FramePlacement::FrameRect(const TRect& client, Showing showing) {
  const FrameExtents frame = Frame();
  TPoint corner = requested_;
  if (EverMapped(showing) && Usable()) {
    int x = 0, y = 0;
    ::Window child;
    XTranslateCoordinates(connection_.display, handle_, connection_.root, 0, 0, &x, &y, &child);
    corner = {x - frame.Left, y - frame.Top};
  }
  return {corner.X, corner.Y, corner.X + frame.Left + client.Width() + frame.Right,
          corner.Y + frame.Top + client.Height() + frame.Bottom};
}

void FramePlacement::MoveTo(TPoint corner, const TRect& client) {
  requested_ = corner;
  placement_ = After(placement_, PlacementEvent::CornerAsked);
  if (!Usable()) return;
  WriteHints(client);
  XMoveWindow(connection_.display, handle_, corner.X, corner.Y);
  XFlush(connection_.display);
}

void FramePlacement::CentreOn(const TRect& area, const TRect& client, Showing showing) {
  MoveTo(CentredFrameCorner(area, Frame(), client), client);
  if (!Usable() || EverMapped(showing) || Published() || !WindowManagerRunning(connection_)) return;
  centreArea_ = area;
  placement_ = After(placement_, PlacementEvent::CentredWithoutFrame);
}

void FramePlacement::WriteHints(const TRect& client) {
  if (!Usable()) return;
  XSizeHints hints = {};
  hints.flags = PWinGravity;
  hints.win_gravity = NorthWestGravity;
  if (fixedSize_) {
    hints.flags |= PMinSize | PMaxSize;
    hints.min_width = hints.max_width = client.Width();
    hints.min_height = hints.max_height = client.Height();
  }
  if (placement_ != Placement::Unplaced) {
    // Ours, to be honoured: otherwise openbox places the window by its own rules.
    hints.flags |= USPosition | PPosition;
    hints.x = requested_.X;
    hints.y = requested_.Y;
  }
  XSetWMNormalHints(connection_.display, handle_, &hints);
}

void FramePlacement::OnFrameChanged(const TRect& client) {
  record_ = FrameRecord::Changed;
  const bool centring = placement_ == Placement::CentredBeforeFrame;
  placement_ = After(placement_, PlacementEvent::FrameChanged);
  if (!centring) return;
  if (const std::optional<FrameExtents> frame = Published())
    MoveTo(CentredFrameCorner(centreArea_, *frame, client), client);
}

void FramePlacement::OnConfigured(const XConfigureEvent& event, Showing showing) {
  // Before the map a window manager may move the window as it takes it on (mutter puts it at 0, 0
  // before it frames it); a framed window's reports are relative to its frame, and the window
  // manager's synthetic ones put the client, not the frame, on the root.
  if (placement_ != Placement::CentredBeforeFrame || !EverMapped(showing) || framed_ || event.send_event) return;
  if (event.x != requested_.X || event.y != requested_.Y)
    placement_ = After(placement_, PlacementEvent::MovedByOthers);
}

}  // namespace ui::platform::x11
