/*
 * Reads the JPEG from the source tree on first use and builds the block from that copy. Both sit
 * in function-local statics, so the returned references stay valid between calls.
 */
#include "PictureBytes.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace bench {

const std::vector<uint8_t>& PictureJpeg() {
  static const std::vector<uint8_t> bytes = [] {
    const std::string path = std::string(WHEELVIEW_SOURCE_DIR) + "/assets/picture.jpg";
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (data.empty()) {
      std::fprintf(stderr, "cannot read %s\n", path.c_str());
      std::exit(1);
    }
    return data;
  }();
  return bytes;
}

const std::vector<uint8_t>& PictureBlock() {
  static const std::vector<uint8_t> block = [] {
    const std::vector<uint8_t>& jpeg = PictureJpeg();
    const auto count = static_cast<uint32_t>(jpeg.size());
    std::vector<uint8_t> data(4 + jpeg.size());
    // Low byte first, whatever the host's byte order: a count of 0x00012345 is stored as 45 23 01
    // 00.
    for (int i = 0; i < 4; ++i) data[i] = static_cast<uint8_t>(count >> (8 * i));
    std::copy(jpeg.begin(), jpeg.end(), data.begin() + 4);
    return data;
  }();
  return block;
}

}  // namespace bench
