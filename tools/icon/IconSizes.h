#pragma once
// The icon's pixel sizes, smallest first: the order of the PNG set, the .ico and MAINICON.
#include <array>
#include <string>

namespace icon {

inline constexpr std::array<int, 5> kIconSizes{16, 24, 32, 48, 256};

inline std::string IconPngName(int size) { return "wheelview-" + std::to_string(size) + ".png"; }

}  // namespace icon
