// How much a window's pixel buffer keeps: it grows to every size painted, gives the excess back
// at a paint under a quarter of what it holds once the large sizes are over, or at the deadline
// after the last paint that needed it when no paint comes, and keeps what it holds through a
// storm of resizes.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "ui/platform/surface/BufferRetention.h"

namespace {

using ui::platform::BufferRetention;
using Size = BufferRetention::Size;
using namespace std::chrono_literals;
constexpr std::chrono::milliseconds kSettled = BufferRetention::kSettled;

struct Paint {
  std::chrono::milliseconds at;
  Size size;
  Size held;  // what the buffer holds for it
};

void Expect(const std::vector<Paint>& paints) {
  BufferRetention retention;
  const BufferRetention::Clock::time_point start{};
  for (const Paint& paint : paints) {
    const Size held = retention.ForPaint(paint.size.Width, paint.size.Height, start + paint.at);
    EXPECT_EQ(held, paint.held) << "paint of " << paint.size.Width << " x " << paint.size.Height << " at "
                                << paint.at.count() << " ms";
  }
}

TEST(BufferRetention, GrowsToCoverEverySizePainted) {
  Expect({{0ms, {948, 587}, {948, 587}},
          {10ms, {1200, 100}, {1200, 587}},
          {20ms, {100, 900}, {1200, 900}},
          {30ms, {1200, 900}, {1200, 900}}});
}

TEST(BufferRetention, GivesTheExcessBackAtThePaintAfterALargeWindow) {
  Expect({{0ms, {948, 587}, {948, 587}},
          {100ms, {4800, 3000}, {4800, 3000}},
          {100ms + kSettled, {948, 587}, {948, 587}},  // a while later: back to the small size
          {200ms + kSettled, {960, 600}, {960, 600}}});  // and grows again from there
}

TEST(BufferRetention, KeepsWhatItHoldsWhileTheLargeSizesGoOn) {
  Expect({{0ms, {4800, 3000}, {4800, 3000}},
          {kSettled - 1ms, {948, 587}, {4800, 3000}},     // not long enough since the large paint
          {kSettled, {2400, 1600}, {4800, 3000}},         // more than a quarter: still needed
          {2 * kSettled - 1ms, {948, 587}, {4800, 3000}},
          {2 * kSettled, {948, 587}, {948, 587}}});       // long enough after the last paint that needed it
}

TEST(BufferRetention, KeepsItsBufferThroughAStormOfResizes) {
  BufferRetention retention;
  BufferRetention::Clock::time_point now{};
  uint32_t state = 1;
  const Size first = retention.ForPaint(1600, 1000, now);
  for (int i = 0; i < 10000; ++i) {
    state = state * 1103515245u + 12345u;
    now += kSettled / 200;
    const int width = 1 + static_cast<int>(state >> 16) % 1600;
    const int height = 1 + static_cast<int>(state >> 8) % 1000;
    // A paint at the largest size now and then (every quarter of kSettled), as a storm's sizes go
    // up and down.
    const Size held = i % 50 == 0 ? retention.ForPaint(1600, 1000, now) : retention.ForPaint(width, height, now);
    ASSERT_EQ(held, first) << "paint " << i;
    // The loop asks at every wake-up: the deadline never comes during the storm.
    ASSERT_EQ(retention.Trim(now), first) << "after paint " << i;
  }
}

// A window restored from a large size and then left alone: no paint comes, and the excess goes
// back at the deadline, not before; after that there is no deadline left to wake for.
TEST(BufferRetention, GivesTheExcessBackAtTheDeadlineWithoutAPaint) {
  BufferRetention retention;
  const BufferRetention::Clock::time_point start{};
  EXPECT_EQ(retention.TrimDue(), std::nullopt) << "nothing held";
  retention.ForPaint(948, 587, start);
  EXPECT_EQ(retention.TrimDue(), std::nullopt) << "nothing in excess";
  retention.ForPaint(4800, 3000, start + 100ms);
  EXPECT_EQ(retention.TrimDue(), std::nullopt) << "all of it in use";
  EXPECT_EQ(retention.ForPaint(948, 587, start + 200ms), (Size{4800, 3000}));
  EXPECT_EQ(retention.TrimDue(), start + 100ms + kSettled);
  EXPECT_EQ(retention.Trim(start + 100ms + kSettled - 1ms), (Size{4800, 3000}));
  EXPECT_EQ(retention.Trim(start + 100ms + kSettled), (Size{948, 587}));
  EXPECT_EQ(retention.TrimDue(), std::nullopt);
}

// A paint of more than a quarter after the small one takes the deadline away; a later small one
// sets it from that paint on.
TEST(BufferRetention, APaintThatNeedsTheBufferMovesTheDeadline) {
  BufferRetention retention;
  const BufferRetention::Clock::time_point start{};
  retention.ForPaint(4800, 3000, start);
  retention.ForPaint(948, 587, start + 1000ms);
  EXPECT_EQ(retention.TrimDue(), start + kSettled);
  retention.ForPaint(2400, 1600, start + 2000ms);
  EXPECT_EQ(retention.TrimDue(), std::nullopt);
  EXPECT_EQ(retention.Trim(start + 2000ms + kSettled), (Size{4800, 3000})) << "nothing to give back";
  retention.ForPaint(948, 587, start + 3000ms);
  EXPECT_EQ(retention.TrimDue(), start + 2000ms + kSettled);
}

TEST(BufferRetention, ShrinksOnlyUnderAQuarter) {
  Expect({{0ms, {1000, 1000}, {1000, 1000}},
          {kSettled, {500, 501}, {1000, 1000}},      // just over a quarter: kept
          {2 * kSettled, {500, 500}, {500, 500}}});  // a quarter: given back
}

}  // namespace
