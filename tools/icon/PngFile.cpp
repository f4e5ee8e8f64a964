/*
 * Turns RGBA images into PNG bytes in memory, reads PNG files back into the same pixel layout, and
 * stores byte buffers on disk. Encoding is kept apart from writing, so the bytes can also go
 * somewhere other than a file of their own. When libpng reports a failure, its message is passed
 * on in a std::runtime_error.
 */
#include "tools/icon/PngFile.h"

#include <png.h>

#include <fstream>
#include <stdexcept>
#include <string>

namespace icon {

namespace {

png_image DescribeRgba(const RgbaImage& image) {
  png_image description{};
  description.version = PNG_IMAGE_VERSION;
  description.width = static_cast<png_uint_32>(image.Width);
  description.height = static_cast<png_uint_32>(image.Height);
  description.format = PNG_FORMAT_RGBA;
  return description;
}

}  // namespace

std::vector<uint8_t> EncodePng(const RgbaImage& image) {
  png_image description = DescribeRgba(image);
  png_alloc_size_t size = 0;
  // The first call only measures; the second writes into a buffer of that size.
  if (!png_image_write_to_memory(&description, nullptr, &size, 0, image.Rgba.data(), 0, nullptr))
    throw std::runtime_error(std::string("PNG encoding failed: ") + description.message);
  std::vector<uint8_t> bytes(size);
  if (!png_image_write_to_memory(&description, bytes.data(), &size, 0, image.Rgba.data(), 0, nullptr))
    throw std::runtime_error(std::string("PNG encoding failed: ") + description.message);
  // libpng sets size to the number of bytes it really stored, so this keeps the vector's length
  // equal to the PNG's.
  bytes.resize(size);
  return bytes;
}

RgbaImage ReadPng(const std::filesystem::path& path) {
  png_image description{};
  description.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&description, path.c_str()))
    throw std::runtime_error(path.string() + ": " + description.message);
  // Must sit between the two read calls: the first fills in the file's own format, and overwriting
  // it asks libpng to convert. PNG_IMAGE_SIZE below also depends on it: 16 x 16 pixels at 4
  // channels need 1024 bytes.
  description.format = PNG_FORMAT_RGBA;
  RgbaImage image;
  image.Width = static_cast<int>(description.width);
  image.Height = static_cast<int>(description.height);
  image.Rgba.resize(PNG_IMAGE_SIZE(description));
  if (!png_image_finish_read(&description, nullptr, image.Rgba.data(), 0, nullptr))
    throw std::runtime_error(path.string() + ": " + description.message);
  return image;
}

void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace icon
