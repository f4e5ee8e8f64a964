#include "ui/graphics/Bitmap.h"

namespace ui {

void TBitmap::SetSize(int width, int height) {
  if (width == width_ && height == height_) return;
  width_ = width > 0 ? width : 0;
  height_ = height > 0 ? height : 0;
  rowBytes_ = (static_cast<std::size_t>(width_) * 3 + 3) & ~std::size_t{3};
  pixels_.assign(rowBytes_ * static_cast<std::size_t>(height_), 0);
}

}  // namespace ui
