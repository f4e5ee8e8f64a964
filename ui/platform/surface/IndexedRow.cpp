// The dither table and its loop, and the vector copies, each compiled for its instruction set.
#include "ui/platform/surface/IndexedRow.h"

#include <cstring>
#include <utility>

#include "ui/platform/surface/ConvertedImage.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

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

// What the vector copies need of a cube or ramp.
struct IndexedRowFormat {
  const uint32_t* pixels;  // the pixel of each cube or ramp entry
  const uint8_t* bytes;    // the same as 256 bytes, zero past the last entry
  uint32_t levels;         // of each channel (cube) or of grey (ramp), at most 256
  bool cube;               // a colour cube; a grey ramp otherwise
  // For each of the eight columns from the row's first on: (2 * threshold + 1) * 255 / 128,
  // rounded down, of that column's place in the dither matrix.
  uint32_t offsets[8];
};

#if defined(__x86_64__) || defined(__i386__)

// The table's level floor((v * steps * 128 + (2 * threshold + 1) * 255) / (255 * 128)) is
// floor((v * steps + offset) / 255), offset being the threshold term over 128 rounded down; that
// sum is below 2^16 for up to 256 levels, where multiplying by 0x8081 and shifting by 23 divides
// it by 255 exactly.
__attribute__((target("avx2"))) inline __m256i Level(__m256i value, __m256i steps, __m256i offsets) {
  return _mm256_srli_epi32(_mm256_mullo_epi32(_mm256_add_epi32(_mm256_mullo_epi32(value, steps), offsets),
                                              _mm256_set1_epi32(0x8081)),
                           23);
}

// The leading multiple of eight of `count` pixels.
__attribute__((target("avx2"))) int ConvertAvx2(const IndexedRowFormat& format, const uint32_t* source, int count,
                                                uint8_t* out) {
  const __m256i offsets = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(format.offsets));
  const __m256i steps = _mm256_set1_epi32(static_cast<int>(format.levels - 1));
  const __m256i levels = _mm256_set1_epi32(static_cast<int>(format.levels));
  const __m256i low = _mm256_set1_epi32(0xFF);
  // The low byte of each pixel value, the four of each lane together, then the two lanes'.
  const __m256i lowBytes = _mm256_setr_epi8(0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,  //
                                            0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
  const __m256i lanesTogether = _mm256_setr_epi32(0, 4, 1, 1, 1, 1, 1, 1);
  const auto* table = reinterpret_cast<const int*>(format.pixels);
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
    const __m256i r = _mm256_and_si256(_mm256_srli_epi32(p, 16), low);
    const __m256i g = _mm256_and_si256(_mm256_srli_epi32(p, 8), low);
    const __m256i b = _mm256_and_si256(p, low);
    __m256i index;
    if (format.cube) {
      const __m256i redGreen = _mm256_add_epi32(_mm256_mullo_epi32(Level(r, steps, offsets), levels),
                                                Level(g, steps, offsets));
      index = _mm256_add_epi32(_mm256_mullo_epi32(redGreen, levels), Level(b, steps, offsets));
    } else {  // luma, weights summing to 256
      const __m256i weighted =
          _mm256_add_epi32(_mm256_add_epi32(_mm256_mullo_epi32(r, _mm256_set1_epi32(77)),
                                            _mm256_mullo_epi32(g, _mm256_set1_epi32(150))),
                           _mm256_add_epi32(_mm256_mullo_epi32(b, _mm256_set1_epi32(29)), _mm256_set1_epi32(128)));
      index = Level(_mm256_srli_epi32(weighted, 8), steps, offsets);
    }
    const __m256i pixel = _mm256_i32gather_epi32(table, index, 4);
    const __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(pixel, lowBytes), lanesTogether);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm256_castsi256_si128(bytes));
  }
  return i;
}

#define WHEELVIEW_VBMI __attribute__((target("avx512f,avx512bw,avx512vbmi")))

// The same level in 16-bit lanes: the high half of the product, shifted by 7 more.
WHEELVIEW_VBMI inline __m512i Level16(__m512i value, __m512i steps, __m512i offsets) {
  const __m512i sum = _mm512_add_epi16(_mm512_mullo_epi16(value, steps), offsets);
  return _mm512_srli_epi16(_mm512_mulhi_epu16(sum, _mm512_set1_epi16(static_cast<short>(0x8081))), 7);
}

// Where byte `at` of each of 32 pixels in two registers is, for a permute into 16-bit lanes.
struct alignas(64) BytePick {
  uint8_t at[64];
};

constexpr BytePick ChannelPick(int at) {
  BytePick pick{};
  for (int k = 0; k < 32; ++k) pick.at[2 * k] = static_cast<uint8_t>(4 * k + at);
  return pick;
}

constexpr BytePick kRedPick = ChannelPick(2), kGreenPick = ChannelPick(1), kBluePick = ChannelPick(0);

// The low byte of each 16-bit lane of two registers: 64 entries in pixel order.
constexpr BytePick kLowBytes = [] {
  BytePick pick{};
  for (int k = 0; k < 64; ++k) pick.at[k] = static_cast<uint8_t>(2 * k);
  return pick;
}();

struct ChannelPicks {
  __m512i red, green, blue;
};

