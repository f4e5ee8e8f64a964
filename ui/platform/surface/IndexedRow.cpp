// The indexed row's table and its loop, its copies and the choice among them. The vector copies
// themselves are in IndexedRowX86.cpp.
#include "ui/platform/surface/IndexedRow.h"

#include <utility>

#include "ui/platform/surface/ConvertedImage.h"
#include "ui/platform/surface/IndexedRowX86.h"

namespace ui::platform {

const KernelCopies& IndexedRowCopies() {
  static const KernelCopies copies{
      InstructionSet::Plain,
#if defined(__x86_64__) || defined(__i386__)
      InstructionSet::Avx2, InstructionSet::Avx512Vbmi,
#endif
  };
  return copies;
}

namespace {

// The 8 x 8 ordered-dither matrix: each threshold 0..63 once, neighbours far apart.
constexpr uint8_t kBayer[64] = {
    0,  32, 8,  40, 2,  34, 10, 42,  //
    48, 16, 56, 24, 50, 18, 58, 26,  //
    12, 44, 4,  36, 14, 46, 6,  38,  //
    60, 28, 52, 20, 62, 30, 54, 22,  //
    3,  35, 11, 43, 1,  33, 9,  41,  //
    51, 19, 59, 27, 49, 17, 57, 25,  //
    15, 47, 7,  39, 13, 45, 5,  37,  //
    63, 31, 55, 23, 61, 29, 53, 21,
};

// How many of `count` pixels a vector copy converted: none on Plain, the leading multiple of
// eight on Avx2, all of them on Avx512Vbmi.
int ConvertOnVectors(const indexed::RowFormat& format, InstructionSet copy, const uint32_t* source, int count,
                     uint8_t* out) {
  switch (copy) {
#if defined(__x86_64__) || defined(__i386__)
    case InstructionSet::Avx2: return indexed::ConvertAvx2(format, source, count, out);
    case InstructionSet::Avx512Vbmi: return indexed::ConvertAvx512Vbmi(format, source, count, out);
#endif
    default: return 0;
  }
}

}  // namespace

IndexedRows IndexedRows::ForCube(int levels, std::vector<uint32_t> pixels) {
  return IndexedRows(true, levels, std::move(pixels));
}

IndexedRows IndexedRows::ForRamp(std::vector<uint32_t> pixels) {
  const int levels = static_cast<int>(pixels.size());
  return IndexedRows(false, levels, std::move(pixels));
}

// Level of value v at threshold b: floor(v * (levels - 1) / 255 + (b + 0.5) / 64), in integers.
// Each output level is within one step (255 / (levels - 1)) of v, and over the 64 thresholds
// the levels average to v.
IndexedRows::IndexedRows(bool cube, int levels, std::vector<uint32_t> pixels)
    : cube_(cube), levels_(levels), pixels_(std::move(pixels)) {
  for (std::size_t i = 0; i < pixels_.size() && i < pixelBytes_.size(); ++i) pixelBytes_[i] = static_cast<uint8_t>(pixels_[i]);
  ditherLevels_.resize(64 * 256);
  const uint32_t steps = static_cast<uint32_t>(levels > 1 ? levels - 1 : 0);
  for (int place = 0; place < 64; ++place) {
    const uint32_t threshold = (2u * kBayer[place] + 1) * 255;
    for (uint32_t value = 0; value < 256; ++value) {
      ditherLevels_[static_cast<std::size_t>(place) * 256 + value] =
          static_cast<uint8_t>((value * steps * 128 + threshold) / (255 * 128));
    }
  }
}

void IndexedRows::Convert(const uint32_t* source, int x, int y, int count, int bytesPerPixel, bool msbFirst,
                          InstructionSet copy, uint8_t* out) const {
  if (copy != InstructionSet::Plain && bytesPerPixel == 1 && levels_ >= 1 && levels_ <= 256 && pixels_.size() <= 256) {
    indexed::RowFormat format{pixels_.data(), pixelBytes_.data(), static_cast<uint32_t>(levels_), cube_, {}};
    for (int k = 0; k < 8; ++k) format.offsets[k] = (2u * kBayer[(y & 7) * 8 + ((x + k) & 7)] + 1) * 255 / 128;
    // The whole row, or a multiple of 8 pixels: the table's loop below then starts on the same
    // place of the matrix.
    const int done = ConvertOnVectors(format, copy, source, count, out);
    source += done, out += done, x += done, count -= done;
  }
  const uint8_t* matrixRow = ditherLevels_.data() + static_cast<std::size_t>((y & 7) * 8) * 256;
  const auto levels = static_cast<uint32_t>(levels_);
  const bool cube = cube_;
  const auto indexAt = [&](int i) {
    const uint8_t* level = matrixRow + static_cast<std::size_t>((x + i) & 7) * 256;
    const uint32_t p = source[i];
    const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    if (cube) return (level[r] * levels + level[g]) * levels + level[b];
    return static_cast<uint32_t>(level[(77 * r + 150 * g + 29 * b + 128) >> 8]);  // luma, weights summing to 256
  };
  if (bytesPerPixel == 1) {  // the usual case: a byte a pixel
    for (int i = 0; i < count; ++i) out[i] = static_cast<uint8_t>(pixels_[indexAt(i)]);
    return;
  }
  for (int i = 0; i < count; ++i) StorePixel(pixels_[indexAt(i)], bytesPerPixel, msbFirst, out + i * bytesPerPixel);
}

}  // namespace ui::platform
