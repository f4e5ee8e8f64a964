#include "ui/platform/x11/FramePlacement.h"

#include <X11/Xutil.h>

#include "ui/platform/x11/Monitors.h"
#include "ui/platform/x11/Properties.h"

namespace ui::platform::x11 {

FrameExtents FramePlacement::Frame() { return Published().value_or(FrameExtents{}); }

const std::optional<FrameExtents>& FramePlacement::Published() {
  if (!frameRead_ && Usable()) {
    frame_ = ReadFrameExtents(connection_, handle_);
    frameRead_ = true;
  }
  return frame_;
}

TRect FramePlacement::FrameRect(int clientWidth, int clientHeight) {
  const FrameExtents frame = Frame();
  int left = requestedLeft_;
  int top = requestedTop_;
  if (everMapped_ && Usable()) {
    int x = 0, y = 0;
    ::Window child;
    XTranslateCoordinates(connection_.display, handle_, connection_.root, 0, 0, &x, &y, &child);
    left = x - frame.Left;
    top = y - frame.Top;
  }
  return {left, top, left + frame.Left + clientWidth + frame.Right, top + frame.Top + clientHeight + frame.Bottom};
}

void FramePlacement::MoveTo(int left, int top, int clientWidth, int clientHeight) {
  requestedLeft_ = left;
  requestedTop_ = top;
  positioned_ = true;
  if (!everMapped_ && !Published() && WindowManagerRunning(connection_)) {
    placedWithoutFrame_ = TPoint{left, top};
  } else {
    placedWithoutFrame_.reset();
  }
  if (!Usable()) return;
  WriteHints(clientWidth, clientHeight);
  XMoveWindow(connection_.display, handle_, left, top);
  XFlush(connection_.display);
}

void FramePlacement::WriteHints(int clientWidth, int clientHeight) {
  if (!Usable()) return;
  XSizeHints hints = {};
  hints.flags = PWinGravity;
  hints.win_gravity = NorthWestGravity;
  if (fixedSize_) {
    hints.flags |= PMinSize | PMaxSize;
    hints.min_width = hints.max_width = clientWidth;
    hints.min_height = hints.max_height = clientHeight;
  }
  if (positioned_) {
    // Ours, to be honoured: otherwise openbox places the window by its own rules.
    hints.flags |= USPosition | PPosition;
    hints.x = requestedLeft_;
    hints.y = requestedTop_;
  }
  XSetWMNormalHints(connection_.display, handle_, &hints);
}

// The window was centred on its work area before its frame was known. Centre the real frame the
// same way, once; a window placed anywhere else keeps its place.
void FramePlacement::OnFrameChanged(int clientWidth, int clientHeight) {
  frameRead_ = false;
  if (!placedWithoutFrame_) return;
  const TPoint asked = *placedWithoutFrame_;
  placedWithoutFrame_.reset();
  const std::optional<FrameExtents> frame = Published();
  if (!frame) return;
  const TRect area = WorkAreaForRect(connection_, Bounds(asked.X, asked.Y, clientWidth, clientHeight));
  if (asked != CentredCorner(area, clientWidth, clientHeight)) return;
  const TPoint corner = CentredCorner(area, int64_t(frame->Left) + clientWidth + frame->Right,
                                      int64_t(frame->Top) + clientHeight + frame->Bottom);
  MoveTo(corner.X, corner.Y, clientWidth, clientHeight);
}

void FramePlacement::OnConfigured(const XConfigureEvent& event) {
  // Before the map a window manager may move the window as it takes it on (mutter puts it at 0, 0
  // before it frames it); a framed window's reports are relative to its frame, and the window
  // manager's synthetic ones put the client, not the frame, on the root.
  if (!placedWithoutFrame_ || !everMapped_ || framed_ || event.send_event) return;
  if (event.x != placedWithoutFrame_->X || event.y != placedWithoutFrame_->Y) placedWithoutFrame_.reset();
}

}  // namespace ui::platform::x11
