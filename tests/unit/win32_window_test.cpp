// The Windows backend's window with the program's real main window on it, under Wine: a
// WM_DPICHANGED with a suggested rectangle, as Windows sends when the window moves to a monitor
// of another scale (Wine itself never sends one), at normal and at maximised state, and back, and
// one that reports the DPI the window already has; and errors thrown by handlers inside the window
// procedure.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/Unit1.h"
#include "ui/classes/Exception.h"
#include "ui/forms/Application.h"
#include "ui/platform/win32/WindowsApi.h"
#include "ui/platform/win32/Text.h"
#include "ui/platform/win32/Win32Window.h"

namespace {

using ui::platform::win32::Win32Window;

// Suggested outer rectangles: at 120 DPI at (1300, 90), at 96 at (200, 100), each 8 px wider than
// the client area of 1185 (120 DPI) or 948 (96 DPI), and as tall as Wine 8 frames a client area
// of 734 or 587 px (see kFrames).
constexpr RECT kOuterAt120{1300, 90, 2493, 946};
constexpr RECT kOuterAt96{200, 100, 1156, 714};

// Sizes under each frame Wine gives WS_OVERLAPPEDWINDOW, worked out by hand. The frame is 4 px on
// the left, right and bottom at both DPIs; on top it is the caption and 4 px. Each release's own
// caption height, as the system reports it at 96 DPI, tells its frame.
struct FrameSizes {
  int caption;                             // SM_CYCAPTION at 96 DPI
  std::array<LONG, 2> clientInOuterAt96;   // what kOuterAt96 leaves inside
  std::array<LONG, 2> restoredOuterAt96;   // the client area of 948 x 587 as an outer size
  std::array<LONG, 2> restoredOuterAt120;  // the same at 120 DPI, 1185 x 734
};
constexpr std::array<FrameSizes, 2> kFrames{{
    // Wine 8: 19 + 4 on top at 96 DPI, 24 + 4 at 120. 714 - 100 - 23 - 4 = 587; 587 + 27; 734 + 32.
    {19, {948, 587}, {956, 614}, {1193, 766}},
    // Wine 10, a taller caption: 26 + 4 at 96 DPI, 32 + 4 at 120. 614 - 30 - 4 = 580; 587 + 34;
    // 734 + 40.
    {26, {948, 580}, {956, 621}, {1193, 774}},
}};

// The row of kFrames for the caption this system gives; fails the test when there is none.
const FrameSizes* FrameOfThisSystem() {
  const int caption = GetSystemMetrics(SM_CYCAPTION);
  for (const FrameSizes& frame : kFrames)
    if (frame.caption == caption) return &frame;
  ADD_FAILURE() << "no sizes worked out for a caption of " << caption << " px";
  return nullptr;
}

class Win32MainWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Application = &app_;
    app_.Initialize();
    app_.SetMainFormOnTaskBar(true);
    app_.CreateForm(Form1);
    hwnd_ = static_cast<Win32Window&>(Form1->PlatformWindow()).Handle();
    ASSERT_EQ(Form1->CurrentDpi(), 96) << "the prefix is at 96 DPI";
    Form1->Show();
  }
  void TearDown() override {
    Form1 = nullptr;
    ui::Application = nullptr;
  }

  void ChangeDpi(int dpi, RECT suggested) {
    SendMessageW(hwnd_, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
  }

  // The form and img1 follow the client area Windows gives the window.
  void ExpectFormFollowsClient(int fontHeight) {
    RECT client{};
    GetClientRect(hwnd_, &client);
    EXPECT_EQ(Form1->ClientWidth(), client.right);
    EXPECT_EQ(Form1->ClientHeight(), client.bottom);
    EXPECT_EQ(Form1->img1->BoundsRect(), (ui::TRect{0, 0, client.right, client.bottom})) << "img1 covers the client area";
    EXPECT_EQ(Form1->Font().Height, fontHeight);
  }

  // A wheel step over the picture, as Windows packs it: the delta and the screen position.
  void Wheel(int delta, bool send) {
    POINT inside{10, 10};
    ClientToScreen(hwnd_, &inside);
    const WPARAM wParam = MAKEWPARAM(0, static_cast<WORD>(delta));
    const LPARAM lParam = MAKELPARAM(static_cast<WORD>(inside.x), static_cast<WORD>(inside.y));
    if (send)
      SendMessageW(hwnd_, WM_MOUSEWHEEL, wParam, lParam);
    else
      PostMessageW(hwnd_, WM_MOUSEWHEEL, wParam, lParam);
  }

  // The loop's steps, taken as TApplication::Run takes them, until the loop ends: each error that
  // comes out of a step is noted as "ClassName: text, at title" (the title shows which steps were
  // handled by then) and the loop goes on. Bounded, so that an error that came out of every step
  // would end the test instead of hanging it.
  std::vector<std::string> RunLoopToItsEnd() {
    std::vector<std::string> errors;
    for (int step = 0; step < 1000; ++step) {
      try {
        if (!app_.WindowSystem().WaitAndDispatch()) return errors;
      } catch (const ui::Exception& error) {
        errors.push_back(std::string(error.ClassName()) + ": " + error.what() + ", at " + Title());
      }
    }
    ADD_FAILURE() << "the loop did not end";
    return errors;
  }

  std::string Title() {
    wchar_t text[64] = {};
    const int length = GetWindowTextW(hwnd_, text, 64);
    return ui::platform::win32::WideToUtf8(std::wstring(text, static_cast<std::size_t>(length)));
  }

  std::array<LONG, 2> ClientSize() {
    RECT client{};
    GetClientRect(hwnd_, &client);
    return {client.right, client.bottom};
  }

  std::array<LONG, 4> WindowRect() {
    RECT window{};
    GetWindowRect(hwnd_, &window);
    return {window.left, window.top, window.right, window.bottom};
  }

  // The outer size the window has when restored.
  std::array<LONG, 2> RestoredOuterSize() {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    GetWindowPlacement(hwnd_, &placement);
    const RECT& r = placement.rcNormalPosition;
    return {r.right - r.left, r.bottom - r.top};
  }

  ui::TApplication app_{ui::platform::OpenNativeWindowSystem};
  HWND hwnd_ = nullptr;
};

