// The stretch's paths for x86 processors, each compiled for its instruction set and taken only
// where the CPU has it (Stretch.cpp asks): SSSE3, AVX2 and AVX-512 VBMI.
#include "ui/platform/surface/StretchRows.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace ui::platform::stretch {
namespace {

// Four pixels from 32 bytes (up to about 3.2:1): each half of the window shuffled, then joined.
struct Ssse3Groups {
  static constexpr int kColumns = 4;
  static constexpr int kLanes = 1;
  static constexpr uint32_t kWindow = 32;
  struct alignas(16) Pick {
    uint8_t low[16];   // per output byte: its place in the window's first half, or 0x80 for zero
    uint8_t high[16];  // the same for the second half
  };
  static void SetPick(Pick& pick, int pixel, uint32_t at) {
    for (int b = 0; b < 4; ++b) {
      const uint32_t from = at + static_cast<uint32_t>(b);
      pick.low[4 * pixel + b] = b < 3 && from < 16 ? static_cast<uint8_t>(from) : 0x80;
      pick.high[4 * pixel + b] = b < 3 && from >= 16 ? static_cast<uint8_t>(from - 16) : 0x80;
    }
  }
  __attribute__((target("ssse3"))) static void Convert(const uint8_t* in, const uint8_t* next, const ColumnTable& table,
                                                       const Pick* picks, int groups, uint32_t* out) {
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(kOpaque));
    for (int g = 0; g < groups; ++g) {
      _mm_prefetch(reinterpret_cast<const char*>(next + table.offsets[g * kColumns]), _MM_HINT_T0);
      const uint8_t* window = in + table.offsets[g * kColumns];
      const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(window));
      const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(window + 16));
      const __m128i pickLow = _mm_load_si128(reinterpret_cast<const __m128i*>(picks[g].low));
      const __m128i pickHigh = _mm_load_si128(reinterpret_cast<const __m128i*>(picks[g].high));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + g * kColumns),
                       _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(low, pickLow), _mm_shuffle_epi8(high, pickHigh)),
                                    opaque));
    }
  }
};

// Eight pixels, four in each 128-bit lane from that lane's own 32-byte window (up to about 3.2:1
// in each): the byte shuffles above, two groups per instruction, since AVX2 shuffles stay inside
// a lane. Both windows are loaded whole and their halves paired up across the lanes.
struct Avx2Groups {
  static constexpr int kColumns = 8;
  static constexpr int kLanes = 2;
  static constexpr uint32_t kWindow = 32;
  struct alignas(32) Pick {
    // Per output byte, lane by lane: its place in its lane's window, or 0xFF for zero. A shuffle
    // takes the low four bits and zeroes where the top bit is set, so the place picks from the
    // window's first half once 0x70 is added (saturating) and from its second once 16 is taken away.
    uint8_t byte[32];
  };
  static void SetPick(Pick& pick, int pixel, uint32_t at) {
    for (int b = 0; b < 4; ++b)
      pick.byte[16 * (pixel / 4) + 4 * (pixel % 4) + b] = b < 3 ? static_cast<uint8_t>(at + static_cast<uint32_t>(b)) : 0xFF;
  }
  __attribute__((target("avx2"))) static void Convert(const uint8_t* in, const uint8_t* next, const ColumnTable& table,
                                                      const Pick* picks, int groups, uint32_t* out) {
    const __m256i toFirstHalf = _mm256_set1_epi8(0x70), toSecondHalf = _mm256_set1_epi8(16);
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(kOpaque));
    for (int g = 0; g < groups; ++g) {
      _mm_prefetch(reinterpret_cast<const char*>(next + table.offsets[g * kColumns]), _MM_HINT_T0);
      const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + table.offsets[g * kColumns]));
      const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + table.offsets[g * kColumns + 4]));
      const __m256i firstHalves = _mm256_permute2x128_si256(first, second, 0x20);
      const __m256i secondHalves = _mm256_permute2x128_si256(first, second, 0x31);
      const __m256i pick = _mm256_load_si256(reinterpret_cast<const __m256i*>(picks[g].byte));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + g * kColumns),
                          _mm256_or_si256(_mm256_or_si256(_mm256_shuffle_epi8(firstHalves, _mm256_adds_epu8(pick, toFirstHalf)),
                                                          _mm256_shuffle_epi8(secondHalves, _mm256_sub_epi8(pick, toSecondHalf))),
                                          opaque));
    }
  }
};

