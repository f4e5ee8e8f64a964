#pragma once
// Rows of the 32-bit surface (native uint32_t 0xFFRRGGBB) written for an indexed display: each
// pixel's colour dithered (an 8 x 8 ordered dither) to a level of a colour cube or a grey ramp,
// and that entry's pixel value written. On x86 processors with vector instructions the levels are
// worked out with integer arithmetic instead of the table (it gives the table's levels exactly),
// and the pixel fetched from the colormap's table: with one gather for eight pixels (AVX2), or
// with byte permutes over the whole table for 64 (AVX-512 VBMI).
#include <array>
#include <cstdint>
#include <vector>

#include "ui/platform/surface/InstructionSets.h"

namespace ui::platform {

// The copies of an indexed row: Plain, the dither table a pixel at a time, on any processor; on
// x86 Avx2, eight pixels at a time with a gather for their pixels, and Avx512Vbmi, 64 at a time
// with permutes over the table, the row's last ones too. The vector copies write a byte a pixel,
// for up to 256 entries: every 8-bit indexed visual. Every copy writes the same pixels.
const KernelCopies& IndexedRowCopies();

// The dithered rows of one colour cube or grey ramp.
class IndexedRows {
 public:
  // A colour cube of levels^3 entries, index (r * levels + g) * levels + b, each the pixel value
  // the colormap gave that colour.
  static IndexedRows ForCube(int levels, std::vector<uint32_t> pixels);
  // A grey ramp of pixels.size() levels, darkest first.
  static IndexedRows ForRamp(std::vector<uint32_t> pixels);

  // Writes `count` pixels, which lie at (x, y), to `out` in `bytesPerPixel` bytes each in the given
  // byte order, on the copy given. Dithering depends on (x, y) only, so a repainted part matches
  // its surroundings.
  void Convert(const uint32_t* source, int x, int y, int count, int bytesPerPixel, bool msbFirst, InstructionSet copy,
               uint8_t* out) const;

 private:
  IndexedRows(bool cube, int levels, std::vector<uint32_t> pixels);

  bool cube_ = false;
  int levels_ = 0;  // of each channel (cube) or of grey (ramp)
  // For each of the 64 places of the 8 x 8 threshold matrix, the level each channel value
  // dithers to there.
  std::vector<uint8_t> ditherLevels_;
  std::vector<uint32_t> pixels_;  // the pixel for each cube or ramp entry
  std::array<uint8_t, 256> pixelBytes_{};  // the same in a byte each, for up to 256 entries
};

}  // namespace ui::platform
