#pragma once
// The built-in picture, decoded once by the program's own JPEG graphic, for the benchmarks that
// draw it.
#include "ui/graphics/Bitmap.h"

namespace bench {

const ui::TBitmap& DecodedPicture();

}  // namespace bench
