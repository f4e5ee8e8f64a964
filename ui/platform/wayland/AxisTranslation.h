#pragma once
// Scrolling, as wl_pointer reports it within one frame, turned into the Windows wheel messages.
#include <cstdint>
#include <optional>

#include "ui/classes/Messages.h"

namespace ui::platform::wayland {

// What one pointer frame said about one axis.
struct AxisEvents {
  bool moved = false;               // an axis event came (axis_stop alone is no movement)
  double value = 0;                 // axis: the distance in surface units, positive down or right
  std::optional<int32_t> value120;  // axis_value120 (pointer version 8): 120 per notch
  std::optional<int32_t> discrete;  // axis_discrete (versions 5 to 7): whole notches
};

// Surface units a continuous scroll moves to count as one notch: what compositors send with
// each notch of an ordinary wheel.
constexpr double kSurfaceUnitsPerNotch = 15.0;

// The wheel delta in WM_MOUSEWHEEL units, positive up or right: the finest value the frame
// carries (value120, else discrete × 120, else the continuous distance scaled to notches).
// Nothing when the axis did not move.
std::optional<int16_t> WheelDelta(bool vertical, const AxisEvents& events);

// WM_MOUSEWHEEL (vertical) or WM_MOUSEHWHEEL for one axis of a frame, at the pointer's position
// on the surface, which is a Wayland client's screen (ui/classes/Messages.h).
std::optional<TMessage> AxisMessage(bool vertical, const AxisEvents& events, uint16_t keyFlags, TPoint surface);

}  // namespace ui::platform::wayland
