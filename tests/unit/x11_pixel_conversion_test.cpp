// The conversion of the 32-bit surface to the pixel formats of X visuals: TrueColor of any masks
// in either byte order, and indexed visuals through a colour cube or grey ramp with dithering.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <numeric>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "ProcessorInstructionSets.h"
#include "ui/platform/x11/PixelConversion.h"

namespace {

using kernel_test::AfterPlain;
using kernel_test::Names;
using ui::platform::IndexedRowCopies;
using ui::platform::InstructionSet;
using ui::platform::InstructionSetName;
using ui::platform::TrueColorPath;
using ui::platform::TrueColorRowCopies;
using ui::platform::x11::ChannelMasks;
using ui::platform::x11::PixelConversion;
using ui::platform::x11::PixelLayout;

struct Format {
  std::string name;
  ChannelMasks masks;
  int bitsPerPixel;
};

const Format kFormats[] = {
    {"XRGB8888", {0xFF0000, 0xFF00, 0xFF}, 32},
    {"XBGR8888", {0xFF, 0xFF00, 0xFF0000}, 32},
    {"RGB888 packed", {0xFF0000, 0xFF00, 0xFF}, 24},
    {"RGB565", {0xF800, 0x07E0, 0x001F}, 16},
    {"BGR565", {0x001F, 0x07E0, 0xF800}, 16},
    {"RGB555", {0x7C00, 0x03E0, 0x001F}, 16},
    {"XRGB2101010", {0x3FF00000, 0xFFC00, 0x3FF}, 32},
    {"XBGR2101010", {0x3FF, 0xFFC00, 0x3FF00000}, 32},
    {"RGB332", {0xE0, 0x1C, 0x03}, 8},
};

// The pixel at index i of a converted row, read in the image's byte order.
uint32_t ReadPixel(const std::vector<uint8_t>& row, std::size_t i, PixelLayout layout) {
  const std::size_t bytes = static_cast<std::size_t>(layout.bitsPerPixel / 8);
  uint32_t value = 0;
  for (std::size_t b = 0; b < bytes; ++b) {
    const uint32_t byte = row[i * bytes + b];
    value |= layout.msbFirst ? byte << (8 * (bytes - 1 - b)) : byte << (8 * b);
  }
  return value;
}

std::vector<uint8_t> Convert(const PixelConversion& conversion, const std::vector<uint32_t>& source, int x = 0,
                             int y = 0) {
  std::vector<uint8_t> out(source.size() * static_cast<std::size_t>(conversion.BytesPerPixel()) + 1, 0xEE);
  conversion.ConvertRow(source.data(), x, y, static_cast<int>(source.size()), out.data());
  EXPECT_EQ(out.back(), 0xEE) << "wrote past the row";
  out.pop_back();
  return out;
}

std::vector<uint32_t> SampleColours() {
  std::vector<uint32_t> colours = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0x80FF01, 0x7F8081};
  std::mt19937 random(8);
  for (int i = 0; i < 200; ++i) colours.push_back(random() & 0xFFFFFF);
  return colours;
}

// A channel's field holds the 8-bit value scaled to the field's width: its top bits when the
// field is narrower; when wider, a value whose top 8 bits are the value and which is within one
// of the exact proportion (so 0 stays 0 and 255 becomes the field's full value).
void ExpectChannel(uint32_t pixel, uint32_t mask, uint32_t value, const std::string& where) {
  const int shift = __builtin_ctz(mask);
  const int bits = __builtin_popcount(mask);
  const uint32_t field = (pixel & mask) >> shift;
  if (bits <= 8) {
    EXPECT_EQ(field, value >> (8 - bits)) << where;
  } else {
    EXPECT_EQ(field >> (bits - 8), value) << where;
    const double exact = value * double((1u << bits) - 1) / 255.0;
    EXPECT_LT(std::abs(field - exact), 1.0) << where;
  }
}

