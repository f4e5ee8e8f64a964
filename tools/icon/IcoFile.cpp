#include "tools/icon/IcoFile.h"

#include <stdexcept>

#include "tools/icon/PngFile.h"

namespace icon {

namespace {

constexpr int kDirectoryHeaderSize = 6;
constexpr int kDirectoryEntrySize = 16;
constexpr int kBitmapInfoHeaderSize = 40;
constexpr int kPngFromSize = 256;

void PutU16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t value) {
  PutU16(out, value & 0xFFFF);
  PutU16(out, value >> 16);
}

// BITMAPINFOHEADER, then BGRA rows bottom-up, then the 1-bit AND mask (also bottom-up, rows padded
// to 32 bits). The header's height counts both the colour rows and the mask rows, hence twice.
std::vector<uint8_t> EncodeBitmapEntry(const RgbaImage& image) {
  const int w = image.Width, h = image.Height;
  const int maskStride = (w + 31) / 32 * 4;
  const uint32_t imageBytes = static_cast<uint32_t>(w * h * 4 + maskStride * h);
  std::vector<uint8_t> out;
  out.reserve(kBitmapInfoHeaderSize + imageBytes);
  PutU32(out, kBitmapInfoHeaderSize);
  PutU32(out, static_cast<uint32_t>(w));
  PutU32(out, static_cast<uint32_t>(h * 2));
  PutU16(out, 1);   // planes
  PutU16(out, 32);  // bits per pixel
  PutU32(out, 0);   // BI_RGB
  PutU32(out, imageBytes);
  PutU32(out, 0);  // horizontal resolution
  PutU32(out, 0);  // vertical resolution
  PutU32(out, 0);  // colours used
  PutU32(out, 0);  // important colours
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = image.Pixel(x, y);
      out.insert(out.end(), {p[2], p[1], p[0], p[3]});
    }
  }
  // Shells that ignore alpha fall back on the mask: a set bit is a transparent pixel.
  for (int y = h - 1; y >= 0; --y) {
    std::vector<uint8_t> row(static_cast<size_t>(maskStride), 0);
    for (int x = 0; x < w; ++x)
      if (image.Pixel(x, y)[3] < 128) row[x / 8] = static_cast<uint8_t>(row[x / 8] | (0x80 >> (x % 8)));
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

}  // namespace

std::vector<uint8_t> EncodeIco(const std::vector<RgbaImage>& images) {
  std::vector<std::vector<uint8_t>> entries;
  for (const RgbaImage& image : images) {
    if (image.Width != image.Height || image.Width < 1 || image.Width > kPngFromSize)
      throw std::invalid_argument("icon images must be square, 1 to 256 px");
    entries.push_back(image.Width >= kPngFromSize ? EncodePng(image) : EncodeBitmapEntry(image));
  }
  std::vector<uint8_t> out;
  PutU16(out, 0);  // reserved
  PutU16(out, 1);  // 1 = icon (2 would be a cursor)
  PutU16(out, static_cast<uint32_t>(images.size()));
  uint32_t offset = static_cast<uint32_t>(kDirectoryHeaderSize + kDirectoryEntrySize * images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    const int size = images[i].Width;
    out.push_back(static_cast<uint8_t>(size == 256 ? 0 : size));  // 0 stands for 256
    out.push_back(static_cast<uint8_t>(size == 256 ? 0 : size));
    out.push_back(0);  // palette colours: none
    out.push_back(0);  // reserved
    PutU16(out, 1);    // planes
    PutU16(out, 32);   // bits per pixel
    PutU32(out, static_cast<uint32_t>(entries[i].size()));
    PutU32(out, offset);
    offset += static_cast<uint32_t>(entries[i].size());
  }
  for (const auto& entry : entries) out.insert(out.end(), entry.begin(), entry.end());
  return out;
}

}  // namespace icon
