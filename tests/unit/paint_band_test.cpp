// How a window's update is split into bands of rows, painted one per turn of the event loop: the
// expected bands are worked out by hand (rows per band = the most pixels / the width, at least 1).
#include <gtest/gtest.h>

#include "ui/platform/surface/PaintBand.h"

namespace {

using ui::TRect;
using ui::platform::kBandPixels;
using ui::platform::SplitIntoBands;

TEST(PaintBand, TheTopRowsThatFitAndTheRest) {
  struct Case {
    const char* what;
    TRect update;
    int64_t most;
    TRect first;
    TRect rest;
  };
  const Case cases[] = {
      {"nothing to paint", {}, 1000, {}, {}},
      {"fits exactly: 100 x 10", {0, 0, 100, 10}, 1000, {0, 0, 100, 10}, {}},
      {"one row too many: 9 rows of 100", {0, 0, 100, 10}, 999, {0, 0, 100, 9}, {0, 9, 100, 10}},
      {"away from the corner: 10 rows of 100", {10, 20, 110, 70}, 1000, {10, 20, 110, 30}, {10, 30, 110, 70}},
      {"a row wider than a band is one band", {0, 0, 2000, 5}, 1000, {0, 0, 2000, 1}, {0, 1, 2000, 5}},
      {"948 wide: 262 144 / 948 = 276 rows", {0, 0, 948, 587}, kBandPixels, {0, 0, 948, 276}, {0, 276, 948, 587}},
      {"1920 wide: 262 144 / 1920 = 136 rows", {0, 0, 1920, 1200}, kBandPixels, {0, 0, 1920, 136},
       {0, 136, 1920, 1200}},
      {"4800 wide: 262 144 / 4800 = 54 rows", {0, 0, 4800, 3000}, kBandPixels, {0, 0, 4800, 54},
       {0, 54, 4800, 3000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto bands = SplitIntoBands(c.update, c.most);
    EXPECT_EQ(bands.First, c.first);
    EXPECT_EQ(bands.Rest, c.rest);
  }
}

TEST(PaintBand, BandAfterBandCoversTheUpdateOnce) {
  // 3000 rows in bands of 54: 55 full bands (2970 rows) and one of the last 30.
  TRect left{0, 0, 4800, 3000};
  int bands = 0;
  int32_t nextTop = 0;
  TRect last;
  while (!left.IsEmpty()) {
    const auto split = SplitIntoBands(left);
    ASSERT_EQ(split.First.Top, nextTop);
    nextTop = split.First.Bottom;
    last = split.First;
    left = split.Rest;
    ++bands;
    ASSERT_LE(bands, 100);
  }
  EXPECT_EQ(bands, 56);
  EXPECT_EQ(last, (TRect{0, 2970, 4800, 3000}));
}

}  // namespace