TEST(X11PixelConversion, TrueColorPixelsCarryEachChannelInItsMaskInTheImagesByteOrder) {
  const std::vector<uint32_t> colours = SampleColours();
  for (const Format& format : kFormats) {
    for (const bool msbFirst : {false, true}) {
      const PixelLayout layout{format.bitsPerPixel, msbFirst};
      const std::vector<uint8_t> row = Convert(PixelConversion::ForTrueColor(format.masks, layout), colours);
      for (std::size_t i = 0; i < colours.size(); ++i) {
        const uint32_t pixel = ReadPixel(row, i, layout);
        const std::string where = format.name + (msbFirst ? " MSB" : " LSB") + " colour " + std::to_string(colours[i]);
        EXPECT_EQ(pixel & ~(format.masks.red | format.masks.green | format.masks.blue), 0u) << where;
        ExpectChannel(pixel, format.masks.red, (colours[i] >> 16) & 0xFF, where + " red");
        ExpectChannel(pixel, format.masks.green, (colours[i] >> 8) & 0xFF, where + " green");
        ExpectChannel(pixel, format.masks.blue, colours[i] & 0xFF, where + " blue");
      }
    }
  }
}

// The copies of the TrueColor rows this processor can run, asked of the processor here rather
// than of the conversion.
std::vector<InstructionSet> CopiesTheProcessorHas() {
  return kernel_test::TheProcessorHasOf({InstructionSet::Plain,
#if defined(__x86_64__)
                                         InstructionSet::Avx2, InstructionSet::X86_64V4,
#endif
  });
}

TEST(X11PixelConversion, TheConversionOffersEveryCopyTheProcessorHas) {
  std::cout << "TrueColor row copies of this processor: " << Names(CopiesTheProcessorHas()) << "\n";
  EXPECT_EQ(Names(TrueColorRowCopies().OfThisCpu()), Names(CopiesTheProcessorHas()));
}

// Two colours in every format, worked out by hand: 0x123456 and 0xFF8001. A narrow field keeps
// the channel's top bits (0x34 in six bits is 0x0D); a 10-bit field repeats the top two bits below
// the value (0x56 is 0x158 | 0x1 = 0x159, 0x80 is 0x202). Every copy of the rows, the baseline
// that the others are compared with below among them.
TEST(X11PixelConversion, TrueColorPixelsOfHandWorkedColours) {
  struct Case {
    const char* format;
    uint32_t of123456, ofFF8001;
  };
  const Case cases[] = {
      {"XRGB8888", 0x00123456, 0x00FF8001},    {"XBGR8888", 0x00563412, 0x000180FF},
      {"RGB888 packed", 0x123456, 0xFF8001},   {"RGB565", 0x11AA, 0xFC00},
      {"BGR565", 0x51A2, 0x041F},              {"RGB555", 0x08CA, 0x7E00},
      {"XRGB2101010", 0x04834159, 0x3FF80804}, {"XBGR2101010", 0x15934048, 0x00480BFF},
      {"RGB332", 0x05, 0xF0},
  };
  for (const Case& c : cases) {
    const Format& format = *std::find_if(std::begin(kFormats), std::end(kFormats),
                                         [&](const Format& f) { return f.name == c.format; });
    for (const bool msbFirst : {false, true}) {
      const PixelLayout layout{format.bitsPerPixel, msbFirst};
      for (const InstructionSet copy : CopiesTheProcessorHas()) {
        for (const bool byMasks : {false, true}) {
          PixelConversion conversion = byMasks ? PixelConversion::ForTrueColorByMasks(format.masks, layout)
                                               : PixelConversion::ForTrueColor(format.masks, layout);
          conversion.UseTrueColorRows(copy);
          const std::vector<uint8_t> row = Convert(conversion, {0x123456, 0xFF8001});
          const std::string where = std::string(c.format) + (msbFirst ? " MSB " : " LSB ") + InstructionSetName(copy);
          EXPECT_EQ(ReadPixel(row, 0, layout), c.of123456) << where;
          EXPECT_EQ(ReadPixel(row, 1, layout), c.ofFF8001) << where;
        }
      }
    }
  }
  // The bytes themselves, in either order: RGB565 0x11AA.
  const ChannelMasks rgb565{0xF800, 0x07E0, 0x001F};
  EXPECT_EQ(Convert(PixelConversion::ForTrueColor(rgb565, {16, true}), {0x123456}), (std::vector<uint8_t>{0x11, 0xAA}));
  EXPECT_EQ(Convert(PixelConversion::ForTrueColor(rgb565, {16, false}), {0x123456}), (std::vector<uint8_t>{0xAA, 0x11}));
}

