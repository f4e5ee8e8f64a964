/*
 * Reads a JPEG into memory, then scales it to the window by nearest-neighbour sampling as it
 * decodes, holding a single source row at a time.
 */
#include "FloorPicture.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace floor_picture {

std::vector<unsigned char> ReadFile(const char* path) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) {
    std::fprintf(stderr, "startup floor: cannot open %s\n", path);
    std::exit(2);
  }
  std::vector<unsigned char> bytes;
  unsigned char chunk[65536];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.insert(bytes.end(), chunk, chunk + n);
  std::fclose(file);
  return bytes;
}

void DecodeIntoWindow(const std::vector<unsigned char>& jpeg, uint32_t* out) {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&info, TRUE);
  info.dct_method = JDCT_FLOAT;
  info.do_fancy_upsampling = TRUE;
  info.out_color_space = JCS_EXT_BGRX;  // 0xFFRRGGBB words: libjpeg-turbo fills the pad byte
  jpeg_start_decompress(&info);
  const int width = static_cast<int>(info.output_width), height = static_cast<int>(info.output_height);
  std::vector<int> columns(kWidth);
  // The source column for each window column, rounded down: for a picture 1920 wide, x = 947 gives
  // 947 * 1920 / 948 = 1917.
  for (int x = 0; x < kWidth; ++x) columns[x] = x * width / kWidth;
  std::vector<uint32_t> row(static_cast<std::size_t>(width));
  int y = 0;  // the next window row
  while (info.output_scanline < info.output_height) {
    const int sourceY = static_cast<int>(info.output_scanline);
    JSAMPROW samples = reinterpret_cast<JSAMPROW>(row.data());
    jpeg_read_scanlines(&info, &samples, 1);
    // A source row fills several window rows when enlarging and may fill none when shrinking: at
    // height 1200, y = 1 needs row 1200 / 587 = 2, so row 1 is decoded and dropped.
    for (; y < kHeight && y * height / kHeight == sourceY; ++y) {
      for (int x = 0; x < kWidth; ++x) out[std::size_t(y) * kWidth + x] = row[columns[x]];
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
}

}  // namespace floor_picture
