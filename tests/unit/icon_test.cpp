// The program's build-time identity: the committed icon files (PNG set and .ico) and the
// MAINICON and VERSIONINFO resources that the build links into the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "ui/classes/Resources.h"

namespace {

// The order is part of the checks: the tests pair position i here with image i of the .ico and of
// MAINICON. 256 has to stay last, because the pixel comparison leaves out the last entry.
constexpr std::array<int, 5> kSizes{16, 24, 32, 48, 256};
constexpr std::array<uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::string AssetPath(const std::string& name) { return std::string(WHEELVIEW_SOURCE_DIR) + "/assets/" + name; }

std::string IconPngPath(int size) { return AssetPath("icon/wheelview-" + std::to_string(size) + ".png"); }

// A file that can't be opened gives an empty vector, not an error, so a missing icon shows up in
// the callers' size checks.
std::vector<uint8_t> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Little-endian, as .ico files and MAINICON store numbers: bytes 00 01 give 256. The result is 32
// bits wide so that U32 can shift the upper half by 16. at() throws on an index past the end,
// which fails the test instead of reading stray memory.
uint32_t U16(const std::vector<uint8_t>& b, size_t at) { return b.at(at) | uint32_t{b.at(at + 1)} << 8; }
uint32_t U32(const std::vector<uint8_t>& b, size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }
// PNG stores its numbers with the high byte first, so 00 00 01 00 is 256 here, where U32 would
// give 65536.
uint32_t BigU32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t{b.at(at)} << 24 | uint32_t{b.at(at + 1)} << 16 | uint32_t{b.at(at + 2)} << 8 | b.at(at + 3);
}