// Every pair of values of two neighbouring channels, the third one varying with them: where a
// named loop shifted a bit into the wrong channel or dropped one, some colour here shows it.
std::vector<uint32_t> ChannelPairColours() {
  std::vector<uint32_t> colours;
  for (uint32_t a = 0; a < 256; ++a) {
    for (uint32_t b = 0; b < 256; ++b) {
      const uint32_t c = (a * 7 + b * 13) & 0xFF;
      colours.push_back(a << 16 | b << 8 | c);
      colours.push_back(c << 16 | a << 8 | b);
      colours.push_back(b << 16 | c << 8 | a);
    }
  }
  return colours;
}

TEST(X11PixelConversion, NamedFormatsTakeTheirOwnLoopAndAgreeWithTheMasks) {
  const std::vector<uint32_t> colours = ChannelPairColours();
  struct Case {
    ChannelMasks masks;
    int bitsPerPixel;
    TrueColorPath path;
  };
  for (const Case& c : {Case{{0xFF0000, 0xFF00, 0xFF}, 32, TrueColorPath::Xrgb8888},
                        Case{{0xF800, 0x07E0, 0x001F}, 16, TrueColorPath::Rgb565},
                        Case{{0x7C00, 0x03E0, 0x001F}, 16, TrueColorPath::Rgb555},
                        Case{{0x3FF00000, 0xFFC00, 0x3FF}, 32, TrueColorPath::Xrgb2101010}}) {
    for (const bool msbFirst : {false, true}) {
      const PixelLayout layout{c.bitsPerPixel, msbFirst};
      const PixelConversion named = PixelConversion::ForTrueColor(c.masks, layout);
      ASSERT_EQ(named.Path(), c.path);
      const PixelConversion general = PixelConversion::ForTrueColorByMasks(c.masks, layout);
      ASSERT_EQ(general.Path(), TrueColorPath::Masks);
      EXPECT_TRUE(Convert(named, colours) == Convert(general, colours))
          << "path " << static_cast<int>(c.path) << (msbFirst ? " MSB" : " LSB");
    }
  }
}

// Each copy of the rows against the baseline, every byte of whole rows and the byte after them:
// every format in either byte order, through its named loop and through the masks, on every pair
// of neighbouring channels' values, in rows around the vector loops' steps (up to 64 bytes) and
// their tails, from places of the row on and off the vectors' alignment.
TEST(X11PixelConversion, EveryCopyWritesTheBaselinesBytesOverWholeRows) {
  const std::vector<uint32_t> colours = ChannelPairColours();
  std::vector<int> counts(33);
  std::iota(counts.begin(), counts.end(), 1);
  for (const int count : {63, 64, 65, 127, 128, 129, 1000}) counts.push_back(count);
  const auto convert = [](const PixelConversion& conversion, const uint32_t* source, int count, std::size_t outAt) {
    std::vector<uint8_t> out(outAt + static_cast<std::size_t>(count * conversion.BytesPerPixel()) + 1, 0xEE);
    conversion.ConvertRow(source, 0, 0, count, out.data() + outAt);
    return out;
  };
  std::vector<InstructionSet> compared;
  for (const InstructionSet copy : CopiesTheProcessorHas()) {
    if (copy == InstructionSet::Plain) continue;
    for (const Format& format : kFormats) {
      for (const bool msbFirst : {false, true}) {
        for (const bool byMasks : {false, true}) {
          const PixelLayout layout{format.bitsPerPixel, msbFirst};
          const auto make = [&] {
            return byMasks ? PixelConversion::ForTrueColorByMasks(format.masks, layout)
                           : PixelConversion::ForTrueColor(format.masks, layout);
          };
          PixelConversion baseline = make(), other = make();
          baseline.UseTrueColorRows(InstructionSet::Plain);
          other.UseTrueColorRows(copy);
          const std::string where = std::string(InstructionSetName(copy)) + ", " + format.name + (msbFirst ? " MSB" : " LSB") +
                                    (byMasks ? " by masks" : "");
          EXPECT_EQ(convert(baseline, colours.data(), static_cast<int>(colours.size()), 0),
                    convert(other, colours.data(), static_cast<int>(colours.size()), 0))
              << where << ": every colour";
          for (const int count : counts)
            for (const std::size_t at : {0, 1, 3}) {
              for (std::size_t start = at; start + static_cast<std::size_t>(count) <= colours.size(); start += 24011)
                ASSERT_EQ(convert(baseline, colours.data() + start, count, at), convert(other, colours.data() + start, count, at))
                    << where << ": " << count << " pixels from colour " << start << ", written from byte " << at;
            }
        }
      }
    }
    compared.push_back(copy);
  }
  std::cout << "compared with the baseline over whole rows: " << Names(compared) << "\n";
  EXPECT_EQ(Names(compared), Names(AfterPlain(CopiesTheProcessorHas())));
}

