#include "ui/platform/surface/Stretch.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define UI_STRETCH_X86 1
#endif
#if defined(__aarch64__)
#include <arm_neon.h>  // every 64-bit ARM processor has NEON: no check at run time
#define UI_STRETCH_NEON 1
#endif

namespace ui::platform {
namespace {

// Integer nearest-neighbour mapping: destination index i of n takes source index i * m / n.
int SourceIndex(int destIndex, int destSize, int sourceSize) {
  return static_cast<int>(static_cast<int64_t>(destIndex) * sourceSize / destSize);
}

// One blue-green-red source pixel as an opaque surface pixel 0xFFRRGGBB.
uint32_t PixelAt(const uint8_t* bgr) {
  return uint32_t(bgr[0]) | uint32_t(bgr[1]) << 8 | uint32_t(bgr[2]) << 16 | kOpaque;
}

// The same, reading four bytes at once; the caller makes sure the fourth byte is in the row.
uint32_t PixelAtWide(const uint8_t* bgr) {
  if constexpr (std::endian::native == std::endian::little) {
    uint32_t word;
    std::memcpy(&word, bgr, sizeof word);
    return word | kOpaque;  // the fourth byte, the next pixel's blue, becomes the opaque top byte
  } else {
    return PixelAt(bgr);
  }
}

// -- Any scale: a table of source byte offsets, one per destination column ----------------------

// The columns painted: where each reads its pixel, computed once for all rows. 32 bits are plenty
// (a row of 2^32 bytes would not fit in memory) and keep the table small in cache.
struct ColumnTable {
  std::vector<uint32_t> offsets;
  int wideColumns = 0;  // the leading columns whose pixel can be read as one four-byte word
};

ColumnTable MakeColumnTable(const TRect& area, const TRect& dest, const BitmapView& source) {
  ColumnTable table;
  table.offsets.resize(static_cast<std::size_t>(area.Width()));
  for (int i = 0; i < area.Width(); ++i)
    table.offsets[i] = static_cast<uint32_t>(SourceIndex(area.Left + i - dest.Left, dest.Width(), source.Width)) * 3u;
  table.wideColumns = area.Width();
  while (table.wideColumns > 0 && table.offsets[table.wideColumns - 1] + 4 > source.RowBytes) --table.wideColumns;
  return table;
}

// One destination row from the table, starting at column `first`: four-byte reads, four at a time
// (which lets the loads of neighbouring pixels overlap), the last columns byte by byte. About a
// cycle a pixel.
void ConvertColumns(const uint8_t* in, const ColumnTable& table, int first, uint32_t* out) {
  const uint32_t* offsets = table.offsets.data();
  const int columns = static_cast<int>(table.offsets.size());
  int i = first;
  for (; i + 4 <= table.wideColumns; i += 4) {
    out[i] = PixelAtWide(in + offsets[i]);
    out[i + 1] = PixelAtWide(in + offsets[i + 1]);
    out[i + 2] = PixelAtWide(in + offsets[i + 2]);
    out[i + 3] = PixelAtWide(in + offsets[i + 3]);
  }
  for (; i < table.wideColumns; ++i) out[i] = PixelAtWide(in + offsets[i]);
  for (; i < columns; ++i) out[i] = PixelAt(in + offsets[i]);
}

// Groups of columns at once with byte shuffles: a window of the source row from the group's first
// pixel on is loaded, and a precomputed pick per group puts each pixel's three bytes into its
// word and zeroes the fourth. A group qualifies when its pixels lie inside the window and the
// window inside the row; when shrinking that is every group but the last one or two of a row, up
// to a ratio the window sets. Qualifying groups come first in a row; the table does the rest.
//
// A group may be split into lanes (the 128-bit halves of an AVX2 register), each reading its
// columns from its own window that starts at the lane's first pixel.
template <typename Groups>
std::vector<typename Groups::Pick> MakeGroupPicks(const ColumnTable& table, std::size_t rowBytes) {
  constexpr int kLaneColumns = Groups::kColumns / Groups::kLanes;
  std::vector<typename Groups::Pick> picks;
  const auto& offsets = table.offsets;
  for (int first = 0; first + Groups::kColumns <= table.wideColumns; first += Groups::kColumns) {
    bool fits = true;
    for (int lane = first; lane < first + Groups::kColumns; lane += kLaneColumns) {
      const uint32_t base = offsets[lane];
      fits = fits && base + Groups::kWindow <= rowBytes && offsets[lane + kLaneColumns - 1] - base + 3 <= Groups::kWindow;
    }
    if (!fits) break;
    typename Groups::Pick& pick = picks.emplace_back();
    for (int i = 0; i < Groups::kColumns; ++i)
      Groups::SetPick(pick, i, offsets[first + i] - offsets[first + i / kLaneColumns * kLaneColumns]);
  }
  return picks;
}

#ifdef UI_STRETCH_X86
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
#endif

#ifdef UI_STRETCH_NEON
// Eight pixels from 64 bytes (up to about 2.9:1): the window loaded into four registers at once,
// and two table lookups over all four, each giving four pixels. Each pixel's fourth byte looks
// past the table, which gives zero, and is then made opaque.
struct NeonGroups {
  static constexpr int kColumns = 8;
  static constexpr int kLanes = 1;
  static constexpr uint32_t kWindow = 64;
  struct alignas(16) Pick {
    uint8_t byte[32];  // per output byte: its place in the window, or 0xFF for zero
  };
  static void SetPick(Pick& pick, int pixel, uint32_t at) {
    for (int b = 0; b < 4; ++b) pick.byte[4 * pixel + b] = static_cast<uint8_t>(b < 3 ? at + static_cast<uint32_t>(b) : 0xFF);
  }
  static void Convert(const uint8_t* in, const uint8_t* next, const ColumnTable& table, const Pick* picks, int groups,
                      uint32_t* out) {
    const uint8x16_t opaque = vreinterpretq_u8_u32(vdupq_n_u32(kOpaque));
    for (int g = 0; g < groups; ++g) {
      __builtin_prefetch(next + table.offsets[g * kColumns]);
      const uint8x16x4_t window = vld1q_u8_x4(in + table.offsets[g * kColumns]);
      const uint8x16x2_t pick = vld1q_u8_x2(picks[g].byte);
      // Two stores, not one of a register pair: g++ 12 passes such a pair through the stack.
      uint8_t* pixels = reinterpret_cast<uint8_t*>(out + g * kColumns);
      vst1q_u8(pixels, vorrq_u8(vqtbl4q_u8(window, pick.val[0]), opaque));
      vst1q_u8(pixels + 16, vorrq_u8(vqtbl4q_u8(window, pick.val[1]), opaque));
    }
  }
};
#endif

// -- 1:1: consecutive source pixels ---------------------------------------------------------

// in points at the first pixel, with available bytes left in its row.
void ConvertRunPlain(const uint8_t* in, std::size_t available, int count, uint32_t* out) {
  int i = 0;
  for (; i < count && std::size_t(i) * 3 + 4 <= available; ++i) out[i] = PixelAtWide(in + i * 3);
  for (; i < count; ++i) out[i] = PixelAt(in + i * 3);
}

#ifdef UI_STRETCH_X86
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
#endif

#ifdef UI_STRETCH_NEON
// Sixteen pixels per pair of structure load and store: 48 source bytes split into their blue,
// green and red bytes, and written back interleaved with a fourth, opaque, byte.
void ConvertRunNeon(const uint8_t* in, std::size_t available, int count, uint32_t* out) {
  const uint8x16_t opaque = vdupq_n_u8(0xFF);
  int i = 0;
  for (; i + 16 <= count && std::size_t(i) * 3 + 48 <= available; i += 16) {
    const uint8x16x3_t bgr = vld3q_u8(in + i * 3);
    vst4q_u8(reinterpret_cast<uint8_t*>(out + i), uint8x16x4_t{{bgr.val[0], bgr.val[1], bgr.val[2], opaque}});
  }
  ConvertRunPlain(in + i * 3, available - std::size_t(i) * 3, count - i, out + i);
}
#endif

// Paints `area` row by row: rowConverter(sourceRow, nextSourceRow, out) fills one destination
// row, and a source row that repeats is copied from the row above. nextSourceRow is the one the
// next destination row maps to, for converters that fetch it ahead: when shrinking, the rows read
// are apart, and the processor's own prefetch does not look past the end of a row.
template <typename RowConverter>
void PaintRows(const BitmapView& source, const Surface& target, const TRect& dest, const TRect& area,
               RowConverter convertRow) {
  const std::size_t rowBytes = static_cast<std::size_t>(area.Width()) * sizeof(uint32_t);
  const uint32_t* previousRow = nullptr;
  int previousSourceY = -1;
  for (int y = area.Top; y < area.Bottom; ++y) {
    uint32_t* out = target.Row(y) + area.Left;
    const int sourceY = SourceIndex(y - dest.Top, dest.Height(), source.Height);
    if (sourceY == previousSourceY) {
      std::memcpy(out, previousRow, rowBytes);
      continue;
    }
    const int nextSourceY = std::min(SourceIndex(y + 1 - dest.Top, dest.Height(), source.Height), source.Height - 1);
    convertRow(source.Row(sourceY), source.Row(nextSourceY), out);
    previousRow = out;
    previousSourceY = sourceY;
  }
}

using RunConverter = void (*)(const uint8_t* in, std::size_t available, int count, uint32_t* out);

// At the picture's own width every column maps to itself: no table, a straight run per row.
void PaintOneToOne(const BitmapView& source, const Surface& target, const TRect& dest, const TRect& area,
                   RunConverter convertRun) {
  const std::size_t first = static_cast<std::size_t>(area.Left - dest.Left) * 3;
  const std::size_t available = source.RowBytes - first;
  PaintRows(source, target, dest, area,
            [&](const uint8_t* in, const uint8_t*, uint32_t* out) { convertRun(in + first, available, area.Width(), out); });
}

void PaintByTable(const BitmapView& source, const Surface& target, const TRect& dest, const TRect& area) {
  const ColumnTable table = MakeColumnTable(area, dest, source);
  PaintRows(source, target, dest, area,
            [&](const uint8_t* in, const uint8_t*, uint32_t* out) { ConvertColumns(in, table, 0, out); });
}

template <typename Groups>
void PaintByGroups(const BitmapView& source, const Surface& target, const TRect& dest, const TRect& area) {
  const ColumnTable table = MakeColumnTable(area, dest, source);
  const auto picks = MakeGroupPicks<Groups>(table, source.RowBytes);
  const int groups = static_cast<int>(picks.size());
  PaintRows(source, target, dest, area, [&](const uint8_t* in, const uint8_t* next, uint32_t* out) {
    Groups::Convert(in, next, table, picks.data(), groups, out);
    ConvertColumns(in, table, groups * Groups::kColumns, out);
  });
}

}  // namespace

std::vector<StretchPath> StretchPathsOfThisCpu() {
  std::vector<StretchPath> paths{StretchPath::Plain};
#ifdef UI_STRETCH_X86
  if (__builtin_cpu_supports("ssse3")) paths.push_back(StretchPath::Ssse3);
  if (__builtin_cpu_supports("ssse3") && __builtin_cpu_supports("avx2")) paths.push_back(StretchPath::Avx2);
  if (__builtin_cpu_supports("ssse3") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi"))
    paths.push_back(StretchPath::Avx512Vbmi);
#endif
#ifdef UI_STRETCH_NEON
  paths.push_back(StretchPath::Neon);
#endif
  return paths;
}

const char* StretchPathName(StretchPath path) {
  switch (path) {
    case StretchPath::Plain: return "Plain";
    case StretchPath::Ssse3: return "Ssse3";
    case StretchPath::Avx2: return "Avx2";
    case StretchPath::Avx512Vbmi: return "Avx512Vbmi";
    case StretchPath::Neon: return "Neon";
  }
  return "Unknown";
}

void StretchBitmap(const BitmapView& source, const Surface& target, const TRect& dest, const TRect& clip,
                   StretchPath path) {
  if (source.Empty() || dest.IsEmpty() || target.Pixels == nullptr) return;
  const TRect area = clip.Intersect(dest).Intersect({0, 0, target.Width, target.Height});
  if (area.IsEmpty()) return;
  const bool oneToOne = dest.Width() == source.Width;
  switch (path) {
#ifdef UI_STRETCH_X86
    case StretchPath::Ssse3:
      if (oneToOne) return PaintOneToOne(source, target, dest, area, ConvertRunSsse3);
      return PaintByGroups<Ssse3Groups>(source, target, dest, area);
    case StretchPath::Avx2:
      if (oneToOne) return PaintOneToOne(source, target, dest, area, ConvertRunAvx2);
      return PaintByGroups<Avx2Groups>(source, target, dest, area);
    case StretchPath::Avx512Vbmi:
      if (oneToOne) return PaintOneToOne(source, target, dest, area, ConvertRunVbmi);
      return PaintByGroups<VbmiGroups>(source, target, dest, area);
#endif
#ifdef UI_STRETCH_NEON
    case StretchPath::Neon:
      if (oneToOne) return PaintOneToOne(source, target, dest, area, ConvertRunNeon);
      return PaintByGroups<NeonGroups>(source, target, dest, area);
#endif
    default:
      if (oneToOne) return PaintOneToOne(source, target, dest, area, ConvertRunPlain);
      return PaintByTable(source, target, dest, area);
  }
}

void StretchBitmap(const BitmapView& source, const Surface& target, const TRect& dest, const TRect& clip) {
  static const StretchPath fastest = StretchPathsOfThisCpu().back();
  StretchBitmap(source, target, dest, clip, fastest);
}

}  // namespace ui::platform
