#pragma once
// The stretch's machinery that every instruction set's path shares (Stretch.cpp picks the path):
// the source column of each destination column, the row loop that copies a repeated source row,
// the plain conversions, and the groups of columns that a vector path converts at once. It is all
// inline, so that each path's file inlines it as it needs. The paths themselves are in
// StretchPlain.cpp, StretchX86.cpp and StretchNeon.cpp.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "ui/classes/Types.h"
#include "ui/platform/Platform.h"
#include "ui/platform/surface/PaintTarget.h"
#include "ui/platform/surface/Surface.h"

namespace ui::platform::stretch {

// Integer nearest-neighbour mapping: destination index i of n takes source index i * m / n.
inline int SourceIndex(int destIndex, int destSize, int sourceSize) {
  return static_cast<int>(static_cast<int64_t>(destIndex) * sourceSize / destSize);
}

// One blue-green-red source pixel as an opaque surface pixel 0xFFRRGGBB.
inline uint32_t PixelAt(const uint8_t* bgr) {
  return uint32_t(bgr[0]) | uint32_t(bgr[1]) << 8 | uint32_t(bgr[2]) << 16 | kOpaque;
}

// The same, reading four bytes at once; the caller makes sure the fourth byte is in the row.
inline uint32_t PixelAtWide(const uint8_t* bgr) {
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

inline ColumnTable MakeColumnTable(const TRect& area, const TRect& dest, const BitmapView& source) {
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
// cycle a pixel. `out` never overlaps the table: said so, the compiler need not reload the offsets
// after every store.
inline void ConvertColumns(const uint8_t* in, const ColumnTable& table, int first, uint32_t* __restrict out) {
  const uint32_t* __restrict offsets = table.offsets.data();
  const int columns = static_cast<int>(table.offsets.size());
  const int wideColumns = table.wideColumns;
  int i = first;
  for (; i + 4 <= wideColumns; i += 4) {
    out[i] = PixelAtWide(in + offsets[i]);
    out[i + 1] = PixelAtWide(in + offsets[i + 1]);
    out[i + 2] = PixelAtWide(in + offsets[i + 2]);
    out[i + 3] = PixelAtWide(in + offsets[i + 3]);
  }
  for (; i < wideColumns; ++i) out[i] = PixelAtWide(in + offsets[i]);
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

// -- 1:1: consecutive source pixels ---------------------------------------------------------

// in points at the first pixel, with available bytes left in its row. Eight pixels are 24 bytes,
// read as three eight-byte words and split with shifts: three loads for eight pixels instead of
// eight. The top byte of each word taken is the next pixel's, which the opaque byte covers.
inline void ConvertRunPlain(const uint8_t* in, std::size_t available, int count, uint32_t* __restrict out) {
  int i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    const int eights = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(count) / 8, available / 24));
    for (int e = 0; e < eights; ++e, i += 8) {
      uint64_t first, second, third;  // pixels 0-1 and part of 2, the rest of 2 to part of 5, the rest
      std::memcpy(&first, in + i * 3, sizeof first);
      std::memcpy(&second, in + i * 3 + 8, sizeof second);
      std::memcpy(&third, in + i * 3 + 16, sizeof third);
      out[i] = static_cast<uint32_t>(first) | kOpaque;
      out[i + 1] = static_cast<uint32_t>(first >> 24) | kOpaque;
      out[i + 2] = static_cast<uint32_t>(first >> 48 | second << 16) | kOpaque;
      out[i + 3] = static_cast<uint32_t>(second >> 8) | kOpaque;
      out[i + 4] = static_cast<uint32_t>(second >> 32) | kOpaque;
      out[i + 5] = static_cast<uint32_t>(second >> 56 | third << 8) | kOpaque;
      out[i + 6] = static_cast<uint32_t>(third >> 16) | kOpaque;
      out[i + 7] = static_cast<uint32_t>(third >> 40) | kOpaque;
    }
  }
  for (; i < count && std::size_t(i) * 3 + 4 <= available; ++i) out[i] = PixelAtWide(in + i * 3);
  for (; i < count; ++i) out[i] = PixelAt(in + i * 3);
}

// Where the painted rows go: straight into a 32-bit surface, or into a scratch row that is then
// converted into an image while it is still in the cache. A row that takes the same source row as
// the one above is copied from it, or, where the conversion depends on the row's place, converted
// again from the scratch row, which still holds that source row.
class RowTarget {
 public:
  RowTarget(const PaintTarget& target, const TRect& area) : target_(target), area_(area) {
    if (!std::holds_alternative<ConvertedImage>(target_)) return;
    scratchPixels_.resize(static_cast<std::size_t>(area.Width()) + kLinePixels);
    // On a cache line's start: the vector paths' wide stores then never straddle two lines.
    const auto address = reinterpret_cast<std::uintptr_t>(scratchPixels_.data());
    scratch_ = scratchPixels_.data() + (-address & (kLinePixels * sizeof(uint32_t) - 1)) / sizeof(uint32_t);
  }

