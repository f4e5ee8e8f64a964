#pragma once
// What both start-up floors do to get the picture: read the file and decode it straight into the
// window's pixels.
#include <cstdint>
#include <vector>

namespace floor_picture {

constexpr int kWidth = 948, kHeight = 587;  // the main window's client size at 96 DPI

// The file's bytes; exits with a message when it cannot be read.
std::vector<unsigned char> ReadFile(const char* path);

// Decodes row by row (the program's decoder settings: float IDCT, fancy upsampling) into
// kWidth x kHeight 0xAARRGGBB words with alpha 0xFF, one source pixel per window pixel: no
// whole decoded picture, so no pages touched beyond the window's. libjpeg's own error handler
// prints the message and exits, all a floor needs.
void DecodeIntoWindow(const std::vector<unsigned char>& jpeg, uint32_t* out);

}  // namespace floor_picture