// Sixteen pixels from 128 bytes (up to about 2.6:1) with one permute over two registers.
struct VbmiGroups {
  static constexpr int kColumns = 16;
  static constexpr int kLanes = 1;
  static constexpr uint32_t kWindow = 128;
  struct alignas(64) Pick {
    // Per output byte: its place in the window; the fourth of each pixel is 0xFF, which the
    // permute keeps as the pixel's opaque top byte.
    uint8_t byte[64];
  };
  static void SetPick(Pick& pick, int pixel, uint32_t at) {
    for (int b = 0; b < 4; ++b) pick.byte[4 * pixel + b] = static_cast<uint8_t>(b < 3 ? at + static_cast<uint32_t>(b) : 0xFF);
  }
  __attribute__((target("avx512f,avx512bw,avx512vbmi"))) static void Convert(const uint8_t* in, const uint8_t* next,
                                                                             const ColumnTable& table,
                                                                             const Pick* picks, int groups,
                                                                             uint32_t* out) {
    constexpr __mmask64 kColourBytes = 0x7777777777777777ull;
    for (int g = 0; g < groups; ++g) {
      _mm_prefetch(reinterpret_cast<const char*>(next + table.offsets[g * kColumns]), _MM_HINT_T0);
      _mm_prefetch(reinterpret_cast<const char*>(next + table.offsets[g * kColumns] + 64), _MM_HINT_T0);
      const uint8_t* window = in + table.offsets[g * kColumns];
      const __m512i low = _mm512_loadu_si512(window);
      const __m512i high = _mm512_loadu_si512(window + 64);
      const __m512i pick = _mm512_load_si512(picks[g].byte);
      _mm512_storeu_si512(out + g * kColumns, _mm512_mask2_permutex2var_epi8(low, pick, kColourBytes, high));
    }
  }
};

// Four pixels per byte shuffle: twelve source bytes spread into four words, the top byte opaque.
__attribute__((target("ssse3"))) void ConvertRunSsse3(const uint8_t* in, std::size_t available, int count,
                                                     uint32_t* out) {
  const __m128i spread = _mm_setr_epi8(0, 1, 2, -128, 3, 4, 5, -128, 6, 7, 8, -128, 9, 10, 11, -128);
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(kOpaque));
  int i = 0;
  for (; i + 4 <= count && std::size_t(i) * 3 + 16 <= available; i += 4) {
    const __m128i bgr = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i * 3));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_or_si128(_mm_shuffle_epi8(bgr, spread), opaque));
  }
  ConvertRunPlain(in + i * 3, available - std::size_t(i) * 3, count - i, out + i);
}

// Eight pixels per shuffle: twelve source bytes into each lane (the second lane's start at the
// twelfth byte), spread there as above.
__attribute__((target("avx2"))) void ConvertRunAvx2(const uint8_t* in, std::size_t available, int count,
                                                   uint32_t* out) {
  const __m256i spread = _mm256_setr_epi8(0, 1, 2, -128, 3, 4, 5, -128, 6, 7, 8, -128, 9, 10, 11, -128,  //
                                          0, 1, 2, -128, 3, 4, 5, -128, 6, 7, 8, -128, 9, 10, 11, -128);
  const __m256i opaque = _mm256_set1_epi32(static_cast<int>(kOpaque));
  int i = 0;
  for (; i + 8 <= count && std::size_t(i) * 3 + 28 <= available; i += 8) {
    const __m256i bgr = _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i * 3))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i * 3 + 12)), 1);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_or_si256(_mm256_shuffle_epi8(bgr, spread), opaque));
  }
  ConvertRunSsse3(in + i * 3, available - std::size_t(i) * 3, count - i, out + i);
}

// Sixteen pixels per permute: 48 source bytes spread into sixteen words, the top bytes taken from
// an opaque word by the mask. A window as wide as the picture paints this way faster than a plain
// copy of its bytes.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void ConvertRunVbmi(const uint8_t* in, std::size_t available,
                                                                          int count, uint32_t* out) {
  alignas(64) static constexpr uint8_t kSpread[64] = {
      0,  1,  2,  0, 3,  4,  5,  0, 6,  7,  8,  0, 9,  10, 11, 0, 12, 13, 14, 0, 15, 16, 17, 0,
      18, 19, 20, 0, 21, 22, 23, 0, 24, 25, 26, 0, 27, 28, 29, 0, 30, 31, 32, 0, 33, 34, 35, 0,
      36, 37, 38, 0, 39, 40, 41, 0, 42, 43, 44, 0, 45, 46, 47, 0};
  constexpr __mmask64 kColourBytes = 0x7777777777777777ull;
  const __m512i spread = _mm512_load_si512(kSpread);
  const __m512i opaque = _mm512_set1_epi32(static_cast<int>(kOpaque));
  int i = 0;
  for (; i + 16 <= count && std::size_t(i) * 3 + 64 <= available; i += 16) {
    const __m512i bgr = _mm512_loadu_si512(in + i * 3);
    _mm512_storeu_si512(out + i, _mm512_mask_permutexvar_epi8(opaque, kColourBytes, spread, bgr));
  }
  ConvertRunSsse3(in + i * 3, available - std::size_t(i) * 3, count - i, out + i);
}

}  // namespace

void PaintSsse3(const BitmapView& source, RowTarget& target, const TRect& dest, const TRect& area) {
  if (dest.Width() == source.Width) return PaintOneToOne(source, target, dest, area, ConvertRunSsse3);
  PaintByGroups<Ssse3Groups>(source, target, dest, area);
}

void PaintAvx2(const BitmapView& source, RowTarget& target, const TRect& dest, const TRect& area) {
  if (dest.Width() == source.Width) return PaintOneToOne(source, target, dest, area, ConvertRunAvx2);
  PaintByGroups<Avx2Groups>(source, target, dest, area);
}

void PaintAvx512Vbmi(const BitmapView& source, RowTarget& target, const TRect& dest, const TRect& area) {
  if (dest.Width() == source.Width) return PaintOneToOne(source, target, dest, area, ConvertRunVbmi);
  PaintByGroups<VbmiGroups>(source, target, dest, area);
}

}  // namespace ui::platform::stretch
#endif