TEST(X11PixelConversion, OnlyXrgb8888InOurOwnByteOrderNeedsNoConversion) {
  const bool nativeMsb = std::endian::native == std::endian::big;
  EXPECT_TRUE(PixelConversion::ForTrueColor({0xFF0000, 0xFF00, 0xFF}, {32, nativeMsb}).IsIdentity());
  EXPECT_FALSE(PixelConversion::ForTrueColor({0xFF0000, 0xFF00, 0xFF}, {32, !nativeMsb}).IsIdentity());
  EXPECT_FALSE(PixelConversion::ForTrueColor({0xFF0000, 0xFF00, 0xFF}, {24, nativeMsb}).IsIdentity());
  EXPECT_FALSE(PixelConversion::ForTrueColor({0xFF, 0xFF00, 0xFF0000}, {32, nativeMsb}).IsIdentity());
  EXPECT_FALSE(PixelConversion::ForTrueColor({0xF800, 0x07E0, 0x001F}, {16, nativeMsb}).IsIdentity());
}

// A 6 x 6 x 6 cube whose pixel values are 40 + index, as a colormap might hand them out.
PixelConversion Cube() {
  std::vector<uint32_t> pixels(216);
  std::iota(pixels.begin(), pixels.end(), 40u);
  return PixelConversion::ForColourCube(6, pixels, {8, false});
}

uint32_t CubeColour(uint8_t pixel) {
  const uint32_t index = pixel - 40u;
  return (index / 36 * 51) << 16 | (index / 6 % 6 * 51) << 8 | (index % 6 * 51);
}

int Channel(uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFF); }

TEST(X11PixelConversion, ColourCubePixelsAreCubeColoursWithinOneStepAndAverageToTheSource) {
  const PixelConversion cube = Cube();
  for (const uint32_t colour : SampleColours()) {
    int sums[3] = {};
    for (int y = 0; y < 8; ++y) {
      const std::vector<uint8_t> row = Convert(cube, std::vector<uint32_t>(8, colour), 0, y);
      for (const uint8_t pixel : row) {
        ASSERT_GE(pixel, 40);
        ASSERT_LT(pixel, 40 + 216);
        const uint32_t shown = CubeColour(pixel);
        for (int c = 0; c < 3; ++c) {
          const int shift = 16 - 8 * c;
          EXPECT_LE(std::abs(Channel(shown, shift) - Channel(colour, shift)), 51) << std::hex << colour;
          sums[c] += Channel(shown, shift);
        }
      }
    }
    // Over the 8 x 8 matrix the dithered levels average to the source within a level's 1/64.
    for (int c = 0; c < 3; ++c) {
      EXPECT_LE(std::abs(sums[c] / 64.0 - Channel(colour, 16 - 8 * c)), 1.0) << std::hex << colour << " channel " << c;
    }
  }
}

TEST(X11PixelConversion, ColoursOnTheCubeAreShownWithoutDither) {
  const PixelConversion cube = Cube();
  for (const uint32_t colour : {0x000000u, 0xFFFFFFu, 0x336699u, 0xCC0033u}) {
    for (int y = 0; y < 8; ++y) {
      for (const uint8_t pixel : Convert(cube, std::vector<uint32_t>(8, colour), 3, y)) {
        EXPECT_EQ(CubeColour(pixel), colour) << std::hex << colour;
      }
    }
  }
}

