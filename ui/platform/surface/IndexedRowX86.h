#pragma once
// The indexed row's vector copies for x86 processors (IndexedRowX86.cpp), and what they need of a
// cube or ramp; IndexedRow.cpp calls them where the processor has their instruction set.
#include <cstdint>

namespace ui::platform::indexed {

struct RowFormat {
  const uint32_t* pixels;  // the pixel of each cube or ramp entry
  const uint8_t* bytes;    // the same as 256 bytes, zero past the last entry
  uint32_t levels;         // of each channel (cube) or of grey (ramp), at most 256
  bool cube;               // a colour cube; a grey ramp otherwise
  // For each of the eight columns from the row's first on: (2 * threshold + 1) * 255 / 128,
  // rounded down, of that column's place in the dither matrix.
  uint32_t offsets[8];
};

#if defined(__x86_64__) || defined(__i386__)
// Converts the leading multiple of eight of `count` pixels into a byte each, eight at a time with
// a gather for their pixels; returns how many it converted.
int ConvertAvx2(const RowFormat& format, const uint32_t* source, int count, uint8_t* out);
// Converts all `count` pixels, 64 at a time with byte permutes over the table; returns `count`.
int ConvertAvx512Vbmi(const RowFormat& format, const uint32_t* source, int count, uint8_t* out);
#endif

}  // namespace ui::platform::indexed
