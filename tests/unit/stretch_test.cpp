// The nearest-neighbour stretch: which source pixel every destination pixel takes, and that
// nothing outside clip, destination and surface is touched.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "ui/graphics/Bitmap.h"
#include "ui/platform/surface/Stretch.h"

namespace ui {
namespace {

using platform::StretchBitmap;
using platform::StretchPath;
using platform::StretchPathName;
using platform::StretchPathsOfThisCpu;

constexpr uint32_t kUntouched = 0xDEADBEEF;

// A bitmap whose every pixel tells where it came from: blue = x, green = y, red = a tag.
TBitmap MakeLabelledBitmap(int width, int height, uint8_t tag = 0x5A) {
  TBitmap bitmap;
  bitmap.SetSize(width, height);
  for (int y = 0; y < height; ++y) {
    uint8_t* row = bitmap.ScanLine(y);
    for (int x = 0; x < width; ++x) {
      row[x * 3 + 0] = static_cast<uint8_t>(x);
      row[x * 3 + 1] = static_cast<uint8_t>(y);
      row[x * 3 + 2] = tag;
    }
  }
  return bitmap;
}

// The surface pixel a source pixel becomes: its colour, opaque.
uint32_t SourcePixel(const TBitmap& bitmap, int x, int y) {
  const uint8_t* p = bitmap.ScanLine(y) + x * 3;
  return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0] | platform::kOpaque;
}

// A surface over its own pixels, every one set to kUntouched; stride may exceed width.
struct TestSurface {
  TestSurface(int width, int height, int stride = 0)
      : pixels(static_cast<std::size_t>(stride ? stride : width) * height, kUntouched) {
    surface = {pixels.data(), width, height, stride ? stride : width};
  }
  uint32_t At(int x, int y) const { return surface.Row(y)[x]; }
  std::vector<uint32_t> pixels;
  platform::Surface surface;
};

// Each path the CPU has must paint the same pixels: every test runs on each of them.
class StretchOnEachPath : public ::testing::TestWithParam<StretchPath> {};

std::string PathName(const ::testing::TestParamInfo<StretchPath>& path) { return StretchPathName(path.param); }

INSTANTIATE_TEST_SUITE_P(Paths, StretchOnEachPath, ::testing::ValuesIn(StretchPathsOfThisCpu()), PathName);

TEST_P(StretchOnEachPath, SameSizeCopiesEveryPixel) {
  for (const int width : {1, 3, 4, 7, 8, 21, 22, 37, 64, 100}) {  // with and without row padding
    const TBitmap source = MakeLabelledBitmap(width, 5);
    TestSurface target(width, 5);
    StretchBitmap(source.View(), target.surface, {0, 0, width, 5}, {0, 0, width, 5}, GetParam());
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < width; ++x) ASSERT_EQ(target.At(x, y), SourcePixel(source, x, y)) << width << " " << x << "," << y;
  }
}

// At the source's width the columns map 1:1; clipped on both sides, rows taller than the source.
TEST_P(StretchOnEachPath, SameWidthCopiesTheClippedColumns) {
  const TBitmap source = MakeLabelledBitmap(37, 3);
  TestSurface target(40, 6);
  StretchBitmap(source.View(), target.surface, {2, 0, 39, 6}, {7, 1, 36, 6}, GetParam());
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 40; ++x) {
      const bool painted = x >= 7 && x < 36 && y >= 1;
      ASSERT_EQ(target.At(x, y), painted ? SourcePixel(source, x - 2, y / 2) : kUntouched) << x << "," << y;
    }
}

struct MappingCase {
  int sourceWidth, sourceHeight;
  int destWidth, destHeight;
  std::vector<int> columns;  // source column of each destination column
  std::vector<int> rows;     // source row of each destination row
};

class StretchMapping : public ::testing::TestWithParam<MappingCase> {};

TEST_P(StretchMapping, TakesTheFlooredSourcePixel) {
  const MappingCase& c = GetParam();
  const TBitmap source = MakeLabelledBitmap(c.sourceWidth, c.sourceHeight);
  TestSurface target(c.destWidth + 2, c.destHeight + 2);
  const TRect dest = Bounds(1, 1, c.destWidth, c.destHeight);
  StretchBitmap(source.View(), target.surface, dest, {0, 0, 1000, 1000});
  for (int y = 0; y < c.destHeight; ++y)
    for (int x = 0; x < c.destWidth; ++x)
      ASSERT_EQ(target.At(x + 1, y + 1), SourcePixel(source, c.columns[x], c.rows[y])) << x << "," << y;
  // The one-pixel border around dest stays as it was.
  for (int x = 0; x < c.destWidth + 2; ++x) {
    EXPECT_EQ(target.At(x, 0), kUntouched);
    EXPECT_EQ(target.At(x, c.destHeight + 1), kUntouched);
  }
  for (int y = 0; y < c.destHeight + 2; ++y) {
    EXPECT_EQ(target.At(0, y), kUntouched);
    EXPECT_EQ(target.At(c.destWidth + 1, y), kUntouched);
  }
}

INSTANTIATE_TEST_SUITE_P(
    ShrinkAndEnlarge, StretchMapping,
    ::testing::Values(MappingCase{4, 2, 8, 4, {0, 0, 1, 1, 2, 2, 3, 3}, {0, 0, 1, 1}},
                      MappingCase{5, 5, 3, 2, {0, 1, 3}, {0, 2}},
                      MappingCase{3, 2, 7, 5, {0, 0, 0, 1, 1, 2, 2}, {0, 0, 0, 1, 1}},
                      MappingCase{8, 3, 3, 7, {0, 2, 5}, {0, 0, 0, 1, 1, 2, 2}},
                      MappingCase{6, 1, 4, 1, {0, 1, 3, 4}, {0}},
                      MappingCase{1, 1, 3, 2, {0, 0, 0}, {0, 0}}));

