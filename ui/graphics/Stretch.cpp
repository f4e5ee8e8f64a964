#include "ui/graphics/Stretch.h"

#include <bit>
#include <cstring>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define UI_STRETCH_X86 1
#endif

namespace ui {
namespace {

// Integer nearest-neighbour mapping: destination index i of n takes source index i * m / n.
int SourceIndex(int destIndex, int destSize, int sourceSize) {
  return static_cast<int>(static_cast<int64_t>(destIndex) * sourceSize / destSize);
}

// One blue-green-red source pixel as a surface pixel 0x00RRGGBB.
uint32_t PixelAt(const uint8_t* bgr) {
  return uint32_t(bgr[0]) | uint32_t(bgr[1]) << 8 | uint32_t(bgr[2]) << 16;
}

// The same, reading four bytes at once; the caller makes sure the fourth byte is in the row.
uint32_t PixelAtWide(const uint8_t* bgr) {
  if constexpr (std::endian::native == std::endian::little) {
    uint32_t word;
    std::memcpy(&word, bgr, sizeof word);
    return word & 0x00FFFFFFu;
  } else {
    return PixelAt(bgr);
  }
}

// -- Any scale: a table of source offsets, one per destination column -------------------------

// One destination row: the first wideColumns pixels with four-byte reads, four at a time (which
// lets the loads of neighbouring pixels overlap), the rest byte by byte. About a cycle a pixel.
void ConvertRow(const uint8_t* in, const uint32_t* offsets, int wideColumns, int columns, uint32_t* out) {
  int i = 0;
  for (; i + 4 <= wideColumns; i += 4) {
    out[i] = PixelAtWide(in + offsets[i]);
    out[i + 1] = PixelAtWide(in + offsets[i + 1]);
    out[i + 2] = PixelAtWide(in + offsets[i + 2]);
    out[i + 3] = PixelAtWide(in + offsets[i + 3]);
  }
  for (; i < wideColumns; ++i) out[i] = PixelAtWide(in + offsets[i]);
  for (; i < columns; ++i) out[i] = PixelAt(in + offsets[i]);
}

// Sixteen columns at once, where the CPU has a byte permute over two registers (AVX-512 VBMI): two
// 64-byte loads from the group's first source pixel on, then one permute that picks each pixel's
// three bytes and zeroes the fourth. A group qualifies when its sixteen pixels lie inside that
// 128-byte window and the window inside the row: when shrinking up to about 2.6:1 that is every
// group but the last one or two of a row. Qualifying groups come first, the rest take the table.
constexpr int kGroupColumns = 16;
constexpr uint32_t kGroupWindow = 128;

struct alignas(64) GroupPick {
  uint8_t byte[64];  // per pixel: where its three bytes are in the window, then a byte zeroed
};

using GroupConverter = void (*)(const uint8_t* in, const uint32_t* offsets, const GroupPick* picks, int groups,
                                uint32_t* out);

std::vector<GroupPick> MakeGroupPicks(const std::vector<uint32_t>& offsets, int wideColumns, std::size_t rowBytes) {
  std::vector<GroupPick> picks;
  for (int first = 0; first + kGroupColumns <= wideColumns; first += kGroupColumns) {
    const uint32_t base = offsets[first];
    if (base + kGroupWindow > rowBytes || offsets[first + kGroupColumns - 1] - base + 3 > kGroupWindow) break;
    GroupPick& pick = picks.emplace_back();
    for (int i = 0; i < kGroupColumns; ++i) {
      const auto at = static_cast<uint8_t>(offsets[first + i] - base);
      pick.byte[4 * i] = at;
      pick.byte[4 * i + 1] = static_cast<uint8_t>(at + 1);
      pick.byte[4 * i + 2] = static_cast<uint8_t>(at + 2);
      pick.byte[4 * i + 3] = 0;
    }
  }
  return picks;
}

#ifdef UI_STRETCH_X86
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void ConvertGroupsVbmi(const uint8_t* in,
                                                                             const uint32_t* offsets,
                                                                             const GroupPick* picks, int groups,
                                                                             uint32_t* out) {
  constexpr __mmask64 kColourBytes = 0x7777777777777777ull;
  for (int g = 0; g < groups; ++g) {
    const uint8_t* window = in + offsets[g * kGroupColumns];
    const __m512i low = _mm512_loadu_si512(window);
    const __m512i high = _mm512_loadu_si512(window + 64);
    const __m512i pick = _mm512_load_si512(picks[g].byte);
    _mm512_storeu_si512(out + g * kGroupColumns, _mm512_maskz_permutex2var_epi8(kColourBytes, low, pick, high));
  }
}
#endif

// Null where the CPU cannot: then every column takes the table.
GroupConverter PickGroupConverter() {
#ifdef UI_STRETCH_X86
  if (__builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi")) return ConvertGroupsVbmi;
#endif
  return nullptr;
}

// -- 1:1: consecutive source pixels ---------------------------------------------------------

// in points at the first pixel, with available bytes left in its row.
using RunConverter = void (*)(const uint8_t* in, std::size_t available, int count, uint32_t* out);

void ConvertRunScalar(const uint8_t* in, std::size_t available, int count, uint32_t* out) {
  int i = 0;
  for (; i < count && std::size_t(i) * 3 + 4 <= available; ++i) out[i] = PixelAtWide(in + i * 3);
  for (; i < count; ++i) out[i] = PixelAt(in + i * 3);
}

#ifdef UI_STRETCH_X86
// Four pixels per byte shuffle: twelve source bytes spread into four words with a zero top byte.
__attribute__((target("ssse3"))) void ConvertRunSsse3(const uint8_t* in, std::size_t available, int count,
                                                     uint32_t* out) {
  const __m128i spread = _mm_setr_epi8(0, 1, 2, -128, 3, 4, 5, -128, 6, 7, 8, -128, 9, 10, 11, -128);
  int i = 0;
  for (; i + 4 <= count && std::size_t(i) * 3 + 16 <= available; i += 4) {
    const __m128i bgr = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i * 3));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_shuffle_epi8(bgr, spread));
  }
  ConvertRunScalar(in + i * 3, available - std::size_t(i) * 3, count - i, out + i);
}
#endif

