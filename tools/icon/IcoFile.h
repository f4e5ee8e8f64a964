#pragma once
// The Windows icon container: small sizes as 32-bit bitmaps (which every shell draws), 256 px as
// an embedded PNG (which keeps the file small).
#include <cstdint>
#include <vector>

#include "tools/icon/RgbaImage.h"

namespace icon {

// Images in the order given; each must be square and at most 256 px.
std::vector<uint8_t> EncodeIco(const std::vector<RgbaImage>& images);

}  // namespace icon