  // Where destination row y's pixels, from area.Left on, are painted.
  uint32_t* RowToPaint(int y) {
    if (const auto* surface = std::get_if<Surface>(&target_)) return surface->Row(y) + area_.Left;
    return scratch_;
  }
  // Row y is painted at RowToPaint(y).
  void Painted(int y) {
    if (const auto* image = std::get_if<ConvertedImage>(&target_)) Convert(*image, y);
    painted_ = y;
  }
  // Row y is the last row painted again.
  void Repeat(int y) {
    std::visit(Overloaded{[&](const Surface& surface) {
                            std::memcpy(surface.Row(y) + area_.Left, surface.Row(painted_) + area_.Left,
                                        static_cast<std::size_t>(area_.Width()) * sizeof(uint32_t));
                          },
                          [&](const ConvertedImage& image) {
                            if (image.Conversion->DependsOnPlace()) return Convert(image, y);
                            std::memcpy(image.At(area_.Left, y), image.At(area_.Left, painted_),
                                        static_cast<std::size_t>(area_.Width()) *
                                            static_cast<std::size_t>(image.Conversion->BytesPerPixel()));
                          }},
               target_);
  }

 private:
  void Convert(const ConvertedImage& image, int y) const {
    image.Conversion->ConvertRow(scratch_, area_.Left, y, area_.Width(), image.At(area_.Left, y));
  }

  PaintTarget target_;
  TRect area_;
  static constexpr std::size_t kLinePixels = 16;  // 64 bytes
  std::vector<uint32_t> scratchPixels_;  // for an image only
  uint32_t* scratch_ = nullptr;          // inside scratchPixels_
  int painted_ = -1;
};

// Paints `area` row by row: rowConverter(sourceRow, nextSourceRow, out) fills one destination
// row, and a source row that repeats is repeated by the target. nextSourceRow is the one the
// next destination row maps to, for converters that fetch it ahead: when shrinking, the rows read
// are apart, and the processor's own prefetch does not look past the end of a row.
template <typename RowConverter>
void PaintRows(const BitmapView& source, RowTarget& target, const TRect& dest, const TRect& area,
               RowConverter convertRow) {
  int previousSourceY = -1;
  for (int y = area.Top; y < area.Bottom; ++y) {
    const int sourceY = SourceIndex(y - dest.Top, dest.Height(), source.Height);
    if (sourceY == previousSourceY) {
      target.Repeat(y);
      continue;
    }
    const int nextSourceY = std::min(SourceIndex(y + 1 - dest.Top, dest.Height(), source.Height), source.Height - 1);
    convertRow(source.Row(sourceY), source.Row(nextSourceY), target.RowToPaint(y));
    target.Painted(y);
    previousSourceY = sourceY;
  }
}

using RunConverter = void (*)(const uint8_t* in, std::size_t available, int count, uint32_t* out);

// At the picture's own width every column maps to itself: no table, a straight run per row.
inline void PaintOneToOne(const BitmapView& source, RowTarget& target, const TRect& dest, const TRect& area,
                   RunConverter convertRun) {
  const std::size_t first = static_cast<std::size_t>(area.Left - dest.Left) * 3;
  const std::size_t available = source.RowBytes - first;
  PaintRows(source, target, dest, area,
            [&](const uint8_t* in, const uint8_t*, uint32_t* out) { convertRun(in + first, available, area.Width(), out); });
}

template <typename Groups>
void PaintByGroups(const BitmapView& source, RowTarget& target, const TRect& dest, const TRect& area) {
  const ColumnTable table = MakeColumnTable(area, dest, source);
  const auto picks = MakeGroupPicks<Groups>(table, source.RowBytes);
  const int groups = static_cast<int>(picks.size());
  PaintRows(source, target, dest, area, [&](const uint8_t* in, const uint8_t* next, uint32_t* out) {
    Groups::Convert(in, next, table, picks.data(), groups, out);
    ConvertColumns(in, table, groups * Groups::kColumns, out);
  });
}

// -- The paths: each paints `area` (inside dest, clip and surface) of the whole source stretched
// into dest. The vector paths exist where their instruction set can be compiled for.
void PaintPlain(const BitmapView& source, RowTarget& target, const TRect& dest, const TRect& area);
void PaintSsse3(const BitmapView& source, RowTarget& target, const TRect& dest, const TRect& area);
void PaintAvx2(const BitmapView& source, RowTarget& target, const TRect& dest, const TRect& area);
void PaintAvx512Vbmi(const BitmapView& source, RowTarget& target, const TRect& dest, const TRect& area);
void PaintNeon(const BitmapView& source, RowTarget& target, const TRect& dest, const TRect& area);

}  // namespace ui::platform::stretch
