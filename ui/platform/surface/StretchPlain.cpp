// The stretch's plain path, for any processor: the column table, or straight runs at 1:1.
#include "ui/platform/surface/StretchRows.h"

namespace ui::platform::stretch {

namespace {

void PaintByTable(const BitmapView& source, RowTarget& target, const TRect& dest, const TRect& area) {
  const ColumnTable table = MakeColumnTable(area, dest, source);
  PaintRows(source, target, dest, area,
            [&](const uint8_t* in, const uint8_t*, uint32_t* out) { ConvertColumns(in, table, 0, out); });
}

}  // namespace

void PaintPlain(const BitmapView& source, RowTarget& target, const TRect& dest, const TRect& area) {
  if (dest.Width() == source.Width) return PaintOneToOne(source, target, dest, area, ConvertRunPlain);
  PaintByTable(source, target, dest, area);
}

}  // namespace ui::platform::stretch
