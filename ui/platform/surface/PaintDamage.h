#pragma once
// What a window that paints on request still has to paint, as a Windows window's update region
// behaves: damage gathers until one WM_PAINT is sent for all of it; BeginPaint takes it (with what
// arrived meanwhile) and validates it; what the paint did not take is dropped, so that a handler
// that fails or skips BeginPaint does not bring an endless stream of WM_PAINT.
#include <utility>

#include "ui/classes/Types.h"

namespace ui::platform {

class PaintDamage {
 public:
  void Add(const TRect& rect) { damage_ = damage_.Union(rect); }
  bool Empty() const { return damage_.IsEmpty(); }

  // Calls sendPaint, which dispatches one WM_PAINT, for all the damage gathered so far.
  template <typename DispatchPaint>
  void SendPaint(DispatchPaint&& sendPaint) {
    pending_ = std::exchange(damage_, TRect{});
    struct DropPending {
      TRect& pending;
      ~DropPending() { pending = {}; }
    } dropPending{pending_};
    sendPaint();
  }

  // Inside the WM_PAINT: the rectangle to repaint, within clientRect; nothing is left damaged.
  TRect Take(const TRect& clientRect) {
    const TRect update = pending_.Union(damage_).Intersect(clientRect);
    pending_ = {};
    damage_ = {};
    return update;
  }

 private:
  TRect damage_;   // exposed or invalidated, not yet handed to a WM_PAINT
  TRect pending_;  // handed to the WM_PAINT being dispatched, until BeginPaint takes it
};

}  // namespace ui::platform