// Mid grey 0x808080 on the 6-level cube lies between levels 2 and 3 (102 and 153): a place shows
// level 3 where 128 * 5 / 255 + (threshold + 0.5) / 64 = 2.51 + ... reaches 3, that is where its
// threshold in the 8 x 8 matrix is 31 or more. Worked out by hand from the matrix, row y & 7,
// column x & 7; pixel 40 + 43 * level: 126 for level 2, 169 for level 3. The rows are long
// enough for the vector paths' widest step and a tail, and start off the matrix's columns.
TEST(X11PixelConversion, MidGreyDithersToTheHandWorkedPattern) {
  constexpr uint8_t L = 126, H = 169;
  const uint8_t expected[8][8] = {
      {L, H, L, H, L, H, L, H}, {H, L, H, L, H, L, H, L}, {L, H, L, H, L, H, L, H}, {H, L, H, L, H, L, H, L},
      {L, H, L, H, L, H, L, H}, {H, L, H, L, H, L, H, L}, {L, H, L, H, L, H, L, H}, {H, H, H, L, H, L, H, L},
  };
  for (const InstructionSet path : IndexedRowCopies().OfThisCpu()) {
    PixelConversion cube = Cube();
    cube.UseIndexedRows(path);
    for (const int x : {0, 5}) {
      for (int y = 0; y < 8; ++y) {
        const std::vector<uint8_t> row = Convert(cube, std::vector<uint32_t>(150, 0x808080), x, y + 8);
        for (int i = 0; i < 150; ++i)
          ASSERT_EQ(row[i], expected[y][(x + i) & 7]) << InstructionSetName(path) << ": row " << y << ", column " << x + i;
      }
    }
  }
}

// The edges of the tables: black and white take the first and last entry everywhere, on the cube
// and on a full ramp of 256 levels, on every path, along rows with a tail after the widest step.
TEST(X11PixelConversion, BlackAndWhiteTakeTheFirstAndLastEntry) {
  std::vector<uint32_t> greys(256);
  std::iota(greys.begin(), greys.end(), 0u);
  std::reverse(greys.begin(), greys.end());  // pixel 255 is black: the entry, not the level, is looked up
  for (const InstructionSet path : IndexedRowCopies().OfThisCpu()) {
    PixelConversion ramp = PixelConversion::ForGreyRamp(greys, {8, false});
    PixelConversion cube = Cube();
    ramp.UseIndexedRows(path);
    cube.UseIndexedRows(path);
    for (int y = 0; y < 8; ++y) {
      for (const auto& [conversion, black, white] : {std::tuple{&cube, 40, 40 + 215}, std::tuple{&ramp, 255, 0}}) {
        const std::vector<uint8_t> blacks = Convert(*conversion, std::vector<uint32_t>(139, 0x000000), 3, y);
        const std::vector<uint8_t> whites = Convert(*conversion, std::vector<uint32_t>(139, 0xFFFFFF), 3, y);
        for (int i = 0; i < 139; ++i) {
          ASSERT_EQ(blacks[i], black) << InstructionSetName(path) << ": row " << y << ", column " << i;
          ASSERT_EQ(whites[i], white) << InstructionSetName(path) << ": row " << y << ", column " << i;
        }
      }
    }
  }
}

// An indexed visual of more than 8 bits a pixel: each entry's pixel value written whole, in the
// image's byte order. Black and white on a ramp of two levels take its first and last entry at
// every place of the matrix.
TEST(X11PixelConversion, WideIndexedPixelsAreWrittenInTheImagesByteOrder) {
  struct Case {
    int bitsPerPixel;
    bool msbFirst;
    std::vector<uint8_t> black, white;
  };
  const Case cases[] = {{16, true, {0x12, 0x34}, {0xAB, 0xCD}},
                        {16, false, {0x34, 0x12}, {0xCD, 0xAB}},
                        {32, true, {0x00, 0x00, 0x12, 0x34}, {0x00, 0x00, 0xAB, 0xCD}},
                        {32, false, {0x34, 0x12, 0x00, 0x00}, {0xCD, 0xAB, 0x00, 0x00}}};
  for (const Case& c : cases) {
    const PixelConversion ramp = PixelConversion::ForGreyRamp({0x1234, 0xABCD}, {c.bitsPerPixel, c.msbFirst});
    for (int x = 0; x < 8; ++x)
      for (int y = 0; y < 8; ++y) {
        const std::string where = std::to_string(c.bitsPerPixel) + (c.msbFirst ? " MSB" : " LSB") + " at " +
                                  std::to_string(x) + "," + std::to_string(y);
        EXPECT_EQ(Convert(ramp, {0x000000}, x, y), c.black) << where;
        EXPECT_EQ(Convert(ramp, {0xFFFFFF}, x, y), c.white) << where;
      }
  }
}

