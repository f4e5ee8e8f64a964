#pragma once
// Rows of the 32-bit surface (native uint32_t 0xFFRRGGBB) written in a TrueColor pixel format of
// 8 to 32 bits per pixel in either byte order: the named formats by loops of their own, every
// other one through per-channel tables. The loops are compiled in copies for wider vectors where
// the processor has them; every copy writes the same bytes.
#include <array>
#include <bit>
#include <cstdint>

#include "ui/platform/surface/ConvertedImage.h"
#include "ui/platform/surface/InstructionSets.h"

namespace ui::platform {

constexpr bool kNativeMsbFirst = std::endian::native == std::endian::big;

// Which row loop a TrueColor format gets.
enum class TrueColorPath { Xrgb8888, Rgb565, Rgb555, Xrgb2101010, Masks };

// For the Masks loop: one table per channel (red, green, blue) holding each 8-bit value already
// scaled to its field and shifted into place.
using ChannelTables = std::array<std::array<uint32_t, 256>, 3>;

struct TrueColorFormat {
  TrueColorPath path;
  int bitsPerPixel;  // 8, 16, 24 or 32
  bool msbFirst;     // the image's byte order
  const ChannelTables& tables;
};

// The copies of the rows: Plain, and on x86-64 Avx2 (twice the pixels per instruction) and
// X86_64V4 (AVX-512, four times).
const KernelCopies& TrueColorRowCopies();

// Writes `count` pixels of `source` to `out` in `format`, on the copy given.
void TrueColorRow(const TrueColorFormat& format, InstructionSet copy, const uint32_t* source, int count, uint8_t* out);

}  // namespace ui::platform
