// The indexed row's copies for x86 processors, each compiled for its instruction set and taken
// only where the processor has it (IndexedRow.cpp asks): AVX2 and AVX-512 VBMI.
#include "ui/platform/surface/IndexedRowX86.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include <cstring>

namespace ui::platform::indexed {
namespace {

// The table's level floor((v * steps * 128 + (2 * threshold + 1) * 255) / (255 * 128)) is
// floor((v * steps + offset) / 255), offset being the threshold term over 128 rounded down; that
// sum is below 2^16 for up to 256 levels, where multiplying by 0x8081 and shifting by 23 divides
// it by 255 exactly.
__attribute__((target("avx2"))) inline __m256i Level(__m256i value, __m256i steps, __m256i offsets) {
  return _mm256_srli_epi32(_mm256_mullo_epi32(_mm256_add_epi32(_mm256_mullo_epi32(value, steps), offsets),
                                              _mm256_set1_epi32(0x8081)),
                           23);
}

}  // namespace

__attribute__((target("avx2"))) int ConvertAvx2(const RowFormat& format, const uint32_t* source, int count,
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

namespace {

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
WHEELVIEW_VBMI inline __m512i Entries16(const RowFormat& format, const ChannelPicks& picks, __m512i first,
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
WHEELVIEW_VBMI inline void ConvertBlock(const RowFormat& format, const VbmiRow& row, const uint32_t* from,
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

}  // namespace

WHEELVIEW_VBMI int ConvertAvx512Vbmi(const RowFormat& format, const uint32_t* source, int count, uint8_t* out) {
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

#undef WHEELVIEW_VBMI

}  // namespace ui::platform::indexed

#endif