TEST(X11PixelConversion, DitherDependsOnThePixelsPlaceOnlySoAPartMatchesTheWhole) {
  const PixelConversion cube = Cube();
  std::vector<uint32_t> row(40);
  for (std::size_t i = 0; i < row.size(); ++i) row[i] = 0x7F3A91u + static_cast<uint32_t>(i) * 0x010203u;
  const std::vector<uint8_t> whole = Convert(cube, row, 0, 13);
  const std::vector<uint32_t> tail(row.begin() + 11, row.end());
  const std::vector<uint8_t> part = Convert(cube, tail, 11, 13);
  EXPECT_TRUE(std::equal(part.begin(), part.end(), whole.begin() + 11));
}

// Colours and their luma 0.299 R + 0.587 G + 0.114 B, worked out by hand (red 76.245, green
// 149.685, blue 29.07, 0x123456 45.71); the ramp may differ from it by one in integer weights.
struct LumaCase {
  uint32_t colour;
  int luma;
};
const LumaCase kLumas[] = {{0x000000, 0},  {0xFFFFFF, 255}, {0xFF0000, 76},  {0x00FF00, 150},
                           {0x0000FF, 29}, {0x123456, 46},  {0x808080, 128}};

// Each pixel within a step of the luma (a full ramp shows the luma itself, within the weights'
// one), and over the 8 x 8 matrix the greys average to it within a 64th of a step, plus the
// weights' one and the table's rounding: two levels show as many white dots of the 64 as the
// luma's share of 255 (19 for red, 32 for mid grey).
TEST(X11PixelConversion, GreyRampShowsTheLumaWithinOneStepAndAveragesToIt) {
  for (const auto& [levels, tolerance] : {std::pair{256, 1}, std::pair{16, 18}, std::pair{2, 0}}) {
    std::vector<uint32_t> pixels(static_cast<std::size_t>(levels));
    std::iota(pixels.begin(), pixels.end(), 0u);
    const PixelConversion ramp = PixelConversion::ForGreyRamp(pixels, {8, false});
    const double step = 255.0 / (levels - 1);
    for (const LumaCase& c : kLumas) {
      const std::string where = std::to_string(levels) + " levels, colour " + std::to_string(c.colour);
      int sum = 0;
      for (int y = 0; y < 8; ++y) {
        for (const uint8_t pixel : Convert(ramp, std::vector<uint32_t>(8, c.colour), 0, y)) {
          ASSERT_LT(pixel, levels) << where;
          const int grey = pixel * 255 / (levels - 1);
          if (levels > 2) {  // two levels: black or white
            EXPECT_LE(std::abs(grey - c.luma), tolerance) << where;
          }
          sum += grey;
        }
      }
      EXPECT_LE(std::abs(sum / 64.0 - c.luma), 1.5 + step / 64) << where;
    }
  }
}

TEST(X11PixelConversion, IndexedPixelsWiderThanAByteFollowTheByteOrder) {
  for (const bool msbFirst : {false, true}) {
    const PixelConversion ramp = PixelConversion::ForGreyRamp({0x0102, 0x0304}, {16, msbFirst});
    const std::vector<uint8_t> row = Convert(ramp, {0x000000, 0xFFFFFF});
    EXPECT_EQ(ReadPixel(row, 0, {16, msbFirst}), 0x0102u);
    EXPECT_EQ(ReadPixel(row, 1, {16, msbFirst}), 0x0304u);
  }
}

}  // namespace
