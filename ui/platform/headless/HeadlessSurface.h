#pragma once
// The pixels of a headless window, held only once something is painted: creating, sizing and
// hiding windows costs no memory, and a window of the largest size allocates its surface only if
// it is painted. A new size drops the pixels; the next paint starts from black.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ui/platform/surface/Surface.h"

namespace ui::platform::headless {

class HeadlessSurface {
 public:
  // The surface to paint at this size, allocated (black) if it is not held yet.
  Surface Paintable(int width, int height) {
    const std::size_t count = static_cast<std::size_t>(width > 0 ? width : 0) * static_cast<std::size_t>(height > 0 ? height : 0);
    if (pixels_.size() != count || width_ != width) {
      pixels_ = std::vector<uint32_t>(count, 0);
      width_ = width;
    }
    return {pixels_.data(), width, height, width};
  }
  void Release() { pixels_ = {}; }
  bool Held() const { return !pixels_.empty(); }
  // A painted pixel; black where nothing has been painted since the last size change.
  uint32_t Pixel(int x, int y) const {
    const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
    return x >= 0 && y >= 0 && x < width_ && at < pixels_.size() ? pixels_[at] : 0;
  }

 private:
  std::vector<uint32_t> pixels_;
  int width_ = 0;
};

}  // namespace ui::platform::headless
