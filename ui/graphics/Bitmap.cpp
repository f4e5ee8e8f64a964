#include "ui/graphics/Bitmap.h"

#include <new>

namespace ui {

void TBitmap::SetSize(int width, int height) {
  if (width == width_ && height == height_) return;
  width_ = width > 0 ? width : 0;
  height_ = height > 0 ? height : 0;
  rowBytes_ = (static_cast<std::size_t>(width_) * 3 + 3) & ~std::size_t{3};
  const std::size_t size = rowBytes_ * static_cast<std::size_t>(height_);
  pixels_.reset(size ? static_cast<uint8_t*>(std::calloc(size, 1)) : nullptr);
  if (size && !pixels_) throw std::bad_alloc();
}

}  // namespace ui