WHEELVIEW_VBMI inline __m512i Channel16(__m512i first, __m512i second, __m512i pick) {
  return _mm512_maskz_permutex2var_epi8(0x5555555555555555ull, first, pick, second);
}

// The pixels' entries of 32 pixels, in 16-bit lanes.
WHEELVIEW_VBMI inline __m512i Entries16(const IndexedRowFormat& format, const ChannelPicks& picks, __m512i first,
                                        __m512i second, __m512i steps, __m512i offsets) {
  const __m512i r = Channel16(first, second, picks.red), g = Channel16(first, second, picks.green),
                b = Channel16(first, second, picks.blue);
  if (format.cube) {
    const __m512i levels = _mm512_set1_epi16(static_cast<short>(format.levels));
    const __m512i redGreen = _mm512_add_epi16(_mm512_mullo_epi16(Level16(r, steps, offsets), levels),
                                              Level16(g, steps, offsets));
    return _mm512_add_epi16(_mm512_mullo_epi16(redGreen, levels), Level16(b, steps, offsets));
  }
  // luma, weights summing to 256: at most 65408, inside 16 bits
  const __m512i weighted = _mm512_add_epi16(
      _mm512_add_epi16(_mm512_mullo_epi16(r, _mm512_set1_epi16(77)), _mm512_mullo_epi16(g, _mm512_set1_epi16(150))),
      _mm512_add_epi16(_mm512_mullo_epi16(b, _mm512_set1_epi16(29)), _mm512_set1_epi16(128)));
  return Level16(_mm512_srli_epi16(weighted, 8), steps, offsets);
}

// What every block of a row shares: the offsets of its columns, the picks and the table.
struct VbmiRow {
  __m512i offsets, steps, lowBytesOfBoth;
  ChannelPicks picks;
  __m512i table[4];  // 64 entries each
};

// 64 pixels into their bytes.
WHEELVIEW_VBMI inline void ConvertBlock(const IndexedRowFormat& format, const VbmiRow& row, const uint32_t* from,
                                        uint8_t* to) {
  const __m512i first = Entries16(format, row.picks, _mm512_loadu_si512(from), _mm512_loadu_si512(from + 16),
                                  row.steps, row.offsets);
  const __m512i second = Entries16(format, row.picks, _mm512_loadu_si512(from + 32), _mm512_loadu_si512(from + 48),
                                   row.steps, row.offsets);
  const __m512i entries = _mm512_permutex2var_epi8(first, row.lowBytesOfBoth, second);
  // Entries 0-127 from the first two quarters of the table, 128-255 from the last two.
  const __m512i low = _mm512_permutex2var_epi8(row.table[0], entries, row.table[1]);
  const __m512i high = _mm512_permutex2var_epi8(row.table[2], entries, row.table[3]);
  _mm512_storeu_si512(to, _mm512_mask_blend_epi8(_mm512_movepi8_mask(entries), low, high));
}

// All `count` pixels.
WHEELVIEW_VBMI int ConvertAvx512Vbmi(const IndexedRowFormat& format, const uint32_t* source, int count, uint8_t* out) {
  alignas(64) uint16_t offsets16[32];  // the eight columns' offsets, repeated
  for (int k = 0; k < 32; ++k) offsets16[k] = static_cast<uint16_t>(format.offsets[k % 8]);
  const VbmiRow row{_mm512_load_si512(offsets16),
                    _mm512_set1_epi16(static_cast<short>(format.levels - 1)),
                    _mm512_load_si512(kLowBytes.at),
                    {_mm512_load_si512(kRedPick.at), _mm512_load_si512(kGreenPick.at), _mm512_load_si512(kBluePick.at)},
                    {_mm512_loadu_si512(format.bytes), _mm512_loadu_si512(format.bytes + 64),
                     _mm512_loadu_si512(format.bytes + 128), _mm512_loadu_si512(format.bytes + 192)}};
  int i = 0;
  for (; i + 64 <= count; i += 64) ConvertBlock(format, row, source + i, out + i);
  if (i < count) {  // the last pixels through a block of 64, which starts on the same place of the matrix
    alignas(64) uint32_t pixels[64] = {};
    alignas(64) uint8_t bytes[64];
    const auto rest = static_cast<std::size_t>(count - i);
    std::memcpy(pixels, source + i, rest * sizeof(uint32_t));
    ConvertBlock(format, row, pixels, bytes);
    std::memcpy(out + i, bytes, rest);
  }
  return count;
}

#endif

// How many of `count` pixels a vector copy converted: none on Plain, the leading multiple of
// eight on Avx2, all of them on Avx512Vbmi.
int ConvertOnVectors(const IndexedRowFormat& format, InstructionSet copy, const uint32_t* source, int count,
                     uint8_t* out) {
  switch (copy) {
#if defined(__x86_64__) || defined(__i386__)
    case InstructionSet::Avx2: return ConvertAvx2(format, source, count, out);
    case InstructionSet::Avx512Vbmi: return ConvertAvx512Vbmi(format, source, count, out);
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
    IndexedRowFormat format{pixels_.data(), pixelBytes_.data(), static_cast<uint32_t>(levels_), cube_, {}};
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
