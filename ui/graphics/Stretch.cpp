#include "ui/graphics/Stretch.h"

#include <bit>
#include <cstring>
#include <vector>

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

}  // namespace

void StretchBitmap(const TBitmap& source, const platform::Surface& target, const TRect& dest, const TRect& clip) {
  if (source.Empty() || dest.IsEmpty() || target.Pixels == nullptr) return;
  const TRect area = clip.Intersect(dest).Intersect({0, 0, target.Width, target.Height});
  if (area.IsEmpty()) return;

  const int destW = dest.Width();
  const int destH = dest.Height();
  const int columns = area.Width();

  // Source byte offset of every destination column painted, computed once for all rows.
  std::vector<std::size_t> offsets(static_cast<std::size_t>(columns));
  for (int i = 0; i < columns; ++i)
    offsets[i] = static_cast<std::size_t>(SourceIndex(area.Left + i - dest.Left, destW, source.Width())) * 3;
  // Columns whose pixel can be read as one four-byte word without leaving its row.
  int wideColumns = columns;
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
    int i = 0;
    for (; i < wideColumns; ++i) out[i] = PixelAtWide(in + offsets[i]);
    for (; i < columns; ++i) out[i] = PixelAt(in + offsets[i]);
    previousRow = out;
    previousSourceY = sourceY;
  }
}

}  // namespace ui
