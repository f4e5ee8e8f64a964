#pragma once
// The message box's picture: 24-bit pixels (blue, green, red), rows top first, which every
// backend can put on the screen through its drawing context.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "ui/classes/Types.h"
#include "ui/platform/Platform.h"

namespace ui::platform::messagebox {

class BoxPixels {
 public:
  BoxPixels(int width, int height)
      : width_(width), height_(height), bytes_(static_cast<std::size_t>(width) * height * 3) {}

  int Width() const { return width_; }
  int Height() const { return height_; }
  BitmapView View() const { return {bytes_.data(), width_, height_, static_cast<std::size_t>(width_) * 3}; }
  uint32_t Pixel(int x, int y) const {  // 0x00RRGGBB
    const uint8_t* p = &bytes_[(static_cast<std::size_t>(y) * width_ + x) * 3];
    return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
  }

  void Fill(const TRect& rect, uint32_t rgb) {
    for (int y = std::max(rect.Top, 0); y < std::min(rect.Bottom, height_); ++y) {
      for (int x = std::max(rect.Left, 0); x < std::min(rect.Right, width_); ++x) Blend(x, y, 255, rgb);
    }
  }

  // Lays rgb over the pixel with coverage 0 (none) to 255 (all), as text is anti-aliased.
  void Blend(int x, int y, int coverage, uint32_t rgb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0) return;
    uint8_t* p = &bytes_[(static_cast<std::size_t>(y) * width_ + x) * 3];
    const int channels[3] = {int(rgb & 0xFF), int(rgb >> 8 & 0xFF), int(rgb >> 16 & 0xFF)};
    for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>((channels[i] * coverage + p[i] * (255 - coverage) + 127) / 255);
  }

 private:
  int width_;
  int height_;
  std::vector<uint8_t> bytes_;
};

}  // namespace ui::platform::messagebox
