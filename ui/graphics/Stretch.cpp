#include "ui/graphics/Stretch.h"

#include <bit>
#include <cstring>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define UI_STRETCH_HAS_SSSE3 1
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

// One destination row: the first wideColumns pixels with four-byte reads, four at a time (which
// lets the loads of neighbouring pixels overlap), the rest byte by byte.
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

// Columns at 1:1 read consecutive source pixels; in points at the first, with available bytes
// left in its row.
using RunConverter = void (*)(const uint8_t* in, std::size_t available, int count, uint32_t* out);

void ConvertRunScalar(const uint8_t* in, std::size_t available, int count, uint32_t* out) {
  int i = 0;
  for (; i < count && std::size_t(i) * 3 + 4 <= available; ++i) out[i] = PixelAtWide(in + i * 3);
  for (; i < count; ++i) out[i] = PixelAt(in + i * 3);
}

#ifdef UI_STRETCH_HAS_SSSE3
// Four pixels per byte shuffle: twelve source bytes spread into four words with a zero top byte.
// A window as wide as the picture paints this way, at about the cost of a plain copy.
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

RunConverter PickRunConverter() {
#ifdef UI_STRETCH_HAS_SSSE3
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
      ConvertRow(in, offsets.data(), wideColumns, columns, out);
    }
    previousRow = out;
    previousSourceY = sourceY;
  }
}

}  // namespace ui
