// Makes assets/picture.jpg, the picture the main window shows: 1920 x 1200, mostly blue with a
// gentle, photo-like texture, and a thin red cross through the centre that makes the stretch
// visible at any window size. The output is the same on every run (no clock, no randomness), so
// the committed file can be checked by running this again.
//
//   make_picture OUTPUT.jpg
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1200;
constexpr int kQuality = 90;

// The cross: two red bands 4 px wide meeting at the centre.
constexpr int kLineLeft = 958, kLineRight = 962;  // columns 958..961
constexpr int kLineTop = 598, kLineBottom = 602;  // rows 598..601

// A fixed integer hash standing in for randomness, so that every run draws the same texture.
uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
  uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u ^ seed * 0xCB1AB31Fu;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

// Smooth noise in [0, 1): random values on a grid of the given cell size, blended between.
double ValueNoise(int x, int y, int cell, uint32_t seed) {
  const int gx = x / cell, gy = y / cell;
  const double fx = double(x % cell) / cell, fy = double(y % cell) / cell;
  auto at = [&](int cx, int cy) { return (Hash(uint32_t(cx), uint32_t(cy), seed) & 0xFFFF) / 65536.0; };
  const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const double top = at(gx, gy) + (at(gx + 1, gy) - at(gx, gy)) * sx;
  const double bottom = at(gx, gy + 1) + (at(gx + 1, gy + 1) - at(gx, gy + 1)) * sx;
  return top + (bottom - top) * sy;
}

uint8_t Clamp(double v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v + 0.5); }

// One row of RGB pixels.
void PaintRow(int y, std::vector<uint8_t>& row) {
  for (int x = 0; x < kWidth; ++x) {
    uint8_t* p = &row[static_cast<std::size_t>(x) * 3];
    if ((x >= kLineLeft && x < kLineRight) || (y >= kLineTop && y < kLineBottom)) {
      p[0] = 230, p[1] = 20, p[2] = 20;
      continue;
    }
    // A sky-like blue that darkens downwards, clouds of large and medium noise, and fine grain.
    const double cloud = 0.6 * ValueNoise(x, y, 160, 1) + 0.3 * ValueNoise(x, y, 40, 2) + 0.1 * ValueNoise(x, y, 10, 3);
    const double grain = (Hash(uint32_t(x), uint32_t(y), 4) & 0xFF) / 255.0 - 0.5;
    const double shade = 1.0 - 0.35 * y / kHeight;
    p[0] = Clamp((20 + 40 * cloud + 8.15 * grain) * shade);
    p[1] = Clamp((70 + 60 * cloud + 8.15 * grain) * shade);
    p[2] = Clamp((190 + 50 * cloud + 8.15 * grain) * shade);
  }
}

// The Exif block: a big-endian TIFF header and one IFD whose only entry is Orientation = 1.
std::vector<JOCTET> ExifBlock() {
  return {'E', 'x', 'i', 'f', 0, 0,           // identifier
          'M', 'M', 0, 42, 0, 0, 0, 8,        // big-endian TIFF, first IFD at offset 8
          0, 1,                               // one entry
          0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, 1, 0, 0,  // Orientation, SHORT, count 1, value 1
          0, 0, 0, 0};                        // no next IFD
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.jpg\n", argv[0]);
    return 2;
  }
  jpeg_compress_struct cinfo;
  jpeg_error_mgr errors;
  cinfo.err = jpeg_std_error(&errors);  // a tool: the library's default exit on error is fine
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);

  cinfo.image_width = kWidth;
  cinfo.image_height = kHeight;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // The defaults give what the file must hold: YCbCr with ids 1, 2, 3 sampled 2x2, 1x1, 1x1,
  // luma tables 0 and chroma tables 1, the standard Huffman tables, one interleaved scan.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, kQuality, TRUE);
  cinfo.optimize_coding = FALSE;
  cinfo.restart_interval = 0;
  cinfo.dct_method = JDCT_ISLOW;
  cinfo.write_JFIF_header = TRUE;
  cinfo.JFIF_major_version = 1;
  cinfo.JFIF_minor_version = 1;
  cinfo.density_unit = 1;  // dots per inch
  cinfo.X_density = 96;
  cinfo.Y_density = 96;
  cinfo.write_Adobe_marker = FALSE;

  jpeg_start_compress(&cinfo, TRUE);
  const std::vector<JOCTET> exif = ExifBlock();
  jpeg_write_marker(&cinfo, JPEG_APP0 + 1, exif.data(), static_cast<unsigned>(exif.size()));
  std::vector<uint8_t> row(static_cast<std::size_t>(kWidth) * 3);
  while (cinfo.next_scanline < cinfo.image_height) {
    PaintRow(static_cast<int>(cinfo.next_scanline), row);
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);

  FILE* out = std::fopen(argv[1], "wb");
  const bool written = out && std::fwrite(buffer, 1, size, out) == size;
  if (out && std::fclose(out) != 0) return 1;
  std::free(buffer);
  if (!written) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
    return 1;
  }
  std::printf("%s: %lu bytes\n", argv[1], size);
  return 0;
}
