// The program's picture control on its real window: wheel steps set the title and raise the
// wheel events; a handler can keep a step from the default handling.
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ProgramHarness.h"

namespace {

// Handlers compare these with the form's Caption while a step is being handled, and the tests
// compare them with the window's Title after the run, so both the property and what reached the
// window are checked.
const std::string kUp = "上滚轮";
const std::string kDown = "下滚轮";

// One row: the message and signed delta to send, then the title and event counts expected once it
// is handled. A vertical row expects exactly one of ups and downs to be 1; a horizontal row
// expects both 0 and the title still "Form1".
struct WheelCase {
  int16_t delta;
  uint32_t msg;
  std::string title;
  int ups;
  int downs;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// WheelCase. Without it a failing parameter prints as raw bytes.
void PrintTo(const WheelCase& c, std::ostream* out) {
  *out << (c.msg == ui::WM_MOUSEWHEEL ? "wheel " : "horizontal wheel ") << c.delta;
}

// Test names must be unique and made of letters and digits, so the sign becomes a word: -120 gives
// "VerticalMinus120", 0 gives "VerticalPlus0". The negation is done in int because 32768, from the
// -32768 row, does not fit in int16_t.
std::string CaseName(const ::testing::TestParamInfo<WheelCase>& info) {
  const WheelCase& c = info.param;
  return std::string(c.msg == ui::WM_MOUSEWHEEL ? "Vertical" : "Horizontal") + (c.delta < 0 ? "Minus" : "Plus") +
         std::to_string(c.delta < 0 ? -int(c.delta) : int(c.delta));
}

class WheelImageTest : public ::testing::TestWithParam<WheelCase> {};

TEST_P(WheelImageTest, OneMessageIsOneStepInItsDirection) {
  const WheelCase& c = GetParam();
  harness::HeadlessProgram program;
  int ups = 0, downs = 0, generals = 0;
  Form1->img1->SetOnMouseWheelUp([&](ui::TObject* sender, ui::TShiftState, ui::TPoint, bool&) {
    EXPECT_EQ(sender, Form1->img1);
    EXPECT_EQ(Form1->Caption(), kUp);  // the title is set before the event is raised
    ++ups;
  });
  Form1->img1->SetOnMouseWheelDown([&](ui::TObject*, ui::TShiftState, ui::TPoint, bool&) {
    EXPECT_EQ(Form1->Caption(), kDown);
    ++downs;
  });
  // The control's general wheel event must stay silent in every row, even though the up and down
  // handlers leave the step unhandled.
  Form1->img1->SetOnMouseWheel([&](ui::TObject*, ui::TShiftState, int32_t, ui::TPoint, bool&) { ++generals; });

  // The step is only queued here; Run delivers it, so the counts and the title mean nothing before
  // Run returns.
  program.Display().Wheel(c.delta, {100, 100}, c.msg);
  program.Run();

  EXPECT_EQ(program.MainWindow().Title(), c.title);
  EXPECT_EQ(ups, c.ups);
  EXPECT_EQ(downs, c.downs);
  EXPECT_EQ(generals, 0);
}

// The sign alone picks the direction and the size is ignored: 240 is one step up, not two, and 15
// is a whole step although it is an eighth of a notch. Zero counts as up. Horizontal messages
// raise neither event.
INSTANTIATE_TEST_SUITE_P(Deltas, WheelImageTest,
                         ::testing::Values(WheelCase{120, ui::WM_MOUSEWHEEL, kUp, 1, 0},
                                           WheelCase{-120, ui::WM_MOUSEWHEEL, kDown, 0, 1},
                                           WheelCase{240, ui::WM_MOUSEWHEEL, kUp, 1, 0},
                                           WheelCase{0, ui::WM_MOUSEWHEEL, kUp, 1, 0},
                                           WheelCase{15, ui::WM_MOUSEWHEEL, kUp, 1, 0},
                                           WheelCase{-15, ui::WM_MOUSEWHEEL, kDown, 0, 1},
                                           WheelCase{-32768, ui::WM_MOUSEWHEEL, kDown, 0, 1},
                                           WheelCase{120, ui::WM_MOUSEHWHEEL, "Form1", 0, 0},
                                           WheelCase{-120, ui::WM_MOUSEHWHEEL, "Form1", 0, 0}),
                         CaseName);

// The default handling of a wheel message offers it to the form's own wheel events: that is how
// the tests see whether a step reached the inherited message procedure.
struct Observed {
  int inherited = 0;
};

// Both directions get the same handler, so the sign of delta decides which event runs it. The
// form's handler counts into a local of this function, so every step must be handled before the
// return; the Run call sees to that.
Observed WheelWithHandler(harness::HeadlessProgram& program, bool setHandled, int16_t delta) {
  Observed seen;
  Form1->OnMouseWheel = [&seen](ui::TObject*, ui::TShiftState, int32_t, ui::TPoint, bool&) { ++seen.inherited; };
  const auto handler = [setHandled](ui::TObject*, ui::TShiftState, ui::TPoint, bool& handled) {
    // The flag arrives false, so a handler that never touches it lets the step go on.
    EXPECT_FALSE(handled);
    handled = setHandled;
  };
  Form1->img1->SetOnMouseWheelUp(handler);
  Form1->img1->SetOnMouseWheelDown(handler);
  program.Display().Wheel(delta, {10, 10});
  program.Run();
  return seen;
}

TEST(WheelImage, HandledStepsSkipTheInheritedProcedureAndOthersReachIt) {
  for (int16_t delta : {int16_t(120), int16_t(-120)}) {
    // The harness puts its form in Form1 on construction, and the helper binds handlers through
    // Form1. Each outcome therefore gets a new program, built just before the helper is called.
    harness::HeadlessProgram handled;
    EXPECT_EQ(WheelWithHandler(handled, true, delta).inherited, 0);
    // The title changes even for a step the handler claims: handled stops only the inherited
    // procedure.
    EXPECT_EQ(handled.MainWindow().Title(), delta > 0 ? kUp : kDown);

    harness::HeadlessProgram passed;
    EXPECT_EQ(WheelWithHandler(passed, false, delta).inherited, 1);
  }
  harness::HeadlessProgram unbound;
  int inherited = 0;
  // With nothing bound to the control, the step still sets the title and then reaches the form
  // with its delta unchanged.
  Form1->OnMouseWheel = [&](ui::TObject*, ui::TShiftState, int32_t delta, ui::TPoint, bool&) {
    EXPECT_EQ(delta, -120);
    ++inherited;
  };
  unbound.Display().Wheel(-120, {10, 10});
  unbound.Run();
  EXPECT_EQ(inherited, 1);
  EXPECT_EQ(unbound.MainWindow().Title(), kDown);
}

TEST(WheelImage, RepeatedStepsKeepTheTitleWithoutReassigningIt) {
  harness::HeadlessProgram program;
  program.Run();
  // Counted after a first Run, so that title changes made during startup are not taken for changes
  // made by the steps.
  const int changesAtStart = program.MainWindow().TitleChanges();
  for (int i = 0; i < 3; ++i) program.Display().Wheel(120, {5, 5});
  program.Run();
  EXPECT_EQ(program.MainWindow().Title(), kUp);
  // Three steps up add one change: the first turns "Form1" into the up title, and the other two
  // find it already there.
  EXPECT_EQ(program.MainWindow().TitleChanges(), changesAtStart + 1);
}

TEST(WheelImage, OtherMessagesGoToTheInheritedProcedureAndLeaveTheTitle) {
  harness::HeadlessProgram program;
  program.Run();
  int events = 0;
  Form1->img1->SetOnMouseWheelUp([&](ui::TObject*, ui::TShiftState, ui::TPoint, bool&) { ++events; });
  auto& window = program.MainWindow();
  // Mouse messages carry the position packed in LParam, so one value serves the move, the press
  // and the release.
  const int32_t at = ui::PointToLParam({20, 30});
  program.Display().Post(window, {ui::WM_MOUSEMOVE, 0, at, 0});
  program.Display().Post(window, {ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, at, 0});
  program.Run();
  // The inherited procedure took the button press: the control holds the mouse capture.
  EXPECT_EQ(Form1->CaptureControl(), Form1->img1);
  // The release waits for a second Run because the capture can only be observed between press and
  // release. The invalidation adds a repaint to the messages that must leave the title alone.
  program.Display().Post(window, {ui::WM_LBUTTONUP, 0, at, 0});
  window.Invalidate(window.ClientRect());
  program.Run();
  EXPECT_EQ(Form1->CaptureControl(), nullptr);
  EXPECT_EQ(window.Title(), "Form1");
  EXPECT_EQ(events, 0);
}

TEST(WheelImage, HandlersGetThePositionRelativeToTheControl) {
  harness::HeadlessProgram program;
  // Alignment is switched off first, since an aligned control takes its bounds from its parent's
  // layout and would not keep the ones set next.
  Form1->img1->SetAlign(ui::TAlign::alNone);
  // The control covers x 100 to 399 and y 50 to 249, the far edges being exclusive. The last pixel
  // inside thus reads 399 - 100 = 299 and 249 - 50 = 199, and x 99 misses by one.
  Form1->img1->SetBounds(100, 50, 300, 200);
  std::vector<ui::TPoint> positions;
  Form1->img1->SetOnMouseWheelUp([&](ui::TObject*, ui::TShiftState, ui::TPoint at, bool&) { positions.push_back(at); });
  program.Display().Wheel(120, {100, 50});   // the control's top-left corner
  program.Display().Wheel(120, {399, 249});  // its bottom-right pixel
  program.Display().Wheel(120, {99, 50});    // just outside: stays with the window
  program.Run();
  ASSERT_EQ(positions.size(), 2u);
  EXPECT_EQ(positions[0], (ui::TPoint{0, 0}));
  EXPECT_EQ(positions[1], (ui::TPoint{299, 199}));
}

TEST(WheelImage, AStepOutsideEveryControlLeavesTheTitle) {
  harness::HeadlessProgram program;
  // Hiding the control takes it out of hit testing, so the point (10, 10), which reaches it in the
  // other tests, now belongs to the window alone.
  Form1->img1->SetVisible(false);
  program.Display().Wheel(120, {10, 10});
  program.Run();
  EXPECT_EQ(program.MainWindow().Title(), "Form1");
}

TEST(WheelImage, AFailingHandlerIsReportedAndTheLoopGoesOn) {
  harness::HeadlessProgram program;
  int inherited = 0;
  Form1->OnMouseWheel = [&](ui::TObject*, ui::TShiftState, int32_t, ui::TPoint, bool&) { ++inherited; };
  Form1->img1->SetOnMouseWheelUp([](ui::TObject*, ui::TShiftState, ui::TPoint, bool&) {
    throw ui::EInvalidOperation("the handler failed");
  });
  // Both steps are queued before Run, so the second is handled only if the loop survives the first
  // one's exception. That exception leaves the control before the inherited procedure is called,
  // which is why the form counts one step, not two.
  program.Display().Wheel(120, {10, 10});
  program.Display().Wheel(-120, {10, 10});  // handled after the error box
  program.Run();
  ASSERT_EQ(program.Display().MessageBoxes().size(), 1u);
  EXPECT_EQ(program.Display().MessageBoxes()[0].second, "the handler failed");
  EXPECT_EQ(inherited, 1);  // only the second step reached the inherited procedure
  EXPECT_EQ(program.MainWindow().Title(), kDown);
}

}  // namespace
