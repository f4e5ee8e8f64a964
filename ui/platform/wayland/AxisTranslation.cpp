#include "ui/platform/wayland/AxisTranslation.h"

namespace ui::platform::wayland {

namespace {

// Wayland counts down and right as positive; Windows counts the wheel turned away from the user
// (up) and to the right as positive.
double Oriented(bool vertical, double notches) { return vertical ? -notches : notches; }

}  // namespace

std::optional<int16_t> WheelDelta(bool vertical, const AxisEvents& events) {
  if (events.value120) return WheelDeltaOfNotches(Oriented(vertical, *events.value120 / double(WHEEL_DELTA)));
  if (events.discrete) return WheelDeltaOfNotches(Oriented(vertical, *events.discrete));
  if (!events.moved || events.value == 0) return std::nullopt;
  return WheelDeltaOfNotches(Oriented(vertical, events.value / kSurfaceUnitsPerNotch));
}

std::optional<TMessage> AxisMessage(bool vertical, const AxisEvents& events, uint16_t keyFlags, TPoint surface) {
  const std::optional<int16_t> delta = WheelDelta(vertical, events);
  if (!delta) return std::nullopt;
  return WheelMessage(vertical ? WM_MOUSEWHEEL : WM_MOUSEHWHEEL, *delta, keyFlags, surface);
}

}  // namespace ui::platform::wayland
