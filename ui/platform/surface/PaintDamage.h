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

  // Calls sendPaint, which dispatches one WM_PAINT, for all the damage gathered so far. The
  // message may destroy the window, and this with it: stillThere(), which must not touch this,
  // says afterwards whether what was not taken can be dropped.
  template <typename DispatchPaint, typename StillThere>
  void SendPaint(DispatchPaint&& sendPaint, StillThere&& stillThere) {
    pending_ = std::exchange(damage_, TRect{});
    struct DropPending {
      PaintDamage* damage;
      StillThere& stillThere;
      ~DropPending() {
        if (stillThere()) damage->pending_ = {};
      }
    } dropPending{this, stillThere};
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
