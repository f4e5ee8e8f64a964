// The X11 backend's translations that need no server: wheel and button presses into mouse
// messages, and the Xft.dpi resource into a DPI.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <string>

#include "ui/platform/x11/EventMessages.h"
#include "ui/platform/x11/Monitors.h"

namespace {

// A core button event as the server sends it, as the window's handling reads it.
ui::platform::x11::PointerEvent Press(int type, unsigned button, unsigned state = 0) {
  // Value-initialised, so fields not set below are zero. The window position (10, 20) and the root
  // position (1010, 720) differ in both coordinates, so a test can tell which one a message
  // carries.
  XButtonEvent event{};
  event.type = type;
  event.button = button;
  event.state = state;
  event.x = 10;
  event.y = 20;
  event.x_root = 1010;
  event.y_root = 720;
  return ui::platform::x11::PointerEventOf(event);
}

TEST(X11Translation, WheelButtonsBecomeOneWheelMessageEach) {
  struct Case {
    int type;
    unsigned button;
    bool message;
    uint32_t msg;
    int16_t delta;
  };
  // A notch arrives as a press and a release; only the press may give a message, or each notch
  // would count twice. The zeros in rows without a message are never compared.
  for (const Case& c : {Case{ButtonPress, 4, true, ui::WM_MOUSEWHEEL, 120}, Case{ButtonPress, 5, true, ui::WM_MOUSEWHEEL, -120},
                        Case{ButtonPress, 6, true, ui::WM_MOUSEHWHEEL, -120}, Case{ButtonPress, 7, true, ui::WM_MOUSEHWHEEL, 120},
                        Case{ButtonRelease, 4, false, 0, 0}, Case{ButtonRelease, 5, false, 0, 0},
                        Case{ButtonPress, 8, false, 0, 0}}) {
    const auto message = ui::platform::x11::ButtonMessage(Press(c.type, c.button));
    ASSERT_EQ(message.has_value(), c.message) << "button " << c.button;
    if (!message) continue;
    EXPECT_EQ(message->Msg, c.msg);
    // The delta travels as 16 unsigned bits: -120 is 0xFF88, or 65416, until the cast restores its
    // sign.
    EXPECT_EQ(static_cast<int16_t>(ui::HiWord(message->WParam)), c.delta);
    EXPECT_EQ(ui::LParamToPoint(message->LParam), (ui::TPoint{1010, 720}));  // the screen position
  }
}

TEST(X11Translation, ButtonsCarryClientPositionAndKeyFlags) {
  const auto down = ui::platform::x11::ButtonMessage(Press(ButtonPress, 1, ShiftMask | ControlMask));
  ASSERT_TRUE(down.has_value());
  EXPECT_EQ(down->Msg, ui::WM_LBUTTONDOWN);
  EXPECT_EQ(ui::LParamToPoint(down->LParam), (ui::TPoint{10, 20}));
  // The mask leaves other key or button flags in the low word out of the comparison.
  EXPECT_EQ(ui::LoWord(down->WParam) & (ui::MK_SHIFT | ui::MK_CONTROL), ui::MK_SHIFT | ui::MK_CONTROL);
  // X reports the state from just before the event, so a release of button 1 still has Button1Mask
  // set.
  const auto up = ui::platform::x11::ButtonMessage(Press(ButtonRelease, 1, Button1Mask));
  ASSERT_TRUE(up.has_value());
  EXPECT_EQ(up->Msg, ui::WM_LBUTTONUP);
}

TEST(X11Translation, XftDpiIsReadFromTheResourceString) {
  struct Case {
    std::string resources;
    int dpi;
  };
  // Fractions round to the nearest whole DPI: 144.4 gives 144, 95.5 gives 96. Zero stands for no
  // usable value, and the last entry needs no newline.
  for (const Case& c : {Case{"", 0}, Case{"Xft.dpi:\t120\n", 120}, Case{"Xcursor.size: 24\nXft.dpi: 144.4\nXft.hinting: 1\n", 144},
                        Case{"Xft.dpi: 95.5\n", 96}, Case{"Xft.dpi: 0\n", 0}, Case{"Xft.dpi: -96\n", 0},
                        Case{"Xft.dpi: big\n", 0}, Case{"Xft.dpix: 120\n", 0}, Case{"Xft.dpi: 192", 192}})
    EXPECT_EQ(ui::platform::x11::ParseXftDpi(c.resources), c.dpi) << c.resources;
}

}  // namespace