TEST_P(StretchOnEachPath, WritesOnlyInsideClipDestAndSurface) {
  const TBitmap source = MakeLabelledBitmap(10, 8);
  TestSurface target(12, 9, 16);  // four pixels of stride padding per row
  const TRect dest{-5, -3, 15, 13};  // 20 x 16, hangs over every surface edge
  const TRect clip{2, 1, 30, 7};     // hangs over the right edge
  StretchBitmap(source.View(), target.surface, dest, clip, GetParam());
  const TRect painted{2, 1, 12, 7};
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 16; ++x) {
      if (painted.Contains({x, y})) {
        ASSERT_EQ(target.At(x, y), SourcePixel(source, (x + 5) / 2, (y + 3) / 2)) << x << "," << y;
      } else {
        ASSERT_EQ(target.At(x, y), kUntouched) << x << "," << y;
      }
    }
}

TEST_P(StretchOnEachPath, NothingToPaintLeavesTheSurfaceAlone) {
  const TBitmap source = MakeLabelledBitmap(4, 4);
  const TBitmap empty;
  struct Case {
    const TBitmap* bitmap;
    TRect dest, clip;
  };
  const Case cases[] = {
      {&empty, {0, 0, 4, 4}, {0, 0, 4, 4}},    // no source pixels
      {&source, {2, 2, 2, 4}, {0, 0, 4, 4}},   // dest has no width
      {&source, {0, 0, 4, 4}, {4, 0, 8, 4}},   // clip beside dest
      {&source, {5, 5, 9, 9}, {0, 0, 9, 9}},   // dest off the surface
  };
  for (const Case& c : cases) {
    TestSurface target(4, 4);
    StretchBitmap(c.bitmap->View(), target.surface, c.dest, c.clip, GetParam());
    for (const uint32_t pixel : target.pixels) ASSERT_EQ(pixel, kUntouched);
  }
}

// A strip so wide that index times size overflows 32 bits: the mapping must still be exact.
TEST_P(StretchOnEachPath, WideStripMapsEveryColumnExactly) {
  constexpr int kSourceWidth = 40000, kDestWidth = 70001;
  TBitmap source;
  source.SetSize(kSourceWidth, 1);
  for (int x = 0; x < kSourceWidth; ++x) {
    uint8_t* p = source.ScanLine(0) + x * 3;
    p[0] = static_cast<uint8_t>(x), p[1] = static_cast<uint8_t>(x >> 8), p[2] = 0;
  }
  TestSurface target(kDestWidth, 2);
  StretchBitmap(source.View(), target.surface, {0, 0, kDestWidth, 2}, {0, 0, kDestWidth, 2}, GetParam());
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < kDestWidth; ++x) {
      const int expected = static_cast<int>(int64_t{x} * kSourceWidth / kDestWidth);
      ASSERT_EQ(target.At(x, y), static_cast<uint32_t>(expected & 0xFFFF) | platform::kOpaque) << x;
    }
}

// Widths that shrink by up to 3:1 and enlarge, painted whole and from a column inside: rows wide
// enough that the CPU's sixteen-column path (where it has one) takes most groups and the column
// table the rest, and ratios on either side of each path's largest (about 2.6:1 for sixteen
// columns, 2.9:1 for eight, 3.2:1 for four). Every pixel must still be the floored source pixel.
TEST_P(StretchOnEachPath, EveryWidthMapsEveryColumnExactly) {
  constexpr int kSourceWidth = 300, kHeight = 2;
  TBitmap source;
  source.SetSize(kSourceWidth, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kSourceWidth; ++x) {
      uint8_t* p = source.ScanLine(y) + x * 3;
      p[0] = static_cast<uint8_t>(x), p[1] = static_cast<uint8_t>(x >> 8), p[2] = static_cast<uint8_t>(y + 1);
    }
  for (const int width : {93, 94, 100, 103, 104, 113, 115, 116, 150, 151, 299, 301, 450, 600, 1001}) {
    for (const int clipLeft : {0, 7}) {
      TestSurface target(width, kHeight);
      StretchBitmap(source.View(), target.surface, {0, 0, width, kHeight}, {clipLeft, 0, width, kHeight}, GetParam());
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < width; ++x) {
          const uint32_t expected = x < clipLeft ? kUntouched : SourcePixel(source, x * kSourceWidth / width, y);
          ASSERT_EQ(target.At(x, y), expected) << "width " << width << ", clip from " << clipLeft << ": " << x << "," << y;
        }
    }
  }
}

// No blending: whatever the size, every pixel painted is one of the source's own colours.
TEST_P(StretchOnEachPath, PaintsOnlyColoursOfTheSource) {
  TBitmap source;
  source.SetSize(9, 7);
  const uint32_t palette[] = {0x000000, 0xFFFFFF, 0xFF0000, 0x0000FF};
  std::set<uint32_t> colours;
  for (const uint32_t c : palette) colours.insert(c | platform::kOpaque);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x) {
      const uint32_t c = palette[(x + 2 * y) % 4];
      uint8_t* p = source.ScanLine(y) + x * 3;
      p[0] = uint8_t(c), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c >> 16);
    }
  for (const TRect dest : {TRect{0, 0, 23, 17}, TRect{0, 0, 5, 3}, TRect{0, 0, 13, 29}}) {
    TestSurface target(dest.Right, dest.Bottom);
    StretchBitmap(source.View(), target.surface, dest, dest, GetParam());
    for (const uint32_t pixel : target.pixels) ASSERT_TRUE(colours.count(pixel)) << std::hex << pixel;
  }
}

}  // namespace
}  // namespace ui
