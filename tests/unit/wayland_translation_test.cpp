// The Wayland backend's translations that need no compositor: a frame's scrolling into wheel
// messages, the keyboard's modifiers into a mouse message's key flags, and scales into DPI and
// client sizes.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon.h>

#include <optional>
#include <vector>

#include "ui/platform/wayland/AxisTranslation.h"
#include "ui/platform/wayland/KeyFlags.h"
#include "ui/platform/wayland/Scale.h"

namespace {

using ui::platform::wayland::AxisEvents;

AxisEvents Continuous(double value) { return {true, value, std::nullopt, std::nullopt}; }
AxisEvents Discrete(double value, int32_t discrete) { return {true, value, std::nullopt, discrete}; }
AxisEvents Value120(double value, int32_t value120) { return {true, value, value120, std::nullopt}; }

TEST(WaylandAxis, EachFrameBecomesOneDeltaInWheelUnits) {
  struct Case {
    const char* what;
    bool vertical;
    AxisEvents events;
    std::optional<int16_t> delta;  // positive: up or right
  };
  const Case cases[] = {
      // value120 (pointer version 8) is the delta itself, with Wayland's down-positive turned over.
      {"a notch down", true, Value120(15, 120), -120},
      {"a notch up", true, Value120(-15, -120), 120},
      {"a fine step up", true, Value120(-1.875, -15), 15},
      {"two notches at once", true, Value120(30, 240), -240},
      {"value120 wins over the distance", true, Value120(100, 60), -60},
      // axis_discrete (versions 5 to 7): whole notches.
      {"a discrete notch down", true, Discrete(15, 1), -120},
      {"three discrete notches up", true, Discrete(-45, -3), 360},
      {"discrete wins over the distance", true, Discrete(10, 1), -120},
      // Continuous scrolling: 15 surface units make a notch.
      {"a touchpad stroke down", true, Continuous(15), -120},
      {"a short stroke up", true, Continuous(-1.5), 12},
      {"a stroke too short to round keeps its direction", true, Continuous(0.03), -1},
      {"the same, upward", true, Continuous(-0.03), 1},
      {"a long stroke is clamped to the 16-bit delta", true, Continuous(100000), -32768},
      {"a zero distance is no step", true, Continuous(0), std::nullopt},
      {"axis_stop alone is no step", true, AxisEvents{}, std::nullopt},
      // Horizontal: right is positive on both sides.
      {"a notch right", false, Value120(15, 120), 120},
      {"a discrete notch left", false, Discrete(-15, -1), -120},
      {"a stroke right", false, Continuous(7.5), 60},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ui::platform::wayland::WheelDelta(c.vertical, c.events), c.delta) << c.what;
  }
}

TEST(WaylandAxis, MessagesAreTheWheelMessagesAtTheClientPosition) {
  const auto vertical = ui::platform::wayland::AxisMessage(true, Discrete(15, 1), ui::MK_LBUTTON, {30, 40});
  ASSERT_TRUE(vertical.has_value());
  EXPECT_EQ(vertical->Msg, ui::WM_MOUSEWHEEL);
  EXPECT_EQ(static_cast<int16_t>(ui::HiWord(vertical->WParam)), -120);
  EXPECT_EQ(ui::LoWord(vertical->WParam), ui::MK_LBUTTON);
  EXPECT_EQ(ui::LParamToPoint(vertical->LParam), (ui::TPoint{30, 40}));

  const auto horizontal = ui::platform::wayland::AxisMessage(false, Value120(-1, -8), 0, {1, 2});
  ASSERT_TRUE(horizontal.has_value());
  EXPECT_EQ(horizontal->Msg, ui::WM_MOUSEHWHEEL);
  EXPECT_EQ(static_cast<int16_t>(ui::HiWord(horizontal->WParam)), -8);

  EXPECT_FALSE(ui::platform::wayland::AxisMessage(true, AxisEvents{}, 0, {0, 0}).has_value());
}