TEST_F(Win32MainWindow, TakesTheSuggestedRectangleAndScalesBack) {
  const FrameSizes* frame = FrameOfThisSystem();
  ASSERT_NE(frame, nullptr);
  ChangeDpi(120, kOuterAt120);
  EXPECT_EQ(WindowRect(), (std::array<LONG, 4>{1300, 90, 2493, 946}));
  EXPECT_EQ(Form1->CurrentDpi(), 120);
  // The client area is what Windows leaves inside that rectangle (Wine draws every frame at one
  // DPI, so its height differs from Windows' by the caption's growth).
  ExpectFormFollowsClient(-14);

  ChangeDpi(96, kOuterAt96);
  EXPECT_EQ(WindowRect(), (std::array<LONG, 4>{200, 100, 1156, 714}));
  EXPECT_EQ(Form1->CurrentDpi(), 96);
  EXPECT_EQ(ClientSize(), frame->clientInOuterAt96);
  ExpectFormFollowsClient(-11);
}

TEST_F(Win32MainWindow, AMaximisedWindowHasItsRestoredSizeScaled) {
  const FrameSizes* frame = FrameOfThisSystem();
  ASSERT_NE(frame, nullptr);
  ShowWindow(hwnd_, SW_MAXIMIZE);
  ASSERT_TRUE(IsZoomed(hwnd_));
  RECT maximised{};
  GetWindowRect(hwnd_, &maximised);
  EXPECT_EQ(RestoredOuterSize(), frame->restoredOuterAt96);

  ChangeDpi(120, maximised);
  EXPECT_TRUE(IsZoomed(hwnd_));
  EXPECT_EQ(RestoredOuterSize(), frame->restoredOuterAt120);
  ExpectFormFollowsClient(-14);

  ChangeDpi(96, maximised);
  EXPECT_EQ(RestoredOuterSize(), frame->restoredOuterAt96);
  ShowWindow(hwnd_, SW_RESTORE);
  EXPECT_EQ(ClientSize(), (std::array<LONG, 2>{948, 587}));
  ExpectFormFollowsClient(-11);
}

// Windows may report the DPI the window already has (a move between monitors of one scale): the
// window keeps its rectangle, whatever Windows suggests, and the form its scale.
TEST_F(Win32MainWindow, ADpiChangeToTheSameDpiChangesNothing) {
  const std::array<LONG, 4> before = WindowRect();
  ASSERT_NE(before, (std::array<LONG, 4>{1300, 90, 2493, 946})) << "the suggestion must differ to show it was refused";
  ChangeDpi(96, kOuterAt120);
  EXPECT_EQ(WindowRect(), before);
  EXPECT_EQ(Form1->CurrentDpi(), 96);
  EXPECT_EQ(ClientSize(), (std::array<LONG, 2>{948, 587}));
  ExpectFormFollowsClient(-11);
}

// A handler that throws while the window procedure runs must not unwind through the native
// dispatch that called it: the error comes out of the loop's step that dispatched the message,
// once, with its own class and text, and the loop goes on to the next step and ends at WM_QUIT.
// For a message sent outside the loop (as Windows sends WM_SIZE while start-up sizes the window)
// SendMessageW returns, and the loop's first step raises the error before it handles another.
TEST_F(Win32MainWindow, AnErrorThrownByAHandlerComesOutOfTheLoopOnceAndTheLoopGoesOn) {
  int throws = 0;
  Form1->img1->SetOnMouseWheelUp([&throws](ui::TObject*, ui::TShiftState, ui::TPoint, bool&) {
    ++throws;
    throw ui::EInvalidOperation("the up handler failed");
  });
  for (const bool send : {false, true}) {
    SCOPED_TRACE(send ? "sent outside the loop" : "posted to the loop");
    throws = 0;
    Form1->SetCaption("Form1");
    EXPECT_NO_THROW(Wheel(WHEEL_DELTA, send));
    Wheel(-WHEEL_DELTA, false);  // handled after the error
    PostQuitMessage(0);
    EXPECT_EQ(RunLoopToItsEnd(), (std::vector<std::string>{"EInvalidOperation: the up handler failed, at 上滚轮"}));
    EXPECT_EQ(throws, 1);
    EXPECT_EQ(Title(), "下滚轮");
  }
}

// Two errors before the loop takes its next step (two messages sent outside it, each handler
// throwing, after the program has set the title): the first is the one the loop raises, once the
// second step is handled too (the title says so); the second is dropped.
TEST_F(Win32MainWindow, OfTwoErrorsTheFirstComesOutOfTheLoop) {
  Form1->img1->SetOnMouseWheelUp([](ui::TObject*, ui::TShiftState, ui::TPoint, bool&) {
    throw ui::EInvalidOperation("the first error");
  });
  Form1->img1->SetOnMouseWheelDown([](ui::TObject*, ui::TShiftState, ui::TPoint, bool&) {
    throw ui::EReadError("the second error");
  });
  Form1->SetCaption("Form1");
  Wheel(WHEEL_DELTA, true);
  Wheel(-WHEEL_DELTA, true);
  PostQuitMessage(0);
  EXPECT_EQ(RunLoopToItsEnd(), (std::vector<std::string>{"EInvalidOperation: the first error, at 下滚轮"}));
}

}  // namespace
