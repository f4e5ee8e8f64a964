// The main window as start-up builds it: its stored values, its size for the display's DPI, its
// place on the work area, live DPI changes, the show command, closing, and the start-up steps.
#include <gtest/gtest.h>

#include "ProgramHarness.h"
#include "ui/classes/MulDiv.h"

namespace {

using harness::DisplayConfig;
using harness::HeadlessProgram;

TEST(MulDiv, RoundsHalvesAwayFromZero) {
  struct Case { int32_t a, b, c, expected; };
  // 587 * 120 / 96 is 733.75 and gives 734, while -11 * 144 / 96 is -16.5 and gives -17, away from
  // zero. A zero divisor or a result beyond 32 bits gives -1, which a caller cannot tell from a
  // true -1 such as -1 * 1 / 2.
  for (const Case& c : {Case{948, 120, 96, 1185}, Case{587, 120, 96, 734}, Case{-11, 120, 96, -14},
                        Case{-11, 144, 96, -17}, Case{1, 1, 2, 1}, Case{-1, 1, 2, -1}, Case{3, 1, -2, -2},
                        Case{5, 0, 7, 0}, Case{5, 7, 0, -1}, Case{0x7FFFFFFF, 2, 1, -1}})
    EXPECT_EQ(ui::MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

TEST(MainWindow, HoldsItsStoredValues) {
  // Building the program runs the start-up steps that create Form1, so it has to come before any
  // use of Form1.
  HeadlessProgram program;
  EXPECT_EQ(Form1->Name(), "Form1");
  EXPECT_EQ(Form1->Caption(), "Form1");
  EXPECT_EQ(program.MainWindow().Title(), "Form1");
  EXPECT_EQ(Form1->Color(), ui::clBtnFace);
  EXPECT_EQ(Form1->Font().Name, "Tahoma");
  EXPECT_EQ(Form1->Font().Charset, ui::DEFAULT_CHARSET);
  EXPECT_EQ(Form1->Font().Style, 0);
  EXPECT_EQ(Form1->Position(), ui::TPosition::poScreenCenter);
  EXPECT_EQ(Form1->PixelsPerInch(), 96);
  // Stops the test here if the image was not connected, since the lines below dereference it.
  ASSERT_NE(Form1->img1, nullptr);
  EXPECT_EQ(Form1->img1->Name(), "img1");
  EXPECT_EQ(Form1->img1->Owner(), Form1);
  EXPECT_EQ(Form1->img1->Parent(), Form1);
  EXPECT_EQ(Form1->img1->Align(), ui::TAlign::alClient);
  EXPECT_TRUE(Form1->img1->Stretch());
  EXPECT_EQ(Form1->Controls().size(), 1u);
  EXPECT_FALSE(program.MainWindow().IsShown());  // hidden until Run shows it
  EXPECT_EQ(program.App().MainForm(), Form1);
}

struct DpiCase {
  int dpi;
  int width;
  int height;
  int fontHeight;
};

// GoogleTest finds this by argument type, so it must stay in the same namespace as DpiCase.
// Without it a failure would show the struct as raw bytes.
void PrintTo(const DpiCase& c, std::ostream* out) { *out << c.dpi << " dpi"; }

class MainWindowDpi : public ::testing::TestWithParam<DpiCase> {};

TEST_P(MainWindowDpi, ScalesItsClientAreaAndFontFrom96) {
  const DpiCase& c = GetParam();
  DisplayConfig config;
  config.Dpi = c.dpi;
  // Large enough for the biggest case, 1896 by 1174 at 192 DPI.
  config.Screen = config.WorkArea = {0, 0, 3840, 2160};
  HeadlessProgram program(config);
  EXPECT_EQ(program.MainWindow().ClientRect(), (ui::TRect{0, 0, c.width, c.height}));
  EXPECT_EQ(Form1->Font().Height, c.fontHeight);
  EXPECT_EQ(Form1->CurrentDpi(), c.dpi);
  // The image is aligned to the client area, so its bounds must match the scaled window exactly.
  EXPECT_EQ(Form1->img1->BoundsRect(), (ui::TRect{0, 0, c.width, c.height}));
}

// The sizes are the 96 DPI ones through MulDiv's rounding. At 144 DPI the height is 587 * 144 / 96
// = 880.5, which becomes 881.
INSTANTIATE_TEST_SUITE_P(Dpis, MainWindowDpi,
                         ::testing::Values(DpiCase{96, 948, 587, -11}, DpiCase{120, 1185, 734, -14},
                                           DpiCase{144, 1422, 881, -17}, DpiCase{192, 1896, 1174, -22}),
                         [](const ::testing::TestParamInfo<DpiCase>& param) { return "Dpi" + std::to_string(param.param.dpi); });

TEST(MainWindow, FollowsALiveDpiChangeAndComesBack) {
  HeadlessProgram program;
  program.Run();
  program.Display().ChangeDpi(120);
  program.Run();
  EXPECT_EQ(program.MainWindow().ClientRect(), (ui::TRect{0, 0, 1185, 734}));
  EXPECT_EQ(Form1->img1->BoundsRect(), (ui::TRect{0, 0, 1185, 734}));
  EXPECT_EQ(Form1->Font().Height, -14);
  program.Display().ChangeDpi(120);  // no change: nothing moves
  program.Display().ChangeDpi(96);
  program.Run();
  // Rounding must not leave the window a pixel off. Even from the rounded values the way back is
  // exact: 734 * 96 / 120 is 587.2, giving 587, and -14 * 96 / 120 is -11.2, giving -11.
  EXPECT_EQ(program.MainWindow().ClientRect(), (ui::TRect{0, 0, 948, 587}));
  EXPECT_EQ(Form1->img1->BoundsRect(), (ui::TRect{0, 0, 948, 587}));
  EXPECT_EQ(Form1->Font().Height, -11);
}

struct CentreCase {
  const char* name;
  ui::TRect workArea;
  ui::platform::FrameExtents frame;
  ui::TPoint expectedFrameTopLeft;
};

void PrintTo(const CentreCase& c, std::ostream* out) { *out << c.name; }

class MainWindowCentre : public ::testing::TestWithParam<CentreCase> {};

TEST_P(MainWindowCentre, CentresItsFrameOnTheWorkAreaAtTheFirstShow) {
  const CentreCase& c = GetParam();
  DisplayConfig config;
  config.WorkArea = c.workArea;
  config.Frame = c.frame;
  // A starting place that no case expects, so a window that was never moved fails.
  config.NewWindowAt = {7, 9};
  HeadlessProgram program(config);
  program.Run();
  const ui::TRect frame = program.MainWindow().FrameBounds();
  EXPECT_EQ((ui::TPoint{frame.Left, frame.Top}), c.expectedFrameTopLeft);
  EXPECT_EQ(program.MainWindow().ClientRect(), (ui::TRect{0, 0, 948, 587}));  // never shrunk
}

// The frame counts towards the centring. In the second case it adds 8 and 34, making 956 by 621 in
// an area of 1920 by 1040 that starts at 40: Left is (1920 - 956) / 2 = 482 and Top is 40 + 419 /
// 2 = 249, with the half dropped. Where the window is larger than the area, the result stops at
// the area's top left corner, so the title stays in reach.
INSTANTIATE_TEST_SUITE_P(
    WorkAreas, MainWindowCentre,
    ::testing::Values(
        CentreCase{"whole screen", {0, 0, 1920, 1080}, {}, {486, 246}},
        CentreCase{"below a panel, with a frame", {0, 40, 1920, 1080}, {4, 30, 4, 4}, {482, 249}},
        CentreCase{"second monitor", {1920, 0, 3200, 1024}, {}, {2086, 218}},
        CentreCase{"narrower than the window", {100, 0, 900, 1080}, {}, {100, 246}},
        CentreCase{"smaller both ways", {10, 20, 800, 500}, {2, 20, 2, 2}, {10, 20}}),
    [](const ::testing::TestParamInfo<CentreCase>& param) {
      std::string name = param.param.name;
      // GoogleTest allows only letters, digits and underscores in these names, so "second monitor"
      // becomes "second_monitor".
      for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST(MainWindow, CentresOnlyOnce) {
  HeadlessProgram program;
  program.Run();
  // Stands for a user moving the window after the first show; the next Run must leave it there.
  program.MainWindow().MoveFrameTo(5, 5);
  program.Run();
  EXPECT_EQ(program.MainWindow().FrameBounds().Left, 5);
}

TEST(MainWindow, OpensAsTheShowCommandSays) {
  for (auto command : {ui::platform::ShowCommand::Normal, ui::platform::ShowCommand::Maximized,
                       ui::platform::ShowCommand::MinimizedNoActivate}) {
    DisplayConfig config;
    config.Show = command;
    HeadlessProgram program(config);
    program.Run();
    EXPECT_TRUE(program.MainWindow().IsShown());
    EXPECT_EQ(program.MainWindow().ShownWith(), command);
  }
}

TEST(MainWindow, CloseAndEndOfSessionEndTheLoop) {
  // The 1 in WM_ENDSESSION says the session really is ending; 0 would mean that the shutdown was
  // called off.
  for (ui::TMessage ending : {ui::TMessage{ui::WM_CLOSE, 0, 0, 0}, ui::TMessage{ui::WM_ENDSESSION, 1, 0, 0}}) {
    HeadlessProgram program;
    program.Display().Post(program.MainWindow(), ending);
    program.Display().Wheel(120, {10, 10});  // never handled: the loop has ended
    program.Run();
    EXPECT_TRUE(program.App().Terminated());
    EXPECT_EQ(program.MainWindow().Title(), "Form1");
  }
  HeadlessProgram program;
  // This message only asks whether the session may end, so the program agrees but keeps running.
  // Result starts at 0, so the 1 must come from the handler, and dispatching directly lets the
  // test read it back.
  ui::TMessage query{ui::WM_QUERYENDSESSION, 0, 0, 0};
  program.MainWindow().Sink().Dispatch(query);
  EXPECT_EQ(query.Result, 1);
  EXPECT_FALSE(program.App().Terminated());
}

TEST(MainWindow, IsPaintedWithItsBackgroundUnderThePicture) {
  HeadlessProgram program;
  // While aligned to the client area the image would cover the whole window and leave no
  // background to look at. The alignment goes first so that the bounds set next hold.
  Form1->img1->SetAlign(ui::TAlign::alNone);
  Form1->img1->SetBounds(0, 0, 100, 100);
  program.Run();
  auto& window = program.MainWindow();
  EXPECT_GE(window.PaintCount(), 1);
  EXPECT_EQ(window.LastPresented(), window.ClientRect());
  EXPECT_EQ(window.Pixel(500, 300), 0xFFF0F0F0u);  // button face where no control lies
  EXPECT_NE(window.Pixel(50, 50), 0xFFF0F0F0u);    // the picture over the control
}

}  // namespace
