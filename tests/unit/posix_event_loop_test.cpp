// The event loop the X11 and Wayland backends share, over a scripted backend: what a turn
// delivers and paints, the modal box's rule, windows destroyed by a message, an end request, and
// the deadline of an image that holds more than it needs.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ui/platform/core/EventLoop.h"
#include "ui/platform/posix/Signals.h"

namespace {

using ui::TMessage;
using ui::platform::BufferRetention;
using Clock = BufferRetention::Clock;

struct ScriptedWindow {
  explicit ScriptedWindow(bool damagedAtStart = false) : damaged(damagedAtStart) {}

  bool shown = true;
  bool damaged = false;
  std::vector<uint32_t> received;
  std::function<void(const TMessage&)> onMessage;
  std::optional<Clock::time_point> trimDue;
  int trims = 0;

  bool IsShown() const { return shown; }
  bool PaintIfDamaged() {
    if (!damaged) return false;
    damaged = false;
    received.push_back(ui::WM_PAINT);
    return true;
  }
  void Deliver(TMessage message) {
    received.push_back(message.Msg);
    if (onMessage) onMessage(message);
  }
  std::optional<Clock::time_point> BufferTrimDue() const { return trimDue; }
  void TrimBuffer(Clock::time_point) {
    ++trims;
    trimDue.reset();
  }
};

using Registry = ui::platform::core::WindowRegistry<int, ScriptedWindow>;

// Each turn's events are a list of (window, message) that the backend posts; the wait records
// its timeout and ends the session when the script has nothing left.
class ScriptedLoop final
    : public ui::platform::core::EventLoop<int, ScriptedWindow, ui::platform::posix::EndRequestSignals> {
 public:
  Registry registry;
  std::vector<std::vector<std::pair<int, TMessage>>> events;  // one batch per turn
  std::vector<int> timeouts;
  bool lost = false;

 private:
  Registry& WindowsRegistry() override { return registry; }
  bool Lost() const override { return lost; }
  bool DispatchEvents() override {
    if (events.empty()) return false;
    for (const auto& [handle, message] : events.front()) registry.Post(handle, message);
    events.erase(events.begin());
    return true;
  }
  bool WaitForEvents(int, int timeoutMs) override {
    timeouts.push_back(timeoutMs);
    if (timeouts.size() > 3) lost = true;  // nothing will come: a test that waits here fails
    return !lost;
  }
};

TMessage Message(uint32_t msg) { return TMessage{msg, 0, 0, 0}; }

// A loop with two windows, under the handles 1 and 2.
class EventLoopWithTwoWindows : public ::testing::Test {
 protected:
  EventLoopWithTwoWindows() {
    loop.registry.Add(1, &first);
    loop.registry.Add(2, &second);
  }

