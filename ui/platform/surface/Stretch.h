#pragma once
// The nearest-neighbour stretch: every destination pixel takes the colour of exactly one source
// pixel (no blending), source rows and columns dropped when shrinking and repeated when enlarging.
#include <vector>

#include "ui/classes/Types.h"
#include "ui/platform/Platform.h"
#include "ui/platform/surface/PaintTarget.h"

namespace ui::platform {

// Draws the whole of source scaled into dest (target coordinates), writing only the pixels that
// lie inside clip. Destination pixel (x, y) of dest takes source pixel
// (floor((x - dest.Left) * srcW / destW), floor((y - dest.Top) * srcH / destH)). Into an image in
// another pixel format, each destination row is stretched into a 32-bit row and converted into the
// image at once, so every pixel takes one source pixel's colour as the image's conversion makes it.
void StretchBitmap(const BitmapView& source, const PaintTarget& target, const TRect& dest, const TRect& clip);

// The instructions a stretch may use. Every path paints the same pixels; the plain one runs on any
// CPU, and StretchBitmap above takes the fastest the CPU has.
enum class StretchPath {
  Plain,       // a table of source offsets, a pixel at a time
  Ssse3,       // byte shuffles: four pixels at a time
  Avx2,        // byte shuffles in both halves of a register: eight pixels at a time
  Avx512Vbmi,  // byte permutes over two registers: sixteen pixels at a time
  Neon,        // 64-bit ARM: table lookups over four registers, eight pixels at a time
};

// The paths this CPU can run, Plain first and the fastest last. StretchBitmap with a path takes
// one of these.
std::vector<StretchPath> StretchPathsOfThisCpu();
const char* StretchPathName(StretchPath path);  // "Plain", "Ssse3", "Avx2", "Avx512Vbmi", "Neon"
void StretchBitmap(const BitmapView& source, const PaintTarget& target, const TRect& dest, const TRect& clip,
                   StretchPath path);

}  // namespace ui::platform