bool StartsWithPngSignature(const std::vector<uint8_t>& bytes, size_t at = 0) {
  // The length test comes first because std::equal reads eight bytes from the position without
  // checking for the end.
  if (bytes.size() < at + kPngSignature.size()) return false;
  return std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

// One image as MAINICON holds it: ARGB, alpha in the top byte, rows top first.
struct ArgbImage {
  uint32_t Width = 0;
  uint32_t Height = 0;
  std::vector<uint32_t> Pixels;
  // Pixels are stored row after row: in a 16 px image, (3, 2) is element 2 * 16 + 3 = 35. An x
  // past the width lands in the next row and goes unnoticed; at() catches an index past the whole
  // image.
  uint32_t At(uint32_t x, uint32_t y) const { return Pixels.at(y * Width + x); }
};

uint32_t Alpha(uint32_t argb) { return argb >> 24; }
// The shift binds tighter than the mask, so the channel is moved down first: 0xFF204060 gives
// 0x20.
uint32_t Red(uint32_t argb) { return argb >> 16 & 0xFF; }
uint32_t Green(uint32_t argb) { return argb >> 8 & 0xFF; }
uint32_t Blue(uint32_t argb) { return argb & 0xFF; }

// Parses the whole resource; fails the test (and returns what it read) on a truncated image.
std::vector<ArgbImage> ParseMainIcon(const std::vector<uint8_t>& bytes) {
  std::vector<ArgbImage> images;
  size_t at = 0;
  // The resource has no image count. Images follow one another until the bytes run out, so an
  // empty resource gives an empty list and the callers' count check reports it.
  while (at < bytes.size()) {
    ArgbImage image;
    // The position is below the size here, so the subtraction cannot wrap round. Adding 8 to the
    // position instead would also work, but the same form is used for the pixels below.
    if (bytes.size() - at < 8) {
      ADD_FAILURE() << "MAINICON ends inside an image header at byte " << at;
      return images;
    }
    image.Width = U32(bytes, at);
    image.Height = U32(bytes, at + 4);
    at += 8;
    // Widened before the multiplication, so that the product is formed in size_t; a 256 px image
    // takes 256 * 256 * 4 = 262144 bytes.
    const size_t pixelBytes = size_t{image.Width} * image.Height * 4;
    if (bytes.size() - at < pixelBytes) {
      ADD_FAILURE() << "MAINICON ends inside the pixels of a " << image.Width << " px image";
      return images;
    }
    for (size_t i = 0; i < pixelBytes; i += 4) image.Pixels.push_back(U32(bytes, at + i));
    at += pixelBytes;
    images.push_back(std::move(image));
  }
  return images;
}

std::vector<uint8_t> ResourceBytes(const std::string& name) {
  const auto resource = ui::FindResource(name);
  // A missing resource becomes an empty vector, which the tests report as missing.
  if (!resource) return {};
  return {resource->begin(), resource->end()};
}

struct IcoEntry {
  uint32_t Size;  // from the directory: 0 there stands for 256
  uint32_t BitsPerPixel;
  std::vector<uint8_t> Data;
};

std::vector<IcoEntry> ReadIcoDirectory(const std::vector<uint8_t>& ico) {
  std::vector<IcoEntry> entries;
  EXPECT_EQ(U16(ico, 0), 0u) << "reserved";
  EXPECT_EQ(U16(ico, 2), 1u) << "resource type (1 = icon)";
  const uint32_t count = U16(ico, 4);
  for (uint32_t i = 0; i < count; ++i) {
    // The directory starts after a 6-byte header and each entry takes 16 bytes, so entry 1 is at
    // 22. The checks are EXPECT and not ASSERT because an ASSERT can't be used in a function that
    // returns a value.
    const size_t entry = 6 + 16 * size_t{i};
    EXPECT_EQ(ico.at(entry), ico.at(entry + 1)) << "entry " << i << " is not square";
    EXPECT_EQ(ico.at(entry + 2), 0) << "entry " << i << " claims a palette";
    EXPECT_EQ(U16(ico, entry + 4), 1u) << "entry " << i << " planes";
    const uint32_t bytes = U32(ico, entry + 8), offset = U32(ico, entry + 12);
    // One operand is widened to size_t before the addition, so that a large offset and length
    // don't wrap in 32 bits and pass. The break returns a shorter list, which fails the callers'
    // count check too.
    if (size_t{offset} + bytes > ico.size()) {
      ADD_FAILURE() << "entry " << i << " runs past the end of the file";
      break;
    }
    const uint32_t size = ico.at(entry) == 0 ? 256 : ico.at(entry);
    entries.push_back({size, U16(ico, entry + 6), {ico.begin() + offset, ico.begin() + offset + bytes}});
  }
  return entries;
}

class IconPng : public testing::TestWithParam<int> {};

TEST_P(IconPng, IsSquareEightBitRgbaOfItsSize) {
  const int size = GetParam();
  const std::vector<uint8_t> png = ReadFileBytes(IconPngPath(size));
  // 33 bytes are the 8-byte signature and the whole IHDR chunk: length 4, type 4, data 13,
  // checksum 4. This check covers the unchecked indexing below.
  ASSERT_GE(png.size(), 33u) << IconPngPath(size) << " is missing or too short";
  ASSERT_TRUE(StartsWithPngSignature(png));
  ASSERT_EQ(BigU32(png, 8), 13u) << "IHDR length";
  ASSERT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
  EXPECT_EQ(BigU32(png, 16), static_cast<uint32_t>(size)) << "width";
  EXPECT_EQ(BigU32(png, 20), static_cast<uint32_t>(size)) << "height";
  EXPECT_EQ(png[24], 8) << "bits per channel";
  EXPECT_EQ(png[25], 6) << "colour type (6 = RGBA)";
}

INSTANTIATE_TEST_SUITE_P(EachSize, IconPng, testing::ValuesIn(kSizes));

TEST(IconIco, ListsSmallSizesAsBitmapsAndTheLargestAsTheCommittedPng) {
  const std::vector<uint8_t> ico = ReadFileBytes(AssetPath("wheelview.ico"));
  ASSERT_GE(ico.size(), 6u);
  const std::vector<IcoEntry> entries = ReadIcoDirectory(ico);
  // The loop uses i for both lists, so a different count must end the test here.
  ASSERT_EQ(entries.size(), kSizes.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    const IcoEntry& entry = entries[i];
    const uint32_t size = static_cast<uint32_t>(kSizes[i]);
    SCOPED_TRACE("entry of " + std::to_string(size) + " px");
    EXPECT_EQ(entry.Size, size);
    EXPECT_EQ(entry.BitsPerPixel, 32u);
    if (size == 256) {
      EXPECT_TRUE(StartsWithPngSignature(entry.Data));
      EXPECT_EQ(entry.Data, ReadFileBytes(IconPngPath(256)));
      // The largest image has no bitmap header, so the checks below don't apply to it.
      continue;
    }
    ASSERT_GE(entry.Data.size(), 40u);
    EXPECT_EQ(U32(entry.Data, 0), 40u) << "BITMAPINFOHEADER size";
    EXPECT_EQ(U32(entry.Data, 4), size) << "width";
    EXPECT_EQ(U32(entry.Data, 8), size * 2) << "height counts colour and mask rows";
    EXPECT_EQ(U16(entry.Data, 12), 1u) << "planes";
    EXPECT_EQ(U16(entry.Data, 14), 32u) << "bits per pixel";
    EXPECT_EQ(U32(entry.Data, 16), 0u) << "compression (BI_RGB)";
    // Mask rows hold one bit per pixel, padded to 4 bytes: 16, 24 and 32 px give 4 bytes, 48 px
    // gives 8. A 16 px entry is thus 40 + 1024 + 64 = 1128 bytes.
    const uint32_t maskStride = (size + 31) / 32 * 4;
    EXPECT_EQ(entry.Data.size(), 40 + size * size * 4 + maskStride * size);
  }
}

TEST(MainIconResource, HoldsTheFiveSizesInOrderWithRealAlpha) {
  const std::vector<ArgbImage> images = ParseMainIcon(ResourceBytes("MAINICON"));
  ASSERT_EQ(images.size(), kSizes.size()) << "MAINICON missing from the program, or not five images";
  for (size_t i = 0; i < images.size(); ++i) {
    const ArgbImage& image = images[i];
    const uint32_t s = static_cast<uint32_t>(kSizes[i]);
    SCOPED_TRACE(std::to_string(s) + " px");
    // A wrong size ends the test, since the points sampled below are worked out from the expected
    // size.
    ASSERT_EQ(image.Width, s);
    ASSERT_EQ(image.Height, s);
    // The first element spells out std::pair so that the type of the list can be deduced; the
    // other three convert to it.
    for (auto [x, y] : {std::pair{0u, 0u}, {s - 1, 0u}, {0u, s - 1}, {s - 1, s - 1}})
      EXPECT_EQ(Alpha(image.At(x, y)), 0u) << "corner " << x << "," << y << " is not transparent";
    // The centre is the red cross, a point off the cross inside the picture is blue.
    const uint32_t centre = image.At(s / 2, s / 2), sky = image.At(s / 4, s * 3 / 8);
    EXPECT_EQ(Alpha(centre), 255u);
    EXPECT_GT(Red(centre), 180u);
    EXPECT_LT(Green(centre), 90u);
    EXPECT_LT(Blue(centre), 90u);
    EXPECT_EQ(Alpha(sky), 255u);
    // Written as a sum because the channels are unsigned: Blue - Red would wrap to a huge number,
    // and pass, if red were the larger.
    EXPECT_GT(Blue(sky), Red(sky) + 80);
    // Antialiased edges: some pixels are neither transparent nor opaque.
    size_t partial = 0;
    for (uint32_t p : image.Pixels) partial += Alpha(p) > 0 && Alpha(p) < 255;
    EXPECT_GT(partial, 0u);
  }
}

// The .ico's bitmaps and MAINICON come from different tools (make_icon draws both the PNGs and the
// .ico; embed_icon decodes the PNGs), so equal pixels show that nothing was lost on either way.
TEST(MainIconResource, MatchesTheIcoBitmapsPixelForPixel) {
  const std::vector<ArgbImage> images = ParseMainIcon(ResourceBytes("MAINICON"));
  const std::vector<IcoEntry> entries = ReadIcoDirectory(ReadFileBytes(AssetPath("wheelview.ico")));
  ASSERT_EQ(images.size(), kSizes.size());
  ASSERT_EQ(entries.size(), kSizes.size());
  for (size_t i = 0; i + 1 < kSizes.size(); ++i) {  // the last .ico entry is a PNG
    const ArgbImage& image = images[i];
    const std::vector<uint8_t>& bitmap = entries[i].Data;
    const uint32_t s = image.Width, maskStride = (s + 31) / 32 * 4;
    // The colour rows follow the 40-byte header and the mask follows them, at byte 1064 for 16 px.
    const size_t maskStart = 40 + size_t{s} * s * 4;
    // The loops index the bitmap without bounds checks, so the exact size has to hold first.
    ASSERT_EQ(bitmap.size(), maskStart + maskStride * s);
    size_t mismatches = 0;
    for (uint32_t y = 0; y < s; ++y) {
      // The bitmap stores its bottom row first: row 0 of a 16 px image is stored row 15, in the
      // colours and in the mask alike.
      const uint32_t bottomUpRow = s - 1 - y;
      for (uint32_t x = 0; x < s; ++x) {
        const size_t at = 40 + (size_t{bottomUpRow} * s + x) * 4;
        const uint32_t fromBgra = uint32_t{bitmap[at + 3]} << 24 | uint32_t{bitmap[at + 2]} << 16 |
                                  uint32_t{bitmap[at + 1]} << 8 | bitmap[at];
        // The leftmost pixel is the highest bit of a mask byte: x = 10 is bit 0x20 of byte 1.
        const bool masked = bitmap[maskStart + bottomUpRow * maskStride + x / 8] & (0x80 >> (x % 8));
        mismatches += fromBgra != image.At(x, y);
        // The mask must hide exactly the pixels that are less than half opaque: alpha 127 is
        // masked, 128 is not. Differences are counted so that a bad image gives one message, not
        // thousands.
        mismatches += masked != (Alpha(image.At(x, y)) < 128);
      }
    }
    EXPECT_EQ(mismatches, 0u) << "in the " << s << " px image";
  }
}

TEST(VersionInfoResource, HoldsTheFiveKeysAsLines) {
  const std::vector<uint8_t> bytes = ResourceBytes("VERSIONINFO");
  ASSERT_FALSE(bytes.empty()) << "VERSIONINFO missing from the program";
  // Compared as one string, so the order of the keys, the line feeds and the one after the last
  // line all count.
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
            "FileDescription=WheelView\n"
            "FileVersion=1.0.0.0\n"
            "ProgramID=org.wheelview.WheelView\n"
            "ProductName=WheelView\n"
            "ProductVersion=1.0.0.0\n");
}

}  // namespace
