// The vector rows of 8-bit indexed visuals against the dither table, whole rows pixel for pixel:
// a screen shows what the fastest path its processor has writes, and the other tests see mostly
// that one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ProcessorInstructionSets.h"
#include "ui/platform/x11/PixelConversion.h"

namespace {

using kernel_test::AfterPlain;
using kernel_test::Names;
using ui::platform::IndexedRowCopies;
using ui::platform::InstructionSet;
using ui::platform::InstructionSetName;
using ui::platform::x11::PixelConversion;

// The paths this processor can run, asked of the processor here rather than of the rows.
std::vector<InstructionSet> PathsTheProcessorHas() {
  return kernel_test::TheProcessorHasOf({InstructionSet::Plain,
#if defined(__x86_64__) || defined(__i386__)
                                         InstructionSet::Avx2, InstructionSet::Avx512Vbmi,
#endif
  });
}

TEST(X11IndexedRows, TheRowsOfferEveryPathTheProcessorHas) {
  std::cout << "indexed row paths of this processor: " << Names(PathsTheProcessorHas()) << "\n";
  EXPECT_EQ(Names(IndexedRowCopies().OfThisCpu()), Names(PathsTheProcessorHas()));
}

// The entries' pixels shuffled: an entry off by one, or a level taken for an entry, shows.
std::vector<uint32_t> ShuffledPixels(std::size_t entries) {
  std::vector<uint32_t> pixels(256);
  std::iota(pixels.begin(), pixels.end(), 0u);
  std::shuffle(pixels.begin(), pixels.end(), std::mt19937(static_cast<uint32_t>(entries)));
  pixels.resize(entries);
  return pixels;
}

// Every grey, then random colours, with black, white and mid grey among them: for the tables'
// ends and middle, and for every rounding of the luma.
std::vector<uint32_t> Colours() {
  std::vector<uint32_t> colours;
  for (uint32_t v = 0; v < 256; ++v) colours.push_back(v * 0x010101);
  std::mt19937 random(4096);
  while (colours.size() < 4096) {
    const std::size_t i = colours.size();
    colours.push_back(i % 5 ? random() & 0xFFFFFF : (i / 5) % 3 == 0 ? 0 : (i / 5) % 3 == 1 ? 0xFFFFFF : 0x808080);
  }
  return colours;
}

// The row's bytes and the byte after them, which must stay as it was.
std::vector<uint8_t> Convert(const PixelConversion& conversion, const std::vector<uint32_t>& source, int x, int y) {
  std::vector<uint8_t> out(source.size() + 1, 0xEE);
  conversion.ConvertRow(source.data(), x, y, static_cast<int>(source.size()), out.data());
  return out;
}

std::string FirstDifference(const std::vector<uint8_t>& table, const std::vector<uint8_t>& other) {
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i] != other[i]) {
      std::ostringstream where;
      where << "first at " << i << ": " << int(other[i]) << " for " << int(table[i]);
      return where.str();
    }
  return "";
}

// Each vector path against the table on cubes and ramps from two levels to 256 entries: every
// colour above in rows of lengths around the paths' steps (8 and 64 pixels) and their tails,
// starting on different places of the dither matrix, on each of its rows.
TEST(X11IndexedRows, EveryPathWritesTheTablesPixelsOverWholeRows) {
  struct Format {
    const char* name;
    bool cube;
    int levels;
  };
  const Format formats[] = {{"cube of 2", true, 2},  {"cube of 5", true, 5},  {"cube of 6", true, 6},
                            {"ramp of 2", false, 2}, {"ramp of 16", false, 16}, {"ramp of 256", false, 256}};
  const int counts[] = {1, 7, 8, 9, 15, 16, 17, 63, 64, 65, 71, 127, 128, 129, 200};
  const std::vector<uint32_t> colours = Colours();
  std::vector<InstructionSet> compared;
  for (const InstructionSet path : PathsTheProcessorHas()) {
    if (path == InstructionSet::Plain) continue;
    for (const Format& format : formats) {
      const std::size_t entries = static_cast<std::size_t>(
          format.cube ? format.levels * format.levels * format.levels : format.levels);
      const std::vector<uint32_t> pixels = ShuffledPixels(entries);
      const auto make = [&] {
        return format.cube ? PixelConversion::ForColourCube(format.levels, pixels, {8, false})
                           : PixelConversion::ForGreyRamp(pixels, {8, false});
      };
      PixelConversion table = make(), other = make();
      table.UseIndexedRows(InstructionSet::Plain);
      other.UseIndexedRows(path);
      for (const int count : counts) {
        for (std::size_t start = 0; start + static_cast<std::size_t>(count) <= colours.size(); start += count) {
          const std::vector<uint32_t> row(colours.begin() + static_cast<std::ptrdiff_t>(start),
                                          colours.begin() + static_cast<std::ptrdiff_t>(start) + count);
          for (const int x : {0, 3, 8, 13})
            for (int y = 5; y < 13; ++y)
              ASSERT_EQ(FirstDifference(Convert(table, row, x, y), Convert(other, row, x, y)), "")
                  << InstructionSetName(path) << ", " << format.name << ": " << count << " pixels from " << x << "," << y
                  << ", colours from " << start;
        }
      }
    }
    compared.push_back(path);
  }
  std::cout << "compared with the table over whole rows: " << Names(compared) << "\n";
  EXPECT_EQ(Names(compared), Names(AfterPlain(PathsTheProcessorHas())));
}

}  // namespace