#ifdef UI_STRETCH_X86
// Sixteen pixels per permute (AVX-512 VBMI): 48 source bytes spread into sixteen words with a zero
// top byte. A window as wide as the picture paints this way faster than a plain copy of its bytes.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void ConvertRunVbmi(const uint8_t* in, std::size_t available,
                                                                          int count, uint32_t* out) {
  alignas(64) static constexpr uint8_t kSpread[64] = {
      0,  1,  2,  0, 3,  4,  5,  0, 6,  7,  8,  0, 9,  10, 11, 0, 12, 13, 14, 0, 15, 16, 17, 0,
      18, 19, 20, 0, 21, 22, 23, 0, 24, 25, 26, 0, 27, 28, 29, 0, 30, 31, 32, 0, 33, 34, 35, 0,
      36, 37, 38, 0, 39, 40, 41, 0, 42, 43, 44, 0, 45, 46, 47, 0};
  constexpr __mmask64 kColourBytes = 0x7777777777777777ull;
  const __m512i spread = _mm512_load_si512(kSpread);
  int i = 0;
  for (; i + 16 <= count && std::size_t(i) * 3 + 64 <= available; i += 16) {
    const __m512i bgr = _mm512_loadu_si512(in + i * 3);
    _mm512_storeu_si512(out + i, _mm512_maskz_permutexvar_epi8(kColourBytes, spread, bgr));
  }
  ConvertRunSsse3(in + i * 3, available - std::size_t(i) * 3, count - i, out + i);
}
#endif

RunConverter PickRunConverter() {
#ifdef UI_STRETCH_X86
  if (__builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi")) return ConvertRunVbmi;
  if (__builtin_cpu_supports("ssse3")) return ConvertRunSsse3;
#endif
  return ConvertRunScalar;
}

}  // namespace

void StretchBitmap(const TBitmap& source, const platform::Surface& target, const TRect& dest, const TRect& clip) {
  if (source.Empty() || dest.IsEmpty() || target.Pixels == nullptr) return;
  const TRect area = clip.Intersect(dest).Intersect({0, 0, target.Width, target.Height});
  if (area.IsEmpty()) return;

  const int destW = dest.Width();
  const int destH = dest.Height();
  const int columns = area.Width();

  static const RunConverter convertRun = PickRunConverter();
  static const GroupConverter convertGroups = PickGroupConverter();
  // At the picture's own width every column maps to itself: no table, a straight run per row.
  const bool oneToOne = destW == source.Width();
  const std::size_t firstOffset = static_cast<std::size_t>(area.Left - dest.Left) * 3;

  // Source byte offset of every destination column painted, computed once for all rows. 32 bits
  // are plenty (a row of 2^32 bytes would not fit in memory) and keep the table small in cache.
  std::vector<uint32_t> offsets(oneToOne ? 0 : static_cast<std::size_t>(columns));
  for (int i = 0; i < static_cast<int>(offsets.size()); ++i)
    offsets[i] = static_cast<uint32_t>(SourceIndex(area.Left + i - dest.Left, destW, source.Width())) * 3u;
  // Columns whose pixel can be read as one four-byte word without leaving its row.
  int wideColumns = static_cast<int>(offsets.size());
  while (wideColumns > 0 && offsets[wideColumns - 1] + 4 > source.RowBytes()) --wideColumns;
  const std::vector<GroupPick> picks =
      convertGroups != nullptr ? MakeGroupPicks(offsets, wideColumns, source.RowBytes()) : std::vector<GroupPick>();
  const int groups = static_cast<int>(picks.size());
  const int grouped = groups * kGroupColumns;

  const std::size_t rowBytes = static_cast<std::size_t>(columns) * sizeof(uint32_t);
  const uint32_t* previousRow = nullptr;
  int previousSourceY = -1;
  for (int y = area.Top; y < area.Bottom; ++y) {
    uint32_t* out = target.Row(y) + area.Left;
    const int sourceY = SourceIndex(y - dest.Top, destH, source.Height());
    if (sourceY == previousSourceY) {
      std::memcpy(out, previousRow, rowBytes);
      continue;
    }
    const uint8_t* in = source.ScanLine(sourceY);
    if (oneToOne) {
      convertRun(in + firstOffset, source.RowBytes() - firstOffset, columns, out);
    } else {
      if (groups > 0) convertGroups(in, offsets.data(), picks.data(), groups, out);
      ConvertRow(in, offsets.data() + grouped, wideColumns - grouped, columns - grouped, out + grouped);
    }
    previousRow = out;
    previousSourceY = sourceY;
  }
}

}  // namespace ui
