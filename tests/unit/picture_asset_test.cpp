// assets/picture.jpg, the picture the main window shows: its marker layout, frame and tables, and
// that it loads and decodes into the blue picture with the red cross.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <string>
#include <vector>

#include "TestLayouts.h"
#include "ui/classes/Stream.h"
#include "ui/graphics/Canvas.h"
#include "ui/platform/surface/SurfaceDrawing.h"
#include "ui/jpeg/JPEGImage.h"

namespace ui {
namespace {

using test_layouts::Bytes;

struct Segment {
  uint8_t marker;
  Bytes payload;  // without the marker and length
};

class PictureAsset : public ::testing::Test {
 protected:
  // Splits the file into its header segments, up to and including SOS; scanEnd is where the
  // entropy-coded data starts.
  void SetUp() override {
    file = test_layouts::PictureFile();
    ASSERT_GT(file.size(), 4u) << "assets/picture.jpg is missing";
    ASSERT_EQ(file[0], 0xFF);
    ASSERT_EQ(file[1], 0xD8);
    std::size_t at = 2;
    while (at + 4 <= file.size()) {
      ASSERT_EQ(file[at], 0xFF) << "no marker at " << at;
      const uint8_t marker = file[at + 1];
      const std::size_t length = file[at + 2] << 8 | file[at + 3];
      ASSERT_GE(length, 2u);
      ASSERT_LE(at + 2 + length, file.size());
      segments.push_back({marker, Bytes(file.begin() + at + 4, file.begin() + at + 2 + length)});
      at += 2 + length;
      if (marker == 0xDA) break;
    }
    scanStart = at;
  }

  const Segment& Find(uint8_t marker, int nth = 0) const {
    for (const Segment& s : segments)
      if (s.marker == marker && nth-- == 0) return s;
    throw std::runtime_error("no such segment");
  }

