#pragma once
// One straight-alpha image as the icon tools pass it around: 4 bytes a pixel (R, G, B, A),
// rows top first, no padding.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace icon {

struct RgbaImage {
  int Width = 0;
  int Height = 0;
  std::vector<uint8_t> Rgba;

  const uint8_t* Pixel(int x, int y) const { return Rgba.data() + (static_cast<std::size_t>(y) * Width + x) * 4; }
  uint8_t* Pixel(int x, int y) { return Rgba.data() + (static_cast<std::size_t>(y) * Width + x) * 4; }
};

}  // namespace icon
