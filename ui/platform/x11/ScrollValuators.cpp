/*
 * Turns the absolute positions of scroll valuators into wheel steps. A device must be described
 * first; each motion is then measured against the stored position and replaces it, so events have
 * to be passed in once and in order.
 */
#include "ui/platform/x11/ScrollValuators.h"

#include <X11/extensions/XI2.h>

#include <algorithm>

#include "ui/classes/Messages.h"

namespace ui::platform::x11 {

void ScrollValuators::SetDevice(int sourceId, std::span<const ScrollAxis> axes) {
  devices_[sourceId].assign(axes.begin(), axes.end());
}

std::vector<WheelStep> ScrollValuators::Motion(int sourceId, std::span<const ValuatorValue> values) {
  std::vector<WheelStep> steps;
  const auto device = devices_.find(sourceId);
  if (device == devices_.end()) return steps;
  std::vector<ValuatorValue> ordered(values.begin(), values.end());
  std::ranges::sort(ordered, {}, &ValuatorValue::valuator);
  for (const ValuatorValue& set : ordered) {
    const auto axis = std::ranges::find(device->second, set.valuator, &ScrollAxis::valuator);
    if (axis == device->second.end()) continue;  // the pointer's position, or another axis
    const double motion = set.value - axis->value;
    // Stored before the checks below, so the baseline stays current even when no step comes of it.
    axis->value = set.value;
    if (motion == 0 || axis->increment == 0) continue;
    steps.push_back({axis->vertical, ValuatorDelta(*axis, motion)});
  }
  return steps;
}

int16_t ValuatorDelta(const ScrollAxis& axis, double motion) {
  // Valuators grow down and to the right; the wheel counts up (away from the user) as positive.
  const double notches = motion / axis.increment;
  // With an increment of 15, a vertical motion of 30 is 2 notches down and is passed on as -2; a
  // horizontal one stays +2.
  return WheelDeltaOfNotches(axis.vertical ? -notches : notches);
}

bool IsEmulatedWheelButton(int button, int flags) {
  return button >= 4 && button <= 7 && (flags & XIPointerEmulated) != 0;
}

}  // namespace ui::platform::x11
