// The bitmap's size and row layout; its memory comes from PixelMemory.
#include "ui/graphics/Bitmap.h"

namespace ui {

void TBitmap::SetSize(int width, int height) {
  if (width == width_ && height == height_) return;
  const int newWidth = width > 0 ? width : 0;
  const int newHeight = height > 0 ? height : 0;
  const std::size_t rowBytes = (static_cast<std::size_t>(newWidth) * 3 + 3) & ~std::size_t{3};
  const std::size_t bytes = rowBytes * static_cast<std::size_t>(newHeight);
  pixels_ = bytes ? AllocateZeroedPixels(bytes) : PixelMemory();
  width_ = newWidth;
  height_ = newHeight;
  rowBytes_ = rowBytes;
}

}  // namespace ui
