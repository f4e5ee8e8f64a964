#pragma once
// Plain geometric value types shared by every part of the UI layer, and the one rule that keeps
// their arithmetic defined for every value.
//
// The geometry rule:
// - Arithmetic on coordinates saturates: a sum, difference or scaling whose exact result lies
//   outside int32_t gives the nearest int32_t value (SaturateCoordinate). TRect's methods and
//   Bounds() follow it, so they are defined for every int32_t input, whatever a window system or
//   a stored layout hands them.
// - What the layer keeps is clamped to what every window system takes: a position within
//   ±kMaxCoordinate, a size within 0..kMaxCoordinate (ClampPosition, ClampSize). A control's
//   bounds and a form's client size are clamped where they are set, so a stored layout with
//   absurd geometry opens with its values clamped, and no backend, stretch or paint is ever asked
//   for more. The limit: X11 coordinates are 16-bit, and the bytes of a 32-bit Wayland buffer of
//   that many pixels squared (1 GiB) still fit the protocol's 31-bit size.
#include <algorithm>
#include <cstdint>
#include <limits>

namespace ui {

constexpr int32_t kMaxCoordinate = 16384;

constexpr int32_t SaturateCoordinate(int64_t value) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
constexpr int32_t ClampPosition(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, -kMaxCoordinate, kMaxCoordinate));
}
constexpr int32_t ClampSize(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, 0, kMaxCoordinate)); }

// product / denominator rounded to the nearest integer, halves away from zero (denominator != 0).
constexpr int64_t RoundedQuotient(int64_t product, int32_t denominator) {
  const bool negative = (product < 0) != (denominator < 0);
  const uint64_t magnitude = product < 0 ? 0 - uint64_t(product) : uint64_t(product);
  const uint64_t divisor = denominator < 0 ? 0 - uint64_t(int64_t(denominator)) : uint64_t(denominator);
  const auto rounded = static_cast<int64_t>((magnitude + divisor / 2) / divisor);
  return negative ? -rounded : rounded;
}

// value * numerator / denominator, rounded as MulDiv rounds, saturating where MulDiv fails; a
// denominator of zero leaves the value as it is.
constexpr int32_t ScaleCoordinate(int32_t value, int32_t numerator, int32_t denominator) {
  if (denominator == 0) return value;
  return SaturateCoordinate(RoundedQuotient(int64_t(value) * numerator, denominator));
}

struct TPoint {
  int32_t X = 0;
  int32_t Y = 0;
  TPoint Offset(int32_t dx, int32_t dy) const {
    return {SaturateCoordinate(int64_t(X) + dx), SaturateCoordinate(int64_t(Y) + dy)};
  }
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

// A rectangle by its edges; Right and Bottom are exclusive.
struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;

  int32_t Width() const { return SaturateCoordinate(int64_t(Right) - Left); }
  int32_t Height() const { return SaturateCoordinate(int64_t(Bottom) - Top); }
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  bool Contains(TPoint p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }
  TRect Offset(int32_t dx, int32_t dy) const {
    return {SaturateCoordinate(int64_t(Left) + dx), SaturateCoordinate(int64_t(Top) + dy),
            SaturateCoordinate(int64_t(Right) + dx), SaturateCoordinate(int64_t(Bottom) + dy)};
  }
  TRect Intersect(const TRect& o) const;
  TRect Union(const TRect& o) const;  // the bounding rectangle; an empty side is ignored
  friend bool operator==(const TRect&, const TRect&) = default;
};

inline TRect Bounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  return {left, top, SaturateCoordinate(int64_t(left) + width), SaturateCoordinate(int64_t(top) + height)};
}

inline TRect TRect::Intersect(const TRect& o) const {
  TRect r{Left > o.Left ? Left : o.Left, Top > o.Top ? Top : o.Top, Right < o.Right ? Right : o.Right,
          Bottom < o.Bottom ? Bottom : o.Bottom};
  if (r.IsEmpty()) return {};
  return r;
}

inline TRect TRect::Union(const TRect& o) const {
  if (IsEmpty()) return o;
  if (o.IsEmpty()) return *this;
  return {Left < o.Left ? Left : o.Left, Top < o.Top ? Top : o.Top, Right > o.Right ? Right : o.Right,
          Bottom > o.Bottom ? Bottom : o.Bottom};
}

// The top-left corner that centres a width x height rectangle in area; along a side where it is
// larger than the area it starts at the area's edge, so that its title and corner stay reachable.
inline TPoint CentredCorner(const TRect& area, int64_t width, int64_t height) {
  const auto centred = [](int32_t start, int32_t end, int64_t size) {
    const int64_t length = int64_t(end) - start;
    return size > length ? start : SaturateCoordinate(start + (length - size) / 2);
  };
  return {centred(area.Left, area.Right, width), centred(area.Top, area.Bottom, height)};
}

}  // namespace ui
