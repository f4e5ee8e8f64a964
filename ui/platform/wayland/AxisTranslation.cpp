#include "ui/platform/wayland/AxisTranslation.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ui::platform::wayland {

namespace {

int16_t Clamp16(double value) {
  return static_cast<int16_t>(std::clamp(value, double(std::numeric_limits<int16_t>::min()),
                                         double(std::numeric_limits<int16_t>::max())));
}

// Wayland counts down and right as positive; Windows counts the wheel turned away from the user
// (up) and to the right as positive.
double Oriented(bool vertical, double delta) { return vertical ? -delta : delta; }

}  // namespace

std::optional<int16_t> WheelDelta(bool vertical, const AxisEvents& events) {
  if (events.value120) return Clamp16(Oriented(vertical, *events.value120));
  if (events.discrete) return Clamp16(Oriented(vertical, double(*events.discrete) * WHEEL_DELTA));
  if (!events.moved || events.value == 0) return std::nullopt;
  const double delta = Oriented(vertical, events.value * WHEEL_DELTA / kSurfaceUnitsPerNotch);
  // A slow touchpad stroke moves less than one unit of 120: it keeps its direction.
  const double rounded = std::round(delta);
  return Clamp16(rounded != 0 ? rounded : std::copysign(1.0, delta));
}

std::optional<TMessage> AxisMessage(bool vertical, const AxisEvents& events, uint16_t keyFlags, TPoint client) {
  const std::optional<int16_t> delta = WheelDelta(vertical, events);
  if (!delta) return std::nullopt;
  return WheelMessage(vertical ? WM_MOUSEWHEEL : WM_MOUSEHWHEEL, *delta, keyFlags, client);
}

}  // namespace ui::platform::wayland
