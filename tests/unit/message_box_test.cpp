// The error box's controller, run on a window of the headless display by a host that hands it
// scripted messages: what answers the box, what does not, and what it paints.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "ui/platform/headless/HeadlessDisplay.h"
#include "ui/platform/messagebox/ErrorIcon.h"
#include "ui/platform/messagebox/MessageBox.h"
#include "ui/platform/messagebox/MessageBoxPicture.h"

namespace {

using namespace ui;
using namespace ui::platform;

constexpr char kText[] = "JPEG error #42";

// Paints the dialog whenever it needs it, else hands it the next message of the script; once the
// script is done it gives up, as a backend does on an end request.
class ScriptedHost final : public messagebox::BoxHost {
 public:
  explicit ScriptedHost(std::vector<TMessage> script) : script_(script.begin(), script.end()) {}

  std::optional<int> DialogDpi() override { return 96; }
  std::unique_ptr<Window> CreateDialog(MessageSink& sink, int clientWidth, int clientHeight) override {
    auto window = display_.CreateWindow(sink, clientWidth, clientHeight);
    dialog_ = static_cast<headless::HeadlessWindow*>(window.get());
    return window;
  }
  bool DispatchModal(Window&) override {
    title = dialog_->Title();
    if (dialog_->IsShown() && dialog_->NeedsPaint()) {
      TMessage paint = PaintMessage();
      dialog_->Sink().Dispatch(paint);
      painted.push_back({dialog_->Pixel(1, 1), dialog_->Pixel(pressedAt.X, pressedAt.Y)});
      return true;
    }
    if (script_.empty()) return false;
    TMessage message = script_.front();
    script_.pop_front();
    dialog_->Sink().Dispatch(message);
    ++handled;
    return true;
  }

  int handled = 0;  // scripted messages handed to the box before it closed
  std::string title;
  TPoint pressedAt;  // a point of the button's face
  std::vector<std::pair<uint32_t, uint32_t>> painted;  // per paint: a panel pixel, a button pixel

 private:
  headless::HeadlessDisplay display_;
  headless::HeadlessWindow* dialog_ = nullptr;
  std::deque<TMessage> script_;
};

TRect ButtonOfTheBox() {
  std::string error;
  const auto picture = messagebox::MessageBoxPicture::Make(kText, 96, &error);
  EXPECT_TRUE(picture) << error;
  return picture ? picture->Button() : TRect{};
}

TEST(MessageBox, AnsweredByItsKeysItsButtonAndACloseRequest) {
  const TRect button = ButtonOfTheBox();
  const TPoint inside = {button.Left + 5, button.Top + 5};
  const TPoint outside = {button.Left - 5, button.Top + 5};
  const auto down = [](TPoint at) { return MouseMessage(WM_LBUTTONDOWN, MK_LBUTTON, at); };
  const auto up = [](TPoint at) { return MouseMessage(WM_LBUTTONUP, 0, at); };
  struct Case {
    const char* what;
    std::vector<TMessage> messages;  // each script ends with a close request, which answers
    int handled;                     // how many of them the box took before it closed
  };
  const Case cases[] = {
      {"Return", {KeyDownMessage(VK_RETURN)}, 1},
      {"Escape", {KeyDownMessage(VK_ESCAPE)}, 1},
      {"Space", {KeyDownMessage(VK_SPACE)}, 1},
      {"another key", {KeyDownMessage('A')}, 2},
      {"a click on the button", {down(inside), up(inside)}, 2},
      {"a press on the button released beside it", {down(inside), up(outside)}, 3},
      {"a press beside the button released on it", {down(outside), up(inside)}, 3},
      {"a release alone", {up(inside)}, 2},
      {"a wheel step and a size", {WheelMessage(WM_MOUSEWHEEL, 120, 0, inside), SizeMessage(10, 10)}, 3},
  };
  for (const Case& c : cases) {
    std::vector<TMessage> script = c.messages;
    script.push_back(CloseMessage());
    ScriptedHost host(script);
    messagebox::RunErrorBox(host, "WheelView", kText);
    EXPECT_EQ(host.handled, c.handled) << c.what;
    EXPECT_EQ(host.title, "WheelView") << c.what;
  }
}

TEST(MessageBox, ClosesUnansweredWhenTheHostGivesUp) {
  ScriptedHost host({});
  messagebox::RunErrorBox(host, "WheelView", kText);
  EXPECT_EQ(host.handled, 0);
  ASSERT_EQ(host.painted.size(), 1u) << "shown and painted once";
}

TEST(MessageBox, PaintsThePictureAndThePressedButton) {
  const TRect button = ButtonOfTheBox();
  ScriptedHost host({MouseMessage(WM_LBUTTONDOWN, MK_LBUTTON, {button.Left + 5, button.Top + 5})});
  host.pressedAt = {button.Left + 3, button.Top + 3};
  messagebox::RunErrorBox(host, "WheelView", kText);
  ASSERT_EQ(host.painted.size(), 2u) << "the first paint, then the pressed button";
  // Painted pixels are opaque: the colour with the top byte set.
  EXPECT_EQ(host.painted[0], std::make_pair(messagebox::kPanelColor | platform::kOpaque,
                                            messagebox::kButtonColor | platform::kOpaque));
  EXPECT_EQ(host.painted[1].second, messagebox::kPressedColor | platform::kOpaque);
}

}  // namespace