TEST(WaylandScale, ScalesGiveTheDpiAndTheClientSize) {
  using namespace ui::platform::wayland;
  struct Case {
    int dpi;
    int clientWidth;
    int clientHeight;
  };
  // Integer scales, then fractional ones in 120ths: 1, 1.25, 1.5, 2 (MulDiv rounds 733.75 up).
  EXPECT_EQ(DpiForScale(1), 96);
  EXPECT_EQ(DpiForScale(2), 192);
  EXPECT_EQ(DpiForScale(0), 96);  // an output that has not said
  EXPECT_EQ(DpiForScale120(120), 96);
  EXPECT_EQ(DpiForScale120(150), 120);
  EXPECT_EQ(DpiForScale120(180), 144);
  EXPECT_EQ(DpiForScale120(240), 192);
  for (const Case& c : {Case{96, 948, 587}, Case{120, 1185, 734}, Case{144, 1422, 881}, Case{192, 1896, 1174}}) {
    EXPECT_EQ(LogicalToClient(948, c.dpi), c.clientWidth) << c.dpi;
    EXPECT_EQ(LogicalToClient(587, c.dpi), c.clientHeight) << c.dpi;
    // Back to the logical size the compositor lays out.
    EXPECT_EQ(ClientToLogical(c.clientWidth, c.dpi), 948) << c.dpi;
    EXPECT_EQ(ClientToLogical(c.clientHeight, c.dpi), 587) << c.dpi;
  }
}

TEST(WaylandScale, PointerPositionsAreTheClientPixelUnderThem) {
  using namespace ui::platform::wayland;
  EXPECT_EQ(PointerToClient(10.5, 96), 10);
  EXPECT_EQ(PointerToClient(10.5, 192), 21);
  EXPECT_EQ(PointerToClient(947.99, 192), 1895);
  EXPECT_EQ(PointerToClient(100.0, 120), 125);
  EXPECT_EQ(PointerToClient(-0.5, 96), -1);  // a grab can report positions left of the surface
}

// The keys are pressed on a state of the compositor's side; the client's state gets only the masks
// wl_keyboard.modifiers carries, as the program's keyboard does.
TEST(WaylandKeys, ShiftAndCtrlBecomeTheMouseMessagesKeyFlags) {
  using ui::platform::wayland::KeyFlags;
  xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  ASSERT_NE(context, nullptr);
  const xkb_rule_names us = {"evdev", "pc105", "us", "", ""};
  xkb_keymap* keymap = xkb_keymap_new_from_names(context, &us, XKB_KEYMAP_COMPILE_NO_FLAGS);
  ASSERT_NE(keymap, nullptr) << "the us keymap of xkeyboard-config";
  struct Case {
    const char* what;
    std::vector<uint32_t> held;    // evdev codes, pressed in order and kept down
    std::vector<uint32_t> tapped;  // pressed and released before
    uint16_t flags;
  };
  const Case cases[] = {
      {"no key", {}, {}, 0},
      {"left Shift", {KEY_LEFTSHIFT}, {}, ui::MK_SHIFT},
      {"right Shift", {KEY_RIGHTSHIFT}, {}, ui::MK_SHIFT},
      {"left Ctrl", {KEY_LEFTCTRL}, {}, ui::MK_CONTROL},
      {"right Ctrl", {KEY_RIGHTCTRL}, {}, ui::MK_CONTROL},
      {"Shift and Ctrl", {KEY_LEFTSHIFT, KEY_RIGHTCTRL}, {}, ui::MK_SHIFT | ui::MK_CONTROL},
      {"Alt is neither", {KEY_LEFTALT}, {}, 0},
      {"Caps Lock is no Shift", {}, {KEY_CAPSLOCK}, 0},
      {"Shift with Caps Lock on", {KEY_LEFTSHIFT}, {KEY_CAPSLOCK}, ui::MK_SHIFT},
      {"a letter is neither", {KEY_A}, {}, 0},
  };
  constexpr uint32_t kEvdevToXkb = 8;
  for (const Case& c : cases) {
    xkb_state* compositor = xkb_state_new(keymap);
    xkb_state* client = xkb_state_new(keymap);
    for (uint32_t key : c.tapped) {
      xkb_state_update_key(compositor, key + kEvdevToXkb, XKB_KEY_DOWN);
      xkb_state_update_key(compositor, key + kEvdevToXkb, XKB_KEY_UP);
    }
    for (uint32_t key : c.held) xkb_state_update_key(compositor, key + kEvdevToXkb, XKB_KEY_DOWN);
    xkb_state_update_mask(client, xkb_state_serialize_mods(compositor, XKB_STATE_MODS_DEPRESSED),
                          xkb_state_serialize_mods(compositor, XKB_STATE_MODS_LATCHED),
                          xkb_state_serialize_mods(compositor, XKB_STATE_MODS_LOCKED), 0, 0,
                          xkb_state_serialize_layout(compositor, XKB_STATE_LAYOUT_EFFECTIVE));
    EXPECT_EQ(KeyFlags(client), c.flags) << c.what;
    xkb_state_unref(client);
    xkb_state_unref(compositor);
  }
  xkb_keymap_unref(keymap);
  xkb_context_unref(context);
}

}  // namespace
