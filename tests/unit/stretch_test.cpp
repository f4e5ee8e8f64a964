// The nearest-neighbour stretch: which source pixel every destination pixel takes, and that
// nothing outside clip, destination and surface is touched.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "ui/graphics/Bitmap.h"
#include "ProcessorInstructionSets.h"
#include "ui/platform/surface/Stretch.h"

namespace ui {
namespace {

using kernel_test::AfterPlain;
using kernel_test::Names;
using platform::InstructionSet;
using platform::InstructionSetName;
using platform::StretchBitmap;
using platform::StretchCopies;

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
class StretchOnEachPath : public ::testing::TestWithParam<InstructionSet> {};

std::string PathName(const ::testing::TestParamInfo<InstructionSet>& path) { return InstructionSetName(path.param); }

INSTANTIATE_TEST_SUITE_P(Paths, StretchOnEachPath, ::testing::ValuesIn(StretchCopies().OfThisCpu()), PathName);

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

// The hand-worked table, run on every path the CPU has.
class StretchMapping : public ::testing::TestWithParam<std::tuple<InstructionSet, MappingCase>> {};

TEST_P(StretchMapping, TakesTheFlooredSourcePixel) {
  const auto& [path, c] = GetParam();
  const TBitmap source = MakeLabelledBitmap(c.sourceWidth, c.sourceHeight);
  TestSurface target(c.destWidth + 2, c.destHeight + 2);
  const TRect dest = Bounds(1, 1, c.destWidth, c.destHeight);
  StretchBitmap(source.View(), target.surface, dest, {0, 0, 1000, 1000}, path);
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

std::string MappingName(const ::testing::TestParamInfo<std::tuple<InstructionSet, MappingCase>>& param) {
  const MappingCase& c = std::get<1>(param.param);
  return std::string(InstructionSetName(std::get<0>(param.param))) + "_" + std::to_string(c.sourceWidth) + "x" +
         std::to_string(c.sourceHeight) + "_to_" + std::to_string(c.destWidth) + "x" + std::to_string(c.destHeight);
}

// Destination column x takes source column x * source / dest, rounded down, and rows likewise;
// the two widest rows are long enough for a path's groups of sixteen columns and their tail.
INSTANTIATE_TEST_SUITE_P(
    ShrinkAndEnlarge, StretchMapping,
    ::testing::Combine(
        ::testing::ValuesIn(StretchCopies().OfThisCpu()),
        ::testing::Values(MappingCase{4, 2, 8, 4, {0, 0, 1, 1, 2, 2, 3, 3}, {0, 0, 1, 1}},
                          MappingCase{5, 5, 3, 2, {0, 1, 3}, {0, 2}},
                          MappingCase{3, 2, 7, 5, {0, 0, 0, 1, 1, 2, 2}, {0, 0, 0, 1, 1}},
                          MappingCase{8, 3, 3, 7, {0, 2, 5}, {0, 0, 0, 1, 1, 2, 2}},
                          MappingCase{6, 1, 4, 1, {0, 1, 3, 4}, {0}},
                          MappingCase{1, 1, 3, 2, {0, 0, 0}, {0, 0}},
                          MappingCase{40, 7, 24, 5,  // 5:3 across, 7:5 down
                                      {0, 1, 3, 5, 6, 8, 10, 11, 13, 15, 16, 18, 20, 21, 23, 25, 26, 28, 30, 31, 33,
                                       35, 36, 38},
                                      {0, 1, 2, 4, 5}},
                          MappingCase{12, 1, 20, 1,  // 3:5 across
                                      {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 6, 6, 7, 7, 8, 9, 9, 10, 10, 11},
                                      {0}})),
    MappingName);

// A conversion of the test's own into three bytes a pixel: the source pixel's blue and green (its
// column and row labels), and, when it depends on the place, the place's x + 16 y; else 0xA5.
class LabelBytes final : public platform::RowConversion {
 public:
  explicit LabelBytes(bool dependsOnPlace) : dependsOnPlace_(dependsOnPlace) {}
  int BytesPerPixel() const override { return 3; }
  bool DependsOnPlace() const override { return dependsOnPlace_; }
  void ConvertRow(const uint32_t* source, int x, int y, int count, uint8_t* out) const override {
    for (int i = 0; i < count; ++i) {
      out[3 * i] = static_cast<uint8_t>(source[i]);
      out[3 * i + 1] = static_cast<uint8_t>(source[i] >> 8);
      out[3 * i + 2] = dependsOnPlace_ ? static_cast<uint8_t>(x + i + 16 * y) : 0xA5;
    }
  }

 private:
  bool dependsOnPlace_;
};

// Into an image through a conversion: each pixel the floored source pixel, converted at its own
// place even where its row repeats the row above, and the border around dest untouched.
TEST_P(StretchMapping, IntoAConvertedImageEachPixelIsItsSourcePixelConvertedInPlace) {
  const auto& [path, c] = GetParam();
  const TBitmap source = MakeLabelledBitmap(c.sourceWidth, c.sourceHeight);
  for (const bool dependsOnPlace : {false, true}) {
    const LabelBytes conversion(dependsOnPlace);
    const int width = c.destWidth + 2, height = c.destHeight + 2, bytesPerLine = 3 * width + 5;
    std::vector<uint8_t> bytes(static_cast<std::size_t>(bytesPerLine) * height, 0xEE);
    const platform::ConvertedImage image{bytes.data(), width, height, bytesPerLine, &conversion};
    StretchBitmap(source.View(), image, Bounds(1, 1, c.destWidth, c.destHeight), {0, 0, 1000, 1000}, path);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const uint8_t* pixel = image.At(x, y);
        const bool painted = x >= 1 && x <= c.destWidth && y >= 1 && y <= c.destHeight;
        const std::string where = std::to_string(x) + "," + std::to_string(y) + (dependsOnPlace ? " by place" : "");
        if (!painted) {
          ASSERT_EQ(pixel[0], 0xEE) << where;
          ASSERT_EQ(pixel[2], 0xEE) << where;
          continue;
        }
        ASSERT_EQ(pixel[0], c.columns[x - 1]) << where;
        ASSERT_EQ(pixel[1], c.rows[y - 1]) << where;
        ASSERT_EQ(pixel[2], dependsOnPlace ? static_cast<uint8_t>(x + 16 * y) : 0xA5) << where;
      }
  }
}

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

// Source columns (labelled x in blue and x >> 8 in green, the row in red) along row y of a
// stretched strip: every pixel is from the source row labelled `tag`, the columns start at 0 and
// never go back, and each step skips no more than a shrink drops and each column repeats no more
// often than an enlargement repeats it.
void ExpectColumnsStepEvenly(const TestSurface& target, int y, uint8_t tag, int sourceWidth, int destWidth,
                             int fromColumn) {
  const int largestStep = (sourceWidth + destWidth - 1) / destWidth;
  const int longestRun = (destWidth + sourceWidth - 1) / sourceWidth;
  int previous = -1, run = 0;
  for (int x = fromColumn; x < destWidth; ++x) {
    const std::string where = "width " + std::to_string(destWidth) + ": " + std::to_string(x) + "," + std::to_string(y);
    ASSERT_EQ(target.At(x, y) >> 16, 0xFF00u | tag) << where;
    const int column = static_cast<int>(target.At(x, y) & 0xFFFF);
    ASSERT_GE(column, previous) << where;
    if (previous >= 0) {
      ASSERT_LE(column - previous, largestStep) << where;
    }
    run = column == previous ? run + 1 : 1;
    ASSERT_LE(run, longestRun) << where;
    previous = column;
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
  // (destination column, source column), worked out by hand: x * 40000 / 70001 rounded down;
  // from column 53688 on, x * 40000 is past 2^31.
  const std::pair<int, int> columns[] = {{0, 0},         {1, 0},         {2, 1},         {35000, 19999},
                                         {35001, 20000}, {53688, 30678}, {60000, 34285}, {70000, 39999}};
  for (int y = 0; y < 2; ++y)
    for (const auto& [x, expected] : columns)
      EXPECT_EQ(target.At(x, y), static_cast<uint32_t>(expected & 0xFFFF) | platform::kOpaque) << x;
  for (int y = 0; y < 2; ++y) ExpectColumnsStepEvenly(target, y, 0, kSourceWidth, kDestWidth, 0);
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
  // (width, source columns of destination columns 16, 17, 63 and the last), worked out by hand:
  // x * 300 / width rounded down.
  struct Case {
    int width;
    int at16, at17, at63, atLast;
  };
  const Case cases[] = {{93, 51, 54, 203, 296},  {94, 51, 54, 201, 296},  {100, 48, 51, 189, 297},
                        {103, 46, 49, 183, 297}, {104, 46, 49, 181, 297}, {113, 42, 45, 167, 297},
                        {115, 41, 44, 164, 297}, {116, 41, 43, 162, 297}, {150, 32, 34, 126, 298},
                        {151, 31, 33, 125, 298}, {299, 16, 17, 63, 298},  {301, 15, 16, 62, 299},
                        {450, 10, 11, 42, 299},  {600, 8, 8, 31, 299},    {1001, 4, 5, 18, 299}};
  for (const Case& c : cases) {
    for (const int clipLeft : {0, 7}) {
      TestSurface target(c.width, kHeight);
      StretchBitmap(source.View(), target.surface, {0, 0, c.width, kHeight}, {clipLeft, 0, c.width, kHeight}, GetParam());
      const std::string where = "width " + std::to_string(c.width) + ", clip from " + std::to_string(clipLeft);
      for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < clipLeft; ++x) {
          ASSERT_EQ(target.At(x, y), kUntouched) << where << ": " << x << "," << y;
        }
        if (clipLeft == 0) {
          EXPECT_EQ(target.At(0, y), SourcePixel(source, 0, y)) << where;
        }
        for (const auto& [x, column] : {std::pair{16, c.at16}, std::pair{17, c.at17}, std::pair{63, c.at63},
                                        std::pair{c.width - 1, c.atLast}}) {
          EXPECT_EQ(target.At(x, y), SourcePixel(source, column, y)) << where << ": " << x << "," << y;
        }
      }
      for (int y = 0; y < kHeight; ++y)
        ExpectColumnsStepEvenly(target, y, static_cast<uint8_t>(y + 1), kSourceWidth, c.width, clipLeft);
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

// The plain path, which every other path is compared with below, on a fixture of its own: each
// destination pixel written out as the source colour it must take (source column x * 4 / 7 and
// row y * 2 / 3 rounded down across the enlargement, x * 4 / 3 across the shrink). The fourth
// column's pixel, at the end of the row, is read a byte at a time.
TEST(StretchPlainPath, PaintsTheHandWorkedPixels) {
  const uint32_t colours[2][4] = {{0x102030, 0x405060, 0x708090, 0xA0B0C0}, {0xD0E0F0, 0x0F1E2D, 0x3C4B5A, 0x697887}};
  TBitmap source;
  source.SetSize(4, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) {
      uint8_t* p = source.ScanLine(y) + x * 3;
      p[0] = static_cast<uint8_t>(colours[y][x]), p[1] = static_cast<uint8_t>(colours[y][x] >> 8),
      p[2] = static_cast<uint8_t>(colours[y][x] >> 16);
    }
  const std::vector<uint32_t> enlarged = {
      0xFF102030, 0xFF102030, 0xFF405060, 0xFF405060, 0xFF708090, 0xFF708090, 0xFFA0B0C0,  //
      0xFF102030, 0xFF102030, 0xFF405060, 0xFF405060, 0xFF708090, 0xFF708090, 0xFFA0B0C0,  //
      0xFFD0E0F0, 0xFFD0E0F0, 0xFF0F1E2D, 0xFF0F1E2D, 0xFF3C4B5A, 0xFF3C4B5A, 0xFF697887};
  TestSurface target(7, 3);
  StretchBitmap(source.View(), target.surface, {0, 0, 7, 3}, {0, 0, 7, 3}, InstructionSet::Plain);
  EXPECT_EQ(target.pixels, enlarged);
  const std::vector<uint32_t> shrunk = {0xFF102030, 0xFF405060, 0xFF708090};
  TestSurface narrow(3, 1);
  StretchBitmap(source.View(), narrow.surface, {0, 0, 3, 1}, {0, 0, 3, 1}, InstructionSet::Plain);
  EXPECT_EQ(narrow.pixels, shrunk);
}

// The paths this processor can run, asked of the processor here rather than of the stretch.
std::vector<InstructionSet> PathsTheProcessorHas() {
  return kernel_test::TheProcessorHasOf({InstructionSet::Plain,
#if defined(__x86_64__) || defined(__i386__)
                                         InstructionSet::Ssse3, InstructionSet::Avx2, InstructionSet::Avx512Vbmi,
#elif defined(__aarch64__)
                                         InstructionSet::Neon,
#endif
  });
}

// Every path the processor has is offered, so the tests above and below run on each of them.
TEST(StretchPaths, TheStretchOffersEveryPathTheProcessorHas) {
  std::cout << "stretch paths of this processor: " << Names(PathsTheProcessorHas()) << "\n";
  EXPECT_EQ(Names(StretchCopies().OfThisCpu()), Names(PathsTheProcessorHas()));
}

// A conversion that keeps the surface pixel's four bytes: the image side of the stretch (its
// scratch row, and a repeated row copied within the image) with nothing lost.
class KeepBytes final : public platform::RowConversion {
 public:
  int BytesPerPixel() const override { return 4; }
  bool DependsOnPlace() const override { return false; }
  void ConvertRow(const uint32_t* source, int, int, int count, uint8_t* out) const override {
    std::memcpy(out, source, static_cast<std::size_t>(count) * 4);
  }
};

// Random bytes: a pixel from another column, row or channel differs from the right one.
TBitmap MakeNoiseBitmap(int width, int height) {
  std::mt19937 random(static_cast<uint32_t>(width * 1000 + height));
  TBitmap bitmap;
  bitmap.SetSize(width, height);
  for (int y = 0; y < height; ++y)
    for (int i = 0; i < width * 3; ++i) bitmap.ScanLine(y)[i] = static_cast<uint8_t>(random());
  return bitmap;
}

// Where two paintings first differ, or "" when they are the same.
std::string FirstDifference(const std::vector<uint32_t>& plain, const std::vector<uint32_t>& other, int stride) {
  for (std::size_t i = 0; i < plain.size(); ++i)
    if (plain[i] != other[i]) {
      std::ostringstream where;
      where << "first at " << i % stride << "," << i / stride << ": " << std::hex << other[i] << " for " << plain[i];
      return where.str();
    }
  return "";
}

// Each path against the plain one, every pixel of whole rows and of the border around them, into
// a surface and into an image: rows at 1:1 around each path's step (4, 8 and 16 pixels), widths
// around the groups' edges, enlargements, and shrinks on either side of each path's largest
// (3:1 for groups of four, 20 pixels in 8 columns for NEON's, 41 in 16 for AVX-512's).
TEST(StretchPaths, EveryPathPaintsThePlainPathsPixelsOverWholeRows) {
  struct Case {
    int sourceWidth, destWidth;
  };
  const Case cases[] = {
      {1, 1},     {4, 4},     {5, 5},     {15, 15},   {16, 16},   {17, 17},   {21, 21},   {22, 22},
      {31, 31},   {32, 32},   {33, 33},   {63, 63},   {64, 64},   {65, 65},   {129, 129}, {300, 300},
      {300, 299}, {300, 301}, {5, 16},    {5, 17},    {47, 64},   {47, 65},   {300, 913}, {300, 1201},
      {100, 15},  {100, 16},  {100, 17},  {100, 31},  {100, 32},  {100, 33},  {100, 63},  {100, 64},
      {100, 65},  {600, 240}, {600, 222}, {600, 220}, {600, 219}, {600, 214}, {600, 211}, {600, 210},
      {600, 209}, {600, 207}, {600, 201}, {600, 200}, {600, 199}, {600, 188}, {600, 181}, {600, 171},
      {600, 150}, {2, 1},     {3, 1},     {7, 3},
  };
  constexpr int kSourceHeight = 5, kDestHeight = 7;  // rows 0, 0, 1, 2, 2, 3, 4: some repeat
  std::vector<InstructionSet> compared;
  for (const InstructionSet path : PathsTheProcessorHas()) {
    if (path == InstructionSet::Plain) continue;
    for (const Case& c : cases) {
      const TBitmap source = MakeNoiseBitmap(c.sourceWidth, kSourceHeight);
      const int width = c.destWidth + 4, height = kDestHeight + 2;
      const TRect dest = Bounds(2, 1, c.destWidth, kDestHeight);
      for (const int clipLeft : {0, 5}) {
        const TRect clip{dest.Left + clipLeft, 0, 10000, 10000};
        const std::string where = std::string(InstructionSetName(path)) + ": " + std::to_string(c.sourceWidth) + " to " +
                                  std::to_string(c.destWidth) + ", clip from " + std::to_string(clipLeft) + ", ";
        TestSurface plain(width, height), other(width, height);
        StretchBitmap(source.View(), plain.surface, dest, clip, InstructionSet::Plain);
        StretchBitmap(source.View(), other.surface, dest, clip, path);
        ASSERT_EQ(FirstDifference(plain.pixels, other.pixels, width), "") << where << "surface";

        const KeepBytes keep;
        std::vector<uint32_t> plainImage(plain.pixels.size(), kUntouched), otherImage(plain.pixels.size(), kUntouched);
        StretchBitmap(source.View(), platform::ConvertedImage{reinterpret_cast<uint8_t*>(plainImage.data()), width,
                                                              height, width * 4, &keep},
                      dest, clip, InstructionSet::Plain);
        StretchBitmap(source.View(), platform::ConvertedImage{reinterpret_cast<uint8_t*>(otherImage.data()), width,
                                                              height, width * 4, &keep},
                      dest, clip, path);
        ASSERT_EQ(plainImage, plain.pixels) << where << "the plain path's image and surface";
        ASSERT_EQ(FirstDifference(plainImage, otherImage, width), "") << where << "image";
      }
    }
    compared.push_back(path);
  }
  std::cout << "compared with the plain path over whole rows: " << Names(compared) << "\n";
  EXPECT_EQ(Names(compared), Names(AfterPlain(PathsTheProcessorHas())));
}

}  // namespace
}  // namespace ui
