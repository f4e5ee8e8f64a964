// The Windows backend's own logic that needs no window (and that Wine cannot show: it never
// sends WM_DPICHANGED): native messages to the layer's, the launcher's show command, UTF-8 and
// UTF-16 at the boundary, and the geometry of a DPI change at normal and maximised state.
#include <gtest/gtest.h>

#include <string>

#include "ui/platform/win32/WindowsApi.h"
#include "ui/platform/win32/DpiChange.h"
#include "ui/platform/win32/MessagePassThrough.h"
#include "ui/platform/win32/StartupShow.h"
#include "ui/platform/win32/Text.h"

namespace {

using ui::TRect;
using ui::platform::FrameExtents;
using ui::platform::ShowCommand;
namespace win32 = ui::platform::win32;

// Each row goes through ToLayerMessage once. A message the layer has no use for must come back as
// an empty optional, not as a message with blank fields.
TEST(Win32Messages, TheLayersMessagesPassThroughWithTheirParameters) {
  struct Case {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    bool passed;
    // Expected in 32 bits, while LPARAM has 64 in a 64-bit build: ENDSESSION_LOGOFF, 0x80000000,
    // is positive there and turns negative here.
    int32_t lParamPassed;
  };
  // The low word holds the keys and the high word the signed delta: -120 becomes 0xFF88, so the
  // whole value is 0xFF880004.
  const WPARAM wheelDown = MAKEWPARAM(MK_SHIFT, static_cast<WORD>(-WHEEL_DELTA));
  // -5 is packed as 0xFFFB. Code that read it back unsigned would place the pointer at x = 65531.
  const LPARAM screenPoint = MAKELPARAM(static_cast<WORD>(-5), 300);  // left of the primary monitor
  for (const Case& c : {Case{WM_MOUSEWHEEL, wheelDown, screenPoint, true, static_cast<int32_t>(screenPoint)},
                        Case{WM_MOUSEHWHEEL, MAKEWPARAM(0, WHEEL_DELTA), screenPoint, true, static_cast<int32_t>(screenPoint)},
                        Case{WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 20), true, MAKELPARAM(10, 20)},
                        Case{WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(1185, 734), true, MAKELPARAM(1185, 734)},
                        Case{WM_PAINT, 0, 0, true, 0}, Case{WM_CLOSE, 0, 0, true, 0},
                        Case{WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, true, static_cast<int32_t>(ENDSESSION_LOGOFF)},
                        Case{WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, true, static_cast<int32_t>(ENDSESSION_LOGOFF)},
                        Case{WM_DPICHANGED, MAKEWPARAM(120, 120), 0x12345678, true, 0},  // the rectangle stays behind
                        Case{WM_KEYDOWN, VK_F4, 0, false, 0}, Case{WM_ERASEBKGND, 0, 0, false, 0},
                        Case{WM_NCHITTEST, 0, 0, false, 0}, Case{WM_SETCURSOR, 0, 0, false, 0}}) {
    // For WM_DPICHANGED, lParam is natively a pointer to a RECT. The row's number points to no
    // such rectangle, so the conversion must drop it without reading through it.
    const auto message = win32::ToLayerMessage(c.msg, c.wParam, c.lParam);
    ASSERT_EQ(message.has_value(), c.passed) << "message 0x" << std::hex << c.msg;
    if (!message) continue;
    EXPECT_EQ(message->Msg, c.msg);
    EXPECT_EQ(message->WParam, static_cast<uint32_t>(c.wParam));
    EXPECT_EQ(message->LParam, c.lParamPassed);
  }
  // The wheel's delta and position read back as the control reads them.
  const auto wheel = win32::ToLayerMessage(WM_MOUSEWHEEL, wheelDown, screenPoint);
  ASSERT_TRUE(wheel.has_value());
  // The high word alone is 65416; only the cast to 16 signed bits gives -120 again.
  EXPECT_EQ(static_cast<int16_t>(ui::HiWord(wheel->WParam)), -WHEEL_DELTA);
  EXPECT_EQ(ui::LParamToPoint(wheel->LParam), (ui::TPoint{-5, 300}));
}

// The show value counts only when STARTF_USESHOWWINDOW is set, hence the last row: a maximise
// request without the flag gives Normal.
TEST(Win32StartupShow, OnlyMaximisedAndMinimisedWithoutActivationChangeTheFirstShow) {
  struct Case {
    DWORD flags;
    WORD show;
    ShowCommand expected;
  };
  for (const Case& c : {Case{STARTF_USESHOWWINDOW, SW_SHOWMAXIMIZED, ShowCommand::Maximized},
                        Case{STARTF_USESHOWWINDOW, SW_SHOWMINNOACTIVE, ShowCommand::MinimizedNoActivate},
                        Case{STARTF_USESHOWWINDOW, SW_SHOWMINIMIZED, ShowCommand::Normal},
                        Case{STARTF_USESHOWWINDOW, SW_MINIMIZE, ShowCommand::Normal},
                        Case{STARTF_USESHOWWINDOW, SW_SHOWNORMAL, ShowCommand::Normal},
                        Case{STARTF_USESHOWWINDOW, SW_HIDE, ShowCommand::Normal},
                        Case{0, SW_SHOWMAXIMIZED, ShowCommand::Normal}})  // no show command given
    EXPECT_EQ(win32::ShowCommandFromStartupInfo(c.flags, c.show), c.expected) << "SW_ " << c.show << " flags " << c.flags;
  // The way back is not an inverse for every input: SW_SHOWMINIMIZED became Normal above, so it
  // ends as SW_SHOWNORMAL.
  EXPECT_EQ(win32::NativeShowCommand(ShowCommand::Maximized), SW_SHOWMAXIMIZED);
  EXPECT_EQ(win32::NativeShowCommand(ShowCommand::MinimizedNoActivate), SW_SHOWMINNOACTIVE);
  EXPECT_EQ(win32::NativeShowCommand(ShowCommand::Normal), SW_SHOWNORMAL);
}

