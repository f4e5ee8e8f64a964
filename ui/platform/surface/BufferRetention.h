#pragma once
// How much a window's pixel buffer keeps. It grows to cover every size painted, and gives the
// excess back once the last paint used at most a quarter of what it holds (in pixels) and no paint
// has needed more than that quarter for kSettled: at that paint if it comes late enough, else at
// one deadline kSettled after the last paint that needed more, which the event loop waits for. A
// window restored after a visit to a large size returns the memory without waiting for a paint
// that a still picture may never get; a storm of resizes, whose paints come far more often than
// that, keeps its buffer and pays for no new one; and a settled window has no deadline, so its
// loop sleeps without a timeout.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>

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
    lastPainted_ = {width, height};
    if (width > held_.Width || height > held_.Height) {
      held_ = {std::max(width, held_.Width), std::max(height, held_.Height)};
      lastNeeded_ = now;
    } else if (!HoldsExcess()) {
      lastNeeded_ = now;
    } else {
      Trim(now);
    }
    return held_;
  }

  // When the excess held for the last paint may be given back; none while nothing is in excess.
  std::optional<Clock::time_point> TrimDue() const {
    if (!HoldsExcess()) return std::nullopt;
    return lastNeeded_ + kSettled;
  }

  // At or after TrimDue: the size of the last paint, which is all that is held from then on.
  // Before it, or with nothing in excess: what is held.
  Size Trim(Clock::time_point now) {
    if (HoldsExcess() && now - lastNeeded_ >= kSettled) {
      held_ = lastPainted_;
      lastNeeded_ = now;
    }
    return held_;
  }

 private:
  // The last paint used at most a quarter of what is held.
  bool HoldsExcess() const {
    const int64_t held = int64_t(held_.Width) * held_.Height;
    return held > 0 && int64_t(lastPainted_.Width) * lastPainted_.Height * 4 <= held;
  }

  Size held_;
  Size lastPainted_;
  Clock::time_point lastNeeded_;  // of the last paint that needed more than a quarter of held_
};

}  // namespace ui::platform
