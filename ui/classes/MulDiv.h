#pragma once
// number * numerator / denominator, rounded to the nearest integer with halves away from zero,
// as the Windows operation of the same name does (and -1 for a zero denominator or an overflow).
// Geometry scales with ScaleCoordinate (Types.h), which rounds the same way and saturates.
#include <cstdint>
#include <limits>

#include "ui/classes/Types.h"

namespace ui {

constexpr int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator) {
  if (denominator == 0) return -1;
  const int64_t rounded = RoundedQuotient(int64_t(number) * numerator, denominator);
  if (rounded > std::numeric_limits<int32_t>::max() || rounded < -std::numeric_limits<int32_t>::max()) return -1;
  return static_cast<int32_t>(rounded);
}

}  // namespace ui
