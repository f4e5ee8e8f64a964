#pragma once
// The committed picture, as the benchmarks use it.
#include <cstdint>
#include <vector>

namespace bench {

// The bytes of assets/picture.jpg; exits with a message when the file cannot be read.
const std::vector<uint8_t>& PictureJpeg();

// The same bytes as a stored picture's graphic data: [int32 count, little-endian][bytes].
const std::vector<uint8_t>& PictureBlock();

}  // namespace bench
