#pragma once
// An image in the window system's own pixel format, drawn into through a conversion of 32-bit
// rows: where the window's format is not the surface's, the drawing converts each row while it
// is still in the cache instead of writing a 32-bit surface and converting it all again later.
#include <cstddef>
#include <cstdint>

namespace ui::platform {

// Rows of surface pixels (0xFFRRGGBB) written in another format.
class RowConversion {
 public:
  virtual ~RowConversion() = default;
  virtual int BytesPerPixel() const = 0;
  // Whether a row's result depends on where it lies (dithering): a row that repeats the one above
  // is then converted again rather than copied.
  virtual bool DependsOnPlace() const = 0;
  // Writes `count` pixels, which lie at (x, y) of the image, to `out`, the place of pixel x in
  // image row y.
  virtual void ConvertRow(const uint32_t* source, int x, int y, int count, uint8_t* out) const = 0;
};

// A pixel of `bytes` bytes in the image's byte order.
inline void StorePixel(uint32_t pixel, int bytes, bool msbFirst, uint8_t* out) {
  for (int i = 0; i < bytes; ++i) {
    const int shift = msbFirst ? 8 * (bytes - 1 - i) : 8 * i;
    out[i] = static_cast<uint8_t>(pixel >> shift);
  }
}

struct ConvertedImage {
  uint8_t* Bytes = nullptr;
  int Width = 0;
  int Height = 0;
  std::ptrdiff_t BytesPerLine = 0;
  const RowConversion* Conversion = nullptr;
  uint8_t* Row(int y) const { return Bytes + static_cast<std::ptrdiff_t>(y) * BytesPerLine; }
  uint8_t* At(int x, int y) const { return Row(y) + static_cast<std::ptrdiff_t>(x) * Conversion->BytesPerPixel(); }
};

}  // namespace ui::platform
