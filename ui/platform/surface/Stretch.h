#pragma once
// The nearest-neighbour stretch: every destination pixel takes the colour of exactly one source
// pixel (no blending), source rows and columns dropped when shrinking and repeated when enlarging.
#include "ui/classes/Types.h"
#include "ui/platform/Platform.h"
#include "ui/platform/surface/InstructionSets.h"
#include "ui/platform/surface/PaintTarget.h"

namespace ui::platform {

// Draws the whole of source scaled into dest (target coordinates), writing only the pixels that
// lie inside clip. Destination pixel (x, y) of dest takes source pixel
// (floor((x - dest.Left) * srcW / destW), floor((y - dest.Top) * srcH / destH)). Into an image in
// another pixel format, each destination row is stretched into a 32-bit row and converted into the
// image at once, so every pixel takes one source pixel's colour as the image's conversion makes it.
void StretchBitmap(const BitmapView& source, const PaintTarget& target, const TRect& dest, const TRect& clip);

// The stretch's copies: Plain (a table of source offsets, a pixel at a time) on any processor;
// on x86 Ssse3 (byte shuffles, four pixels at a time), Avx2 (the shuffles in both halves of a
// register, eight at a time) and Avx512Vbmi (byte permutes over two registers, sixteen at a time);
// on 64-bit ARM Neon (table lookups over four registers, eight at a time). Every copy paints the
// same pixels, and StretchBitmap above takes the fastest this processor runs.
const KernelCopies& StretchCopies();
void StretchBitmap(const BitmapView& source, const PaintTarget& target, const TRect& dest, const TRect& clip,
                   InstructionSet copy);

}  // namespace ui::platform
