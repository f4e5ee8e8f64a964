#pragma once
// Smooth scrolling as XInput 2.1 reports it, turned into wheel deltas: a device's scroll
// valuators hold absolute positions, so each motion is the change from the last value seen of
// that valuator, counted in increments (one increment is one notch, 120 wheel units).
#include <cstdint>
#include <map>
#include <span>
#include <vector>

namespace ui::platform::x11 {

// One scroll valuator of a device, with its value when the device was (re)described.
struct ScrollAxis {
  int valuator = 0;
  bool vertical = true;
  double increment = 1;  // the valuator change of one notch; negative when the axis is inverted
  double value = 0;
};

// A valuator that an event set, and its new value.
struct ValuatorValue {
  int valuator = 0;
  double value = 0;
};

// One wheel step: delta in wheel units, positive up (vertical) or to the right.
struct WheelStep {
  bool vertical = true;
  int16_t delta = 0;
};

class ScrollValuators {
 public:
  // Describes a source device afresh: on entering a window, when the pointer switches to it and
  // when it changes. The values given are the baseline of its next motion.
  void SetDevice(int sourceId, std::span<const ScrollAxis> axes);
  bool Knows(int sourceId) const { return devices_.contains(sourceId); }

  // The steps of one motion event of a source device, in valuator order: one for each scroll
  // valuator whose value changed. Nothing for a device that was never described.
  std::vector<WheelStep> Motion(int sourceId, std::span<const ValuatorValue> values);

 private:
  std::map<int, std::vector<ScrollAxis>> devices_;  // by source device id; values are the last seen
};

// The wheel delta of a valuator motion: the motion in increments × 120, turned so that up and
// right are positive. A motion of less than one unit keeps its direction (±1); none is 0.
int16_t ValuatorDelta(const ScrollAxis& axis, double motion);

// Buttons 4-7 that the server made up from a scroll valuator's motion, for clients that know
// only buttons: the motion itself is the step.
bool IsEmulatedWheelButton(int button, int flags);

}  // namespace ui::platform::x11