TEST(Win32Text, TitlesCrossTheBoundaryAsUtf16AndBack) {
  const std::string up = "上滚轮";
  const std::wstring wide = win32::Utf8ToWide(up);
  // Nine UTF-8 bytes become three UTF-16 units, so a length taken from one form is wrong for the
  // other.
  EXPECT_EQ(wide, (std::wstring{L'\x4E0A', L'\x6EDA', L'\x8F6E'}));
  EXPECT_EQ(win32::WideToUtf8(wide), up);
  EXPECT_EQ(win32::WideToUtf8(win32::Utf8ToWide("Form1")), "Form1");
  // MultiByteToWideChar itself fails on a length of zero, yet empty text must give an empty
  // string.
  EXPECT_EQ(win32::Utf8ToWide(""), L"");
  // Together the two units are U+1F5BC, four bytes in UTF-8. Converting each half by itself would
  // lose the character.
  const std::wstring outsideBmp{wchar_t(0xD83D), wchar_t(0xDDBC)};  // a surrogate pair
  EXPECT_EQ(win32::Utf8ToWide(win32::WideToUtf8(outsideBmp)), outsideBmp);
}

// Frames as Windows 10 gives WS_OVERLAPPEDWINDOW at 96, 120 and 144 DPI.
constexpr FrameExtents kFrame96{8, 31, 8, 8};
constexpr FrameExtents kFrame120{9, 37, 9, 9};
constexpr FrameExtents kFrame144{11, 45, 11, 11};

TEST(Win32DpiChange, ANormalWindowTakesTheSuggestedRectangle) {
  // A client area of 1185 x 734 plus kFrame120's 9 + 9 across and 37 + 9 down: 1203 x 780 outside.
  const TRect suggested = ui::Bounds(2100, 180, 1185 + 18, 734 + 46);
  const auto plan = win32::PlanDpiChange({96, 120, suggested, false, ui::Bounds(300, 200, 964, 626), kFrame96, kFrame120});
  EXPECT_EQ(plan.Window, suggested);
  EXPECT_FALSE(plan.Restored.has_value());  // Windows restores what the window now has
}

// Only the client area scales; the frame is swapped for the new DPI's. Scaling the outer width of
// 964 by 120/96 gives 1205, which leaves 1187 inside kFrame120 instead of 1185.
TEST(Win32DpiChange, AMaximisedWindowKeepsItsRectangleAndScalesItsRestoredSize) {
  struct Case {
    int oldDpi, newDpi;
    FrameExtents oldFrame, newFrame;
    int clientWidth, clientHeight;   // restored, at the old DPI
    int scaledWidth, scaledHeight;   // restored, at the new DPI
  };
  // Sizes round to the nearest pixel: 587 * 1.25 = 733.75 gives 734, and 734 * 0.8 = 587.2 gives
  // 587 again. Cutting off the fraction would give 733, then 586, shrinking the window on each
  // round trip. The last row keeps one frame for both DPIs, so only the client area may grow.
  for (const Case& c : {Case{96, 120, kFrame96, kFrame120, 948, 587, 1185, 734},
                        Case{120, 96, kFrame120, kFrame96, 1185, 734, 948, 587},   // and back
                        Case{96, 144, kFrame96, kFrame144, 948, 587, 1422, 881},
                        Case{144, 96, kFrame144, kFrame96, 1422, 881, 948, 587},
                        Case{96, 192, kFrame96, kFrame96, 948, 587, 1896, 1174}}) {
    const TRect maximised{1920, 0, 1920 + 2560, 1400};
    // An outer rectangle, as the plan takes it: 964 x 626 in the first row.
    const TRect restored = ui::Bounds(2200, 150, c.clientWidth + c.oldFrame.Left + c.oldFrame.Right,
                                      c.clientHeight + c.oldFrame.Top + c.oldFrame.Bottom);
    const auto plan = win32::PlanDpiChange({c.oldDpi, c.newDpi, maximised, true, restored, c.oldFrame, c.newFrame});
    EXPECT_EQ(plan.Window, maximised) << c.oldDpi << " to " << c.newDpi;
    ASSERT_TRUE(plan.Restored.has_value());
    // The restored position is not scaled, only the size.
    EXPECT_EQ(plan.Restored->Left, 2200);
    EXPECT_EQ(plan.Restored->Top, 150);
    // Taking the new frame off leaves the client width: 1203 - 9 - 9 = 1185 in the first row.
    EXPECT_EQ(plan.Restored->Width() - c.newFrame.Left - c.newFrame.Right, c.scaledWidth) << c.oldDpi << " to " << c.newDpi;
    EXPECT_EQ(plan.Restored->Height() - c.newFrame.Top - c.newFrame.Bottom, c.scaledHeight) << c.oldDpi << " to " << c.newDpi;
  }
}

}  // namespace
