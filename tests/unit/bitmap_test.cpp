// A bitmap's pixel memory: zeroed after every change of size, whether the memory is fresh or
// taken over from a bitmap released before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "ui/graphics/Bitmap.h"

namespace ui {
namespace {

bool AllZero(const TBitmap& bitmap) {
  for (int y = 0; y < bitmap.Height(); ++y) {
    const uint8_t* row = bitmap.ScanLine(y);
    if (!std::all_of(row, row + bitmap.RowBytes(), [](uint8_t b) { return b == 0; })) return false;
  }
  return true;
}

TEST(Bitmap, PixelsStartZeroedAlsoInReusedMemory) {
  // (width, height): small ones come from the heap, large ones are mapped and recycled.
  for (const auto& [width, height] : {std::pair{7, 5}, std::pair{1920, 1200}, std::pair{2000, 1100}}) {
    for (int round = 0; round < 2; ++round) {
      TBitmap bitmap;
      bitmap.SetSize(width, height);
      ASSERT_EQ(bitmap.RowBytes(), static_cast<std::size_t>((width * 3 + 3) & ~3));
      ASSERT_TRUE(AllZero(bitmap)) << width << "x" << height << ", round " << round;
      for (int y = 0; y < height; ++y) std::memset(bitmap.ScanLine(y), 0xAB, bitmap.RowBytes());
    }
  }
}

TEST(Bitmap, ResizingGivesZeroedPixelsOfTheNewSize) {
  TBitmap bitmap;
  bitmap.SetSize(1920, 1200);
  std::memset(bitmap.ScanLine(0), 0xAB, bitmap.RowBytes() * 1200);
  bitmap.SetSize(1000, 900);
  EXPECT_TRUE(AllZero(bitmap));
  bitmap.SetSize(1920, 1200);
  EXPECT_EQ(bitmap.Width(), 1920);
  EXPECT_EQ(bitmap.Height(), 1200);
  EXPECT_TRUE(AllZero(bitmap));
}

}  // namespace
}  // namespace ui
