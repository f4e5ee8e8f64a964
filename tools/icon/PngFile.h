#pragma once
// PNG in and out through libpng's simplified API: always 8 bits a channel, RGBA.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "tools/icon/RgbaImage.h"

namespace icon {

// The PNG file's bytes; the same image always gives the same bytes (no time stamp chunk).
std::vector<uint8_t> EncodePng(const RgbaImage& image);

// Reads any PNG and converts it to 8-bit RGBA. Throws std::runtime_error with libpng's message.
RgbaImage ReadPng(const std::filesystem::path& path);

void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

}  // namespace icon
