#pragma once
// How much a window's pixel buffer keeps. It grows to cover every size painted, and gives the
// excess back at a paint of at most a quarter of what it holds (in pixels), once no paint has
// needed more than that quarter for kSettled: a window restored after a while at a large size
// returns the memory at its first paint, while a storm of resizes, whose paints come far more
// often than that, keeps its buffer and pays for no new one.
#include <algorithm>
#include <chrono>
#include <cstdint>

namespace ui::platform {

class BufferRetention {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kSettled{5000};

  struct Size {
    int Width = 0;
    int Height = 0;
    friend bool operator==(const Size&, const Size&) = default;
  };

  // The size to hold for a paint of width × height at `now`: what is held, or a new size.
  Size ForPaint(int width, int height, Clock::time_point now) {
    if (width > held_.Width || height > held_.Height) {
      held_ = {std::max(width, held_.Width), std::max(height, held_.Height)};
      lastNeeded_ = now;
    } else if (int64_t(width) * height * 4 > int64_t(held_.Width) * held_.Height) {
      lastNeeded_ = now;
    } else if (now - lastNeeded_ >= kSettled) {
      held_ = {width, height};
      lastNeeded_ = now;
    }
    return held_;
  }

 private:
  Size held_;
  Clock::time_point lastNeeded_;  // of the last paint that needed more than a quarter of held_
};

}  // namespace ui::platform
