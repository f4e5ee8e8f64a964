#pragma once
// The dithered row of an 8-bit indexed visual on x86 processors with vector instructions: the
// level of each channel worked out with integer arithmetic instead of the table (it gives the
// table's levels exactly), and the pixel fetched from the colormap's table: with one gather for
// eight pixels (AVX2), or with byte permutes over the whole table for 64 (AVX-512 VBMI).
#include <cstdint>

#include "ui/platform/surface/InstructionSets.h"

namespace ui::platform {

// The copies of an 8-bit indexed row: Plain, the dither table a pixel at a time (the
// conversion's own loop), on any processor; on x86 Avx2, eight pixels at a time with a gather for
// their pixels, and Avx512Vbmi, 64 at a time with permutes over the table, the row's last ones
// too. Every copy writes the same pixels.
const KernelCopies& IndexedRowCopies();

struct IndexedRowFormat {
  const uint32_t* pixels;  // the visual's pixel of each cube or ramp entry
  const uint8_t* bytes;    // the same as 256 bytes, zero past the last entry
  uint32_t levels;         // of each channel (cube) or of grey (ramp), at most 256
  bool cube;               // a colour cube; a grey ramp otherwise
  // For each of the eight columns from the row's first on: (2 * threshold + 1) * 255 / 128,
  // rounded down, of that column's place in the dither matrix.
  uint32_t offsets[8];
};

// Converts pixels into one byte each on the copy given and returns how many it converted: none
// on Plain, the leading multiple of eight of `count` on Avx2, all of them on Avx512Vbmi. The
// caller converts the rest through the table.
int IndexedRow(const IndexedRowFormat& format, InstructionSet copy, const uint32_t* source, int count, uint8_t* out);

}  // namespace ui::platform