  Bytes file;
  std::vector<Segment> segments;
  std::size_t scanStart = 0;
};

TEST_F(PictureAsset, SegmentsComeInTheFixedOrder) {
  std::vector<uint8_t> markers;
  for (const Segment& s : segments) markers.push_back(s.marker);
  const std::vector<uint8_t> expected = {0xE0, 0xE1, 0xDB, 0xDB, 0xC0, 0xC4, 0xC4, 0xC4, 0xC4, 0xDA};
  EXPECT_EQ(markers, expected);  // SOI before, and no DRI, COM or further APPn anywhere
  ASSERT_GE(file.size(), 2u);
  EXPECT_EQ(file[file.size() - 2], 0xFF);
  EXPECT_EQ(file[file.size() - 1], 0xD9);
}

TEST_F(PictureAsset, EntropyDataHoldsNoMarkers) {
  // One scan and no restart interval: inside the data only stuffed 0xFF 0x00 may appear.
  for (std::size_t i = scanStart; i + 2 < file.size(); ++i)
    if (file[i] == 0xFF) {
      ASSERT_EQ(file[i + 1], 0x00) << "marker inside the scan at " << i;
    }
}

TEST_F(PictureAsset, SizeIsThatOfAPhotoLikePicture) {
  EXPECT_GE(file.size(), 240'000u);
  EXPECT_LE(file.size(), 270'000u);
}

TEST_F(PictureAsset, JfifIsVersion101At96DotsPerInchWithoutThumbnail) {
  const Bytes expected = {'J', 'F', 'I', 'F', 0, 1, 1, 1, 0, 96, 0, 96, 0, 0};
  EXPECT_EQ(Find(0xE0).payload, expected);
}

TEST_F(PictureAsset, ExifIsBigEndianWithOnlyOrientationOne) {
  const Bytes expected = {'E', 'x', 'i', 'f', 0, 0,                    // identifier
                          'M', 'M', 0, 42, 0, 0, 0, 8,                 // big-endian TIFF, IFD at 8
                          0, 1,                                        // one entry
                          0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, 1, 0, 0,   // Orientation SHORT 1 = 1
                          0, 0, 0, 0};                                 // no next IFD
  EXPECT_EQ(Find(0xE1).payload, expected);
}

TEST_F(PictureAsset, QuantTablesZeroThenOneEachInItsOwnSegment) {
  for (int i = 0; i < 2; ++i) {
    const Bytes& dqt = Find(0xDB, i).payload;
    ASSERT_EQ(dqt.size(), 65u) << "one 8-bit table per segment";
    EXPECT_EQ(dqt[0], i) << "precision 0, table " << i;
  }
}

TEST_F(PictureAsset, BaselineFrameOf1920x1200WithFourTwoZeroSampling) {
  const Bytes expected = {8,    0x04, 0xB0, 0x07, 0x80, 3,   // 8 bits, 1200 rows, 1920 columns, 3 components
                          1, 0x22, 0,                        // Y: 2x2, table 0
                          2, 0x11, 1,                        // Cb: 1x1, table 1
                          3, 0x11, 1};                       // Cr: 1x1, table 1
  EXPECT_EQ(Find(0xC0).payload, expected);
}

TEST_F(PictureAsset, HuffmanTablesAreTheStandardOnesInOrder) {
  // Class and id of each DHT, and the standard code-length counts (so no optimised tables).
  struct Table {
    uint8_t classAndId;
    Bytes counts;
    std::size_t values;
  };
  const Table expected[] = {
      {0x00, {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0}, 12},
      {0x10, {0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7D}, 162},
      {0x01, {0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0}, 12},
      {0x11, {0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77}, 162},
  };
  for (int i = 0; i < 4; ++i) {
    const Bytes& dht = Find(0xC4, i).payload;
    ASSERT_EQ(dht.size(), 1 + 16 + expected[i].values) << "one table per segment";
    EXPECT_EQ(dht[0], expected[i].classAndId) << i;
    EXPECT_EQ(Bytes(dht.begin() + 1, dht.begin() + 17), expected[i].counts) << i;
  }
}

TEST_F(PictureAsset, OneInterleavedScanOverAllComponents) {
  const Bytes expected = {3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0};
  EXPECT_EQ(Find(0xDA).payload, expected);
}

TEST_F(PictureAsset, DecodesToBlueWithARedCrossAtTheCentre) {
  const int32_t count = static_cast<int32_t>(file.size());
  Bytes block = {static_cast<uint8_t>(count), static_cast<uint8_t>(count >> 8), static_cast<uint8_t>(count >> 16),
                 static_cast<uint8_t>(count >> 24)};
  block.resize(4 + file.size());
  std::copy(file.begin(), file.end(), block.begin() + 4);
  TByteReader reader(block);
  TJPEGImage image;
  image.ReadData(reader);
  ASSERT_EQ(image.Width(), 1920);
  ASSERT_EQ(image.Height(), 1200);
  EXPECT_FALSE(image.IsGrayscale());
  EXPECT_FALSE(image.HasMultipleScans());

  std::vector<uint32_t> pixels(1920 * 1200);
  platform::SurfaceDrawing drawing({pixels.data(), 1920, 1200, 1920});
  TCanvas canvas(drawing, {0, 0}, {0, 0, 1920, 1200});
  image.Draw(canvas, {0, 0, 1920, 1200});
  const auto red = [](uint32_t p) { return int(p >> 16 & 0xFF); };
  const auto blue = [](uint32_t p) { return int(p & 0xFF); };
  const auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * 1920 + x]; };
  for (const auto& [x, y] : {std::pair{959, 300}, {960, 1000}, {300, 599}, {1700, 600}, {960, 600}})
    EXPECT_GT(red(at(x, y)), blue(at(x, y)) + 100) << "cross at " << x << "," << y;
  for (const auto& [x, y] : {std::pair{0, 0}, {1919, 1199}, {900, 550}, {1020, 650}, {480, 900}})
    EXPECT_GT(blue(at(x, y)), red(at(x, y)) + 80) << "blue at " << x << "," << y;
}

}  // namespace
}  // namespace ui
