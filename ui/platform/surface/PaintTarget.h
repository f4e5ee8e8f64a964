#pragma once
// What a software paint writes into: a 32-bit surface, or an image in the window system's pixel
// format that each painted row is converted into. One type for both, so that a drawing step that
// handles only one of them does not compile (std::visit takes a case for each).
#include <variant>

#include "ui/classes/Types.h"
#include "ui/platform/surface/ConvertedImage.h"
#include "ui/platform/surface/Surface.h"

namespace ui::platform {

using PaintTarget = std::variant<Surface, ConvertedImage>;

// One callable made of several, for std::visit with a case per alternative.
template <typename... Cases>
struct Overloaded : Cases... {
  using Cases::operator()...;
};
template <typename... Cases>
Overloaded(Cases...) -> Overloaded<Cases...>;

// Whether there is anything to write into: a target made by default has no pixels.
inline bool HasPixels(const PaintTarget& target) {
  return std::visit(Overloaded{[](const Surface& surface) { return surface.Pixels != nullptr; },
                               [](const ConvertedImage& image) { return image.Bytes != nullptr; }},
                    target);
}

inline TRect BoundsOf(const PaintTarget& target) {
  return std::visit([](const auto& pixels) { return TRect{0, 0, pixels.Width, pixels.Height}; }, target);
}

}  // namespace ui::platform
