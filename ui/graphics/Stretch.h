#pragma once
// The nearest-neighbour stretch: every destination pixel takes the colour of exactly one source
// pixel (no blending), source rows and columns dropped when shrinking and repeated when enlarging.
#include "ui/classes/Types.h"
#include "ui/graphics/Bitmap.h"
#include "ui/platform/Platform.h"

namespace ui {

// Draws the whole of source scaled into dest (surface coordinates), writing only the pixels that
// lie inside clip. Destination pixel (x, y) of dest takes source pixel
// (floor((x - dest.Left) * srcW / destW), floor((y - dest.Top) * srcH / destH)).
void StretchBitmap(const TBitmap& source, const platform::Surface& target, const TRect& dest, const TRect& clip);

}  // namespace ui
