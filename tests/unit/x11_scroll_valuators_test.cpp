// XInput 2.1 scroll valuators into wheel steps, without a server: absolute valuator values become
// deltas in wheel units, per source device, from the baseline set when a device is described.
#include <gtest/gtest.h>

#include <X11/extensions/XI2.h>

#include <vector>

#include "ui/platform/x11/ScrollValuators.h"

namespace {

using ui::platform::x11::ScrollAxis;
using ui::platform::x11::ScrollValuators;
using ui::platform::x11::ValuatorValue;
using ui::platform::x11::WheelStep;

constexpr int kMouse = 11;
constexpr int kTouchpad = 12;

// (vertical?, delta) pairs, for readable expectations.
std::vector<std::pair<bool, int>> Steps(const std::vector<WheelStep>& steps) {
  std::vector<std::pair<bool, int>> result;
  for (const WheelStep& step : steps) result.emplace_back(step.vertical, step.delta);
  return result;
}

TEST(X11ScrollValuators, EachMotionIsTheChangeInIncrementsTimes120) {
  struct Case {
    const char* what;
    double increment;
    double from;
    double to;
    int delta;  // vertical: positive up
  };
  const Case cases[] = {
      {"a notch down at increment 1", 1, 0, 1, -120},
      {"a notch up at increment 1", 1, 5, 4, 120},
      {"an eighth of a notch up", 1, 0, -0.125, 15},
      {"Xwayland's fine step (-1.5 / 10)", 1, 3, 2.85, 18},
      {"a notch at increment 15", 15, 100, 115, -120},
      {"a fine step at increment 15", 15, 0, -1, 8},
      {"a notch at increment 120", 120, 0, -120, 120},
      {"one unit at increment 120", 120, 0, 1, -1},
      {"an inverted axis: negative increment", -1, 0, 1, 120},
      {"too small to round keeps its direction (down)", 1, 0, 0.001, -1},
      {"too small to round keeps its direction (up)", 1, 0, -0.001, 1},
      {"three notches at once are one step", 1, 0, 3, -360},
      {"a long stroke is clamped to 16 bits", 1, 0, 1000, -32768},
      {"the other way", 1, 0, -1000, 32767},
  };
  for (const Case& c : cases) {
    ScrollValuators scrolling;
    const ScrollAxis axis = {3, true, c.increment, c.from};
    scrolling.SetDevice(kMouse, {&axis, 1});
    const ValuatorValue value = {3, c.to};
    EXPECT_EQ(Steps(scrolling.Motion(kMouse, {&value, 1})), (std::vector<std::pair<bool, int>>{{true, c.delta}})) << c.what;
  }
}

TEST(X11ScrollValuators, MotionsFollowTheLastValuePerDeviceAndAxis) {
  ScrollValuators scrolling;
  // A touchpad's two scroll valuators, given out of order; position valuators 0 and 1 are not.
  const ScrollAxis touchpad[] = {{3, true, 15, 0}, {2, false, 15, 0}};
  scrolling.SetDevice(kTouchpad, touchpad);
  const ScrollAxis mouse = {3, true, 1, 40};
  scrolling.SetDevice(kMouse, {&mouse, 1});

  // Several valuators in one event: one step per scroll valuator that moved, in valuator order.
  const ValuatorValue both[] = {{0, 512}, {3, -7.5}, {1, 300}, {2, 15}};
  EXPECT_EQ(Steps(scrolling.Motion(kTouchpad, both)), (std::vector<std::pair<bool, int>>{{false, 120}, {true, 60}}));
  // The next motion counts from the values just seen; an unchanged valuator is no step.
  const ValuatorValue again[] = {{2, 15}, {3, -15}};
  EXPECT_EQ(Steps(scrolling.Motion(kTouchpad, again)), (std::vector<std::pair<bool, int>>{{true, 60}}));
  // Valuator 3 of the mouse is another axis, with its own baseline and increment.
  const ValuatorValue mouseDown = {3, 41};
  EXPECT_EQ(Steps(scrolling.Motion(kMouse, {&mouseDown, 1})), (std::vector<std::pair<bool, int>>{{true, -120}}));
  // A motion of the pointer alone is no step.
  const ValuatorValue moved[] = {{0, 10}, {1, 20}};
  EXPECT_TRUE(scrolling.Motion(kMouse, moved).empty());
  // A device never described gives nothing (its baseline is unknown).
  const ValuatorValue stranger = {3, 99};
  EXPECT_FALSE(scrolling.Knows(42));
  EXPECT_TRUE(scrolling.Motion(42, {&stranger, 1}).empty());
}

TEST(X11ScrollValuators, DescribingADeviceAgainResetsItsBaseline) {
  ScrollValuators scrolling;
  const ScrollAxis axis = {2, true, 1, 0};
  scrolling.SetDevice(kMouse, {&axis, 1});
  const ValuatorValue first = {2, 1};
  EXPECT_EQ(Steps(scrolling.Motion(kMouse, {&first, 1})), (std::vector<std::pair<bool, int>>{{true, -120}}));
  // Meanwhile the wheel turned 10 notches over another window; on entering ours again the
  // device is described with its value now, and only the next motion counts.
  const ScrollAxis entered = {2, true, 1, 11};
  scrolling.SetDevice(kMouse, {&entered, 1});
  const ValuatorValue next = {2, 10.5};
  EXPECT_EQ(Steps(scrolling.Motion(kMouse, {&next, 1})), (std::vector<std::pair<bool, int>>{{true, 60}}));
  // A device that changed to have no scroll valuators gives no steps.
  scrolling.SetDevice(kMouse, {});
  const ValuatorValue after = {2, 20};
  EXPECT_TRUE(scrolling.Motion(kMouse, {&after, 1}).empty());
}

TEST(X11ScrollValuators, OnlyEmulatedWheelButtonsAreDropped) {
  struct Case {
    int button;
    int flags;
    bool dropped;
  };
  const Case cases[] = {
      {4, XIPointerEmulated, true},  {5, XIPointerEmulated, true}, {6, XIPointerEmulated, true},
      {7, XIPointerEmulated, true},  {4, 0, false},                {5, 0, false},  // XTest's, a plain wheel's
      {6, 0, false},                 {7, 0, false},                {1, XIPointerEmulated, false},  // from a touch
      {8, XIPointerEmulated, false}, {3, 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ui::platform::x11::IsEmulatedWheelButton(c.button, c.flags), c.dropped) << "button " << c.button << " flags " << c.flags;
}

}  // namespace
