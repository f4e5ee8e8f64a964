#pragma once
// A large paint split into bands of rows, one band per turn of the event loop, so that the input
// that arrives meanwhile (a wheel step) is handled between two bands rather than after the whole
// window. A band in a new image costs mostly the first touch of its pages, by the program and then
// by the server reading it (some 20 µs a page on a virtual machine with shadow page tables: a soak
// step waited up to 28 ms behind a band of 2.5 MiB), so a band holds at most kBandPixels (1 MiB of
// 32-bit pixels), and always at least one row.
#include <algorithm>
#include <cstdint>

#include "ui/classes/Types.h"

namespace ui::platform {

inline constexpr int64_t kBandPixels = 256 * 1024;

struct PaintBands {
  TRect First;  // painted now: the top rows of the update
  TRect Rest;   // the rows below, left for a later turn; empty when First is all of it
};

inline PaintBands SplitIntoBands(const TRect& update, int64_t maxPixels = kBandPixels) {
  if (update.IsEmpty()) return {};
  const int64_t width = int64_t(update.Right) - update.Left;
  const int64_t rows = std::max<int64_t>(1, maxPixels / width);
  if (int64_t(update.Bottom) - update.Top <= rows) return {update, {}};
  const auto bottom = static_cast<int32_t>(update.Top + rows);
  return {{update.Left, update.Top, update.Right, bottom}, {update.Left, bottom, update.Right, update.Bottom}};
}

}  // namespace ui::platform