  ScriptedLoop loop;
  ScriptedWindow first;
  ScriptedWindow second;
};

TEST(EventLoop, ATurnDeliversWhatIsQueuedThenPaints) {
  ScriptedLoop loop;
  ScriptedWindow window(true);
  loop.registry.Add(1, &window);
  loop.events = {{{1, Message(ui::WM_SIZE)}, {1, Message(ui::WM_MOUSEWHEEL)}}};
  ASSERT_TRUE(loop.Turn());
  EXPECT_EQ(window.received, (std::vector<uint32_t>{ui::WM_SIZE, ui::WM_MOUSEWHEEL, ui::WM_PAINT}));
  EXPECT_TRUE(loop.timeouts.empty());  // it had work: it did not sleep
}

TEST_F(EventLoopWithTwoWindows, WhileABoxIsUpOnlyItTakesInputAndOnlyItIsPainted) {
  ScriptedWindow& owner = first;
  ScriptedWindow& box = second;
  owner.damaged = box.damaged = true;
  loop.events = {{{1, Message(ui::WM_MOUSEWHEEL)},
                  {1, Message(ui::WM_KEYDOWN)},
                  {1, Message(ui::WM_SIZE)},
                  {1, Message(ui::WM_CLOSE)},
                  {2, Message(ui::WM_KEYDOWN)}}};
  ASSERT_TRUE(loop.ModalTurn(box));
  EXPECT_EQ(owner.received, (std::vector<uint32_t>{ui::WM_SIZE, ui::WM_CLOSE}));
  EXPECT_EQ(box.received, (std::vector<uint32_t>{ui::WM_KEYDOWN, ui::WM_PAINT}));
  // The box gone, the owner takes input again and paints what waited.
  loop.events = {{{1, Message(ui::WM_MOUSEWHEEL)}}};
  ASSERT_TRUE(loop.Turn());
  EXPECT_EQ(owner.received, (std::vector<uint32_t>{ui::WM_SIZE, ui::WM_CLOSE, ui::WM_MOUSEWHEEL, ui::WM_PAINT}));
}

TEST_F(EventLoopWithTwoWindows, AWindowDestroyedByAMessageTakesItsPostedMessagesWithIt) {
  ScriptedWindow& closing = first;
  ScriptedWindow& other = second;
  ScriptedWindow successor;  // made at once, under the handle the closed one had (a reused address)
  closing.onMessage = [&](const TMessage&) {
    loop.registry.Remove(1);
    loop.registry.Add(1, &successor);
  };
  loop.events = {{{1, Message(ui::WM_CLOSE)}, {2, Message(ui::WM_SIZE)}, {1, Message(ui::WM_SIZE)}}};
  ASSERT_TRUE(loop.Turn());
  EXPECT_EQ(closing.received, (std::vector<uint32_t>{ui::WM_CLOSE}));
  EXPECT_EQ(other.received, (std::vector<uint32_t>{ui::WM_SIZE}));
  EXPECT_TRUE(successor.received.empty());
}

TEST_F(EventLoopWithTwoWindows, ABoxDestroyedByItsOwnMessageIsNotPainted) {
  ScriptedWindow& box = second;
  box.damaged = true;
  box.onMessage = [&](const TMessage&) { loop.registry.Remove(2); };  // what destroying it does to the loop
  loop.events = {{{2, Message(ui::WM_CLOSE)}}};
  ASSERT_TRUE(loop.ModalTurn(box));
  EXPECT_EQ(box.received, (std::vector<uint32_t>{ui::WM_CLOSE}));
}

TEST_F(EventLoopWithTwoWindows, AnEndRequestReachesEveryWindowAsEndSession) {
  // A box that is up when the request comes closes unanswered; the main loop ends the session.
  ScriptedWindow box;
  loop.registry.Add(3, &box);
  std::raise(SIGTERM);
  EXPECT_FALSE(loop.ModalTurn(box));
  loop.registry.Remove(3);
  ASSERT_TRUE(loop.Turn());
  EXPECT_EQ(first.received, (std::vector<uint32_t>{ui::WM_ENDSESSION}));
  EXPECT_EQ(second.received, (std::vector<uint32_t>{ui::WM_ENDSESSION}));
  EXPECT_TRUE(box.received.empty());
}

TEST(EventLoop, SleepsWithoutTimeoutUnlessAnImageHoldsMoreThanItNeeds) {
  ScriptedWindow settled;
  ScriptedWindow large;
  large.trimDue = Clock::now() + std::chrono::seconds(2);
  {
    ScriptedLoop loop;
    loop.registry.Add(1, &settled);
    loop.registry.Add(2, &large);
    EXPECT_FALSE(loop.Turn());  // the script ends the session after a few waits
    EXPECT_GT(loop.timeouts.front(), 1000);  // about two seconds, rounded up, never more
    EXPECT_LE(loop.timeouts.front(), 2000);
    EXPECT_EQ(large.trims, 0);  // the deadline has not come
  }
  {
    ScriptedLoop loop;
    loop.registry.Add(1, &settled);
    EXPECT_FALSE(loop.Turn());
    EXPECT_EQ(loop.timeouts.front(), -1);
  }
  {
    ScriptedLoop loop;
    loop.registry.Add(2, &large);
    large.trimDue = Clock::now() - std::chrono::milliseconds(1);
    EXPECT_FALSE(loop.Turn());
    EXPECT_EQ(large.trims, 1);  // given back before the first sleep,
    EXPECT_EQ(loop.timeouts.at(0), -1);  // which then has no deadline
  }
}

}  // namespace
