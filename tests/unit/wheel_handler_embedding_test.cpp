// Code that places the program's picture control on a window of its own binds its wheel events
// at run time: handlers that attach and detach handlers, themselves included, and throw, while
// steps keep arriving. The control must stay consistent through all of it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ProgramHarness.h"

namespace {

const std::string kUp = "上滚轮";
const std::string kDown = "下滚轮";

// What a handler is bound to, seen from outside it: expired once the last binding holding it is
// destroyed.
std::weak_ptr<const std::string> boundState;

TEST(WheelHandlerEmbedding, HandlersThatAttachDetachAndThrowWhileStepsArriveLeaveTheControlConsistent) {
  harness::HeadlessProgram program;
  program.Run();
  TImage* image = Form1->img1;
  std::vector<std::string> log;
  int inherited = 0;
  Form1->OnMouseWheel = [&](ui::TObject*, ui::TShiftState, int32_t, ui::TPoint, bool&) { ++inherited; };

  // The up handler handles one step and detaches itself, then still uses what it is bound to:
  // the call in progress must keep that alive.
  const auto attachUp = [&] {
    auto state = std::make_shared<const std::string>("up handler, detaching itself");
    boundState = state;
    image->SetOnMouseWheelUp([image, &log, state](ui::TObject* sender, ui::TShiftState, ui::TPoint, bool& handled) {
      image->SetOnMouseWheelUp(nullptr);
      ASSERT_FALSE(boundState.expired()) << "the running handler's bound state was destroyed under it";
      log.push_back(state->substr(0, 2));
      EXPECT_EQ(sender, image);
      EXPECT_EQ(Form1->Caption(), kUp);
      handled = true;
    });
  };
  attachUp();
  // The down handler throws on its odd calls and attaches the up handler again on its even ones.
  int downs = 0;
  image->SetOnMouseWheelDown([&](ui::TObject*, ui::TShiftState, ui::TPoint, bool&) {
    EXPECT_EQ(Form1->Caption(), kDown);
    if (++downs % 2 == 1) {
      log.push_back("throw");
      throw ui::EInvalidOperation("down step " + std::to_string(downs));
    }
    attachUp();
    log.push_back("attach");
  });

  for (int delta : {120, 120, -120, -120, 120, -120, 120, 120, -120})
    program.Display().Wheel(static_cast<int16_t>(delta), {10, 10});
  program.Run();

  // Step by step: up handled | up, no handler | down throws | down attaches | up handled |
  // down throws | up, no handler | up, no handler | down attaches.
  EXPECT_EQ(log, (std::vector<std::string>{"up", "throw", "attach", "up", "throw", "attach"}));
  ASSERT_EQ(program.Display().MessageBoxes().size(), 2u);
  EXPECT_EQ(program.Display().MessageBoxes()[0].second, "down step 1");
  EXPECT_EQ(program.Display().MessageBoxes()[1].second, "down step 3");
  EXPECT_EQ(inherited, 5);  // neither the handled steps nor the failed ones reach it
  EXPECT_EQ(program.MainWindow().Title(), kDown);

  // The handler the last step attached is in place and works.
  program.Display().Wheel(120, {10, 10});
  program.Run();
  EXPECT_EQ(log.back(), "up");
  EXPECT_FALSE(image->OnMouseWheelUp());
  EXPECT_EQ(program.MainWindow().Title(), kUp);
  EXPECT_EQ(inherited, 5);
}

// The form's own wheel events, which get every step the control passes on, are bound handlers
// too: one that clears itself keeps what it is bound to until it returns.
TEST(WheelHandlerEmbedding, AFormWheelHandlerMayClearItselfWhileItRuns) {
  harness::HeadlessProgram program;
  program.Run();
  int calls = 0;
  auto state = std::make_shared<const std::string>("form handler, clearing itself");
  boundState = state;
  Form1->OnMouseWheel = [&calls, state](ui::TObject*, ui::TShiftState, int32_t, ui::TPoint, bool&) {
    Form1->OnMouseWheel = nullptr;
    ASSERT_FALSE(boundState.expired()) << "the running handler's bound state was destroyed under it";
    calls += static_cast<int>(state->size() > 0);
  };
  state.reset();
  program.Display().Wheel(120, {10, 10});
  program.Display().Wheel(-120, {10, 10});
  program.Run();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(Form1->OnMouseWheel);
  EXPECT_TRUE(boundState.expired());
  EXPECT_EQ(program.MainWindow().Title(), kDown);
}

}  // namespace
