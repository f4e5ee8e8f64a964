// TJPEGImage: header-only load, one decode at the first draw, the errors it raises and the ones
// it rides over. Fixtures are tiny JPEGs encoded here in memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

#include "ui/classes/Exception.h"
#include "ui/classes/Resources.h"
#include "ui/classes/Stream.h"
#include "ui/graphics/Canvas.h"
#include "ui/platform/surface/SurfaceDrawing.h"
#include "ui/jpeg/JPEGImage.h"

namespace ui {
namespace {

using Bytes = std::vector<uint8_t>;

// The defaults give a plain 64 x 48 colour picture; a test names just the fields it changes. The
// density unit follows JFIF: 0 is no unit, 1 is per inch, 2 is per centimetre.
struct FixtureOptions {
  int width = 64;
  int height = 48;
  bool grayscale = false;
  bool progressive = false;
  UINT8 densityUnit = 1;
  UINT16 density = 96;
  int exifOrientation = 0;  // 0: no Exif block
};

// A colourful pattern that never goes near black, so that an unwritten (zero) row shows.
void PaintFixtureRow(int y, int width, Bytes& row) {
  for (int x = 0; x < width; ++x) {
    // Each channel stays within 60 to 239, since the remainder is at most 179. That leaves room
    // for JPEG's losses before a value could reach 0.
    row[x * 3 + 0] = static_cast<uint8_t>(60 + (x * 3 + y) % 180);
    row[x * 3 + 1] = static_cast<uint8_t>(60 + (y * 5) % 180);
    row[x * 3 + 2] = static_cast<uint8_t>(60 + ((x ^ y) * 7) % 180);
  }
}

Bytes ExifWithOrientation(int orientation) {
  // The orientation is stored as a single byte; the cast is needed because an int may not narrow
  // inside braces.
  return {'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 42, 0, 0, 0, 8, 0, 1,
          0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, static_cast<uint8_t>(orientation), 0, 0, 0, 0, 0, 0};
}

Bytes EncodeFixture(const FixtureOptions& o = {}) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr errors;
  // The error manager has to be in place before the create call, which may already report through
  // it. The standard one ends the process on a fatal error, so a fixture that can't be encoded
  // stops the run.
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // With a null buffer the library allocates the output itself and enlarges it as needed. The
  // caller owns it afterwards.
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(o.width);
  cinfo.image_height = static_cast<JDIMENSION>(o.height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // This reads the input colour space set above and fills in the other parameters, so whatever
  // departs from the defaults must be set after it.
  jpeg_set_defaults(&cinfo);
  // The rows handed in stay RGB; the library converts them and stores brightness only. This comes
  // before the progression below, whose scan script depends on the number of components.
  if (o.grayscale) jpeg_set_colorspace(&cinfo, JCS_GRAYSCALE);
  if (o.progressive) jpeg_simple_progression(&cinfo);
  jpeg_set_quality(&cinfo, 85, TRUE);
  cinfo.density_unit = o.densityUnit;
  cinfo.X_density = o.density;
  cinfo.Y_density = o.density;
  jpeg_start_compress(&cinfo, TRUE);
  if (o.exifOrientation) {
    const Bytes exif = ExifWithOrientation(o.exifOrientation);
    // Extra markers are accepted only between the start of compression and the first scanline.
    jpeg_write_marker(&cinfo, JPEG_APP0 + 1, exif.data(), static_cast<unsigned>(exif.size()));
  }
  Bytes row(static_cast<std::size_t>(o.width) * 3);
  // jpeg_write_scanlines advances next_scanline, so the loop has no counter of its own.
  while (cinfo.next_scanline < cinfo.image_height) {
    PaintFixtureRow(static_cast<int>(cinfo.next_scanline), o.width, row);
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  // Finishing flushes the last bytes and sets the final buffer and size, so the copy below must
  // come after it. Destroying the compressor leaves the buffer alone, hence the separate free.
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  Bytes bytes(buffer, buffer + size);
  std::free(buffer);
  return bytes;
}

// Only the tables, no picture: what an abbreviated "tables-only" stream holds.
Bytes EncodeTablesOnly() {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr errors;
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  // This call writes a complete stream by itself and sets the buffer and size. No compression was
  // started, so there is none to finish, and no picture size is needed.
  jpeg_write_tables(&cinfo);
  jpeg_destroy_compress(&cinfo);
  Bytes bytes(buffer, buffer + size);
  std::free(buffer);
  return bytes;
}

// What the picture's stored value holds after the tag: [int32 count, little-endian][bytes].
Bytes Block(int32_t count, const Bytes& bytes) {
  // The count is passed apart from the bytes so that a test can make it wrong. Unsigned shifts
  // give the stored pattern: 258 becomes 02 01 00 00, and -1 becomes four FF bytes.
  const auto u = static_cast<uint32_t>(count);
  Bytes block(4 + bytes.size());
  for (int i = 0; i < 4; ++i) block[i] = static_cast<uint8_t>(u >> (8 * i));
  std::copy(bytes.begin(), bytes.end(), block.begin() + 4);
  return block;
}
Bytes Block(const Bytes& bytes) { return Block(static_cast<int32_t>(bytes.size()), bytes); }

void Load(TJPEGImage& image, const Bytes& block) {
  // The reader, and often the block too, is gone when a test draws, so drawing has to work from
  // what the image kept.
  TByteReader reader(block);
  image.ReadData(reader);
}

// The reference: the library driven directly with the settings the image decodes with.
Bytes DirectDecode(const Bytes& jpeg, int& width, int& height) {
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr errors;
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  // Reading the header sets the decoding defaults, so the settings below must follow it and come
  // before the start of decompression.
  jpeg_read_header(&cinfo, TRUE);
  // A libjpeg-turbo format that gives three bytes per pixel for a grayscale picture too, in the
  // byte order of the bitmap's rows. The buffers can therefore be compared as they are.
  cinfo.out_color_space = JCS_EXT_BGR;
  cinfo.dct_method = JDCT_FLOAT;
  cinfo.do_fancy_upsampling = TRUE;
  cinfo.do_block_smoothing = TRUE;
  jpeg_start_decompress(&cinfo);
  // The output size is taken after the start of decompression, when the library has settled it.
  width = static_cast<int>(cinfo.output_width);
  height = static_cast<int>(cinfo.output_height);
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
  Bytes pixels(rowBytes * height);
  while (cinfo.output_scanline < cinfo.output_height) {
    // The library writes straight into the result. It also advances output_scanline, which moves
    // the row pointer on the next pass.
    JSAMPROW row = pixels.data() + cinfo.output_scanline * rowBytes;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return pixels;
}

// The bitmap's pixels without row padding, comparable with DirectDecode's.
Bytes PixelsOf(const TBitmap& bitmap) {
  Bytes pixels;
  for (int y = 0; y < bitmap.Height(); ++y)
    pixels.insert(pixels.end(), bitmap.ScanLine(y), bitmap.ScanLine(y) + bitmap.Width() * 3);
  return pixels;
}

struct TestCanvas {
  // Members are built in the order they are declared, and each needs the one before: the drawing
  // takes the address of the pixels, the canvas takes the drawing. The fill value marks pixels
  // that no draw has touched.
  explicit TestCanvas(int width = 64, int height = 48)
      : pixels(static_cast<std::size_t>(width) * height, 0xDEADBEEF),
        drawing({pixels.data(), width, height, width}),
        canvas(drawing, {0, 0}, {0, 0, width, height}) {}
  std::vector<uint32_t> pixels;
  platform::SurfaceDrawing drawing;
  TCanvas canvas;
};

// Library errors are expected to carry just the number of the libjpeg code, not its text.
std::string JpegErrorText(int code) { return "JPEG error #" + std::to_string(code); }

TEST(JPEGImage, DefaultsDescribeAFullSizeBestQualityDecode) {
  const TJPEGImage image;
  const TJPEGSettings& s = image.Settings();
  EXPECT_EQ(s.Scale, jsFullSize);
  EXPECT_EQ(s.Performance, jpBestQuality);
  EXPECT_EQ(s.PixelFormat, jf24Bit);
  EXPECT_FALSE(s.Grayscale);
  EXPECT_TRUE(s.Smoothing);
  EXPECT_FALSE(s.ProgressiveDisplay);
  EXPECT_TRUE(image.Empty());
}

// The name becomes the end of the test's name, so it must be unique and made of letters, digits or
// underscores. The two flags are what the image should report, kept apart from the options that
// build the fixture.
struct HeaderCase {
  const char* name;
  FixtureOptions options;
  bool grayscale;
  bool multipleScans;
};

class JPEGImageHeader : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(JPEGImageHeader, LoadReadsTheHeaderOnly) {
  const HeaderCase& c = GetParam();
  TJPEGImage image;
  Load(image, Block(EncodeFixture(c.options)));
  EXPECT_EQ(image.Width(), c.options.width);
  EXPECT_EQ(image.Height(), c.options.height);
  EXPECT_FALSE(image.Empty());
  EXPECT_EQ(image.IsGrayscale(), c.grayscale);
  EXPECT_EQ(image.HasMultipleScans(), c.multipleScans);
  // The size is known at this point although no pixel has been decoded.
  EXPECT_FALSE(image.HasDecodedBitmap());
  EXPECT_EQ(image.DecodedBitmap(), nullptr);
}

// Drawn 1:1, the surface shows exactly what a direct decode with the same settings gives.
TEST_P(JPEGImageHeader, FirstDrawDecodesLikeTheLibraryDirectly) {
  const HeaderCase& c = GetParam();
  const Bytes jpeg = EncodeFixture(c.options);
  TJPEGImage image;
  Load(image, Block(jpeg));
  // The target has the picture's own size, so scaling can't hide or cause a difference.
  TestCanvas target(c.options.width, c.options.height);
  image.Draw(target.canvas, {0, 0, c.options.width, c.options.height});

  int width = 0, height = 0;
  const Bytes expected = DirectDecode(jpeg, width, height);
  // These checks stop the test before the bitmap is dereferenced or the two buffers are walked
  // with the same index.
  ASSERT_TRUE(image.HasDecodedBitmap());
  ASSERT_EQ(image.DecodedBitmap()->Width(), width);
  ASSERT_EQ(image.DecodedBitmap()->Height(), height);
  EXPECT_EQ(PixelsOf(*image.DecodedBitmap()), expected);
  for (int i = 0; i < width * height; ++i) {
    const uint8_t* bgr = &expected[static_cast<std::size_t>(i) * 3];
    // The decoded bytes run blue, green, red, while a surface pixel holds red in bits 16 to 23:
    // bytes 10 20 30 become 0x302010 with the opaque bits added.
    ASSERT_EQ(target.pixels[i], uint32_t(bgr[2]) << 16 | uint32_t(bgr[1]) << 8 | bgr[0] | platform::kOpaque) << i;
  }
}

// The 33 x 17 picture is not a multiple of the 8-pixel JPEG block either way, so it also covers
// blocks that are cut off at the right and bottom edges.
INSTANTIATE_TEST_SUITE_P(Kinds, JPEGImageHeader,
                         ::testing::Values(HeaderCase{"Colour", {}, false, false},
                                           HeaderCase{"Grayscale", {.width = 40, .height = 24, .grayscale = true}, true, false},
                                           HeaderCase{"Progressive", {.width = 33, .height = 17, .progressive = true}, false, true}),
                         [](const auto& param) { return param.param.name; });

TEST(JPEGImage, LaterDrawsReuseTheFirstDecode) {
  TJPEGImage image;
  Load(image, Block(EncodeFixture()));
  TestCanvas first;
  image.Draw(first.canvas, {0, 0, 64, 48});
  const TBitmap* decoded = image.DecodedBitmap();
  // A copy, because the pointer above leads to the live bitmap: comparing that with itself after
  // the second draw would prove nothing.
  const Bytes pixels = PixelsOf(*decoded);

  TestCanvas second;
  image.Draw(second.canvas, {0, 0, 64, 48});
  EXPECT_EQ(image.DecodedBitmap(), decoded);
  EXPECT_EQ(PixelsOf(*image.DecodedBitmap()), pixels);
  EXPECT_EQ(second.pixels, first.pixels);
}

TEST(JPEGImage, DrawStretchesIntoTheRectangle) {
  TJPEGImage image;
  Load(image, Block(EncodeFixture()));
  TestCanvas target(32, 24);
  image.Draw(target.canvas, {0, 0, 32, 24});  // half size: every other source pixel
  const TBitmap& bitmap = *image.DecodedBitmap();
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 32; ++x) {
      // Target pixel (5, 3) must be source pixel (10, 6) unchanged, so blending neighbours while
      // shrinking would fail here.
      const uint8_t* bgr = bitmap.ScanLine(2 * y) + 2 * x * 3;
      ASSERT_EQ(target.pixels[y * 32 + x], uint32_t(bgr[2]) << 16 | uint32_t(bgr[1]) << 8 | bgr[0] | platform::kOpaque);
    }
}

TEST(JPEGImage, NoBytesFailsAtTheFirstDrawOnly) {
  TJPEGImage image;
  // The block is just a count of 0. The load accepts it and leaves an empty picture without an
  // error.
  Load(image, Block({}));
  EXPECT_EQ(image.Width(), 0);
  EXPECT_EQ(image.Height(), 0);
  EXPECT_TRUE(image.Empty());
  EXPECT_FALSE(image.HasDecodedBitmap());

  TestCanvas target;
  // Caught by hand because the message is checked as well as the type. FAIL returns from the test
  // at once, so a draw that raises nothing doesn't reach the checks below.
  try {
    image.Draw(target.canvas, {0, 0, 64, 48});
    FAIL() << "the first draw of no bytes raised nothing";
  } catch (const EJPEG& e) {
    EXPECT_EQ(e.Message(), JpegErrorText(JERR_INPUT_EMPTY));
  }
  // The failed decode is kept, so the second draw neither decodes again nor raises.
  ASSERT_TRUE(image.HasDecodedBitmap());
  EXPECT_TRUE(image.DecodedBitmap()->Empty());
  EXPECT_NO_THROW(image.Draw(target.canvas, {0, 0, 64, 48}));
  // Neither the draw that raised nor the quiet one may leave a mark on the surface.
  for (const uint32_t pixel : target.pixels) ASSERT_EQ(pixel, 0xDEADBEEFu);
}

// What a load rejects, and as what: a broken block is a read error, bytes the library refuses
// are its own error.
struct BadLoadCase {
  const char* name;
  Bytes block;
  // Compared with the name the exception reports for itself, since the test catches the common
  // base class.
  std::string className;
  std::string message;  // empty: not checked
};

std::vector<BadLoadCase> BadLoads() {
  const Bytes jpeg = EncodeFixture();
  Bytes noSoi = jpeg;
  // A JPEG starts with FF D8. Changing the second byte spoils the start marker and leaves the rest
  // of the picture intact.
  noSoi[1] = 0xE0;
  // The last three blocks break the count itself: one more than the bytes present, negative, and
  // just two of its four bytes. They must fail as read errors before the JPEG library has a say.
  return {
      {"NoStartOfImage", Block(noSoi), "EJPEG", JpegErrorText(JERR_NO_SOI)},
      {"NotJpegAtAll", Block(Bytes{'G', 'I', 'F', '8', '9', 'a'}), "EJPEG", JpegErrorText(JERR_NO_SOI)},
      {"TablesOnly", Block(EncodeTablesOnly()), "EJPEG", JpegErrorText(JERR_NO_IMAGE)},
      {"CountPastTheBytes", Block(static_cast<int32_t>(jpeg.size() + 1), jpeg), "EReadError", ""},
      {"NegativeCount", Block(-1, jpeg), "EReadError", ""},
      {"CountCutOff", Bytes{0x10, 0x00}, "EReadError", ""},
  };
}

class JPEGImageBadLoad : public ::testing::TestWithParam<BadLoadCase> {};

TEST_P(JPEGImageBadLoad, Raises) {
  const BadLoadCase& c = GetParam();
  TJPEGImage image;
  try {
    Load(image, c.block);
    FAIL() << "nothing raised";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.ClassName(), c.className.c_str());
    if (!c.message.empty()) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
  // A refused load must not leave a bitmap that a later draw could show.
  EXPECT_FALSE(image.HasDecodedBitmap());
}

INSTANTIATE_TEST_SUITE_P(Blocks, JPEGImageBadLoad, ::testing::ValuesIn(BadLoads()),
                         [](const auto& param) { return param.param.name; });

TEST(JPEGImage, LoadTakesExactlyTheCountedBytes) {
  const Bytes jpeg = EncodeFixture();
  Bytes block = Block(jpeg);
  block.insert(block.end(), {0xFF, 0xD8, 0x01});  // the next property's bytes
  TByteReader reader(block);
  TJPEGImage image;
  image.ReadData(reader);
  // Exactly the three added bytes must be left, or whatever is read next from the same stream
  // would start in the wrong place.
  EXPECT_EQ(reader.Remaining(), 3u);
  EXPECT_EQ(image.Width(), 64);
}

// A picture whose entropy data stops half-way loads and draws without a word, every row written.
TEST(JPEGImage, CutShortDataDecodesAsFarAsItGoes) {
  const FixtureOptions options{.width = 64, .height = 64};
  const Bytes whole = EncodeFixture(options);
  std::size_t scanStart = 0;
  // Steps from marker to marker, starting after the two bytes of the start marker. A segment's
  // length is big-endian and counts itself but not the marker, so a segment at 2 with length 16 is
  // followed by one at 20. At the scan marker DA, the position after its header is where the
  // entropy data starts.
  for (std::size_t i = 2; i + 1 < whole.size() && !scanStart; i += 2 + (whole[i + 2] << 8 | whole[i + 3]))
    if (whole[i + 1] == 0xDA) scanStart = i + 2 + (whole[i + 2] << 8 | whole[i + 3]);
  ASSERT_GT(scanStart, 0u);
  // Halfway through the scan data, not the file: with a scan from 600 to 2000 the cut is at 1300.
  // The headers stay whole, so the load has nothing to object to.
  const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>((scanStart + whole.size()) / 2));

  TJPEGImage image;
  ASSERT_NO_THROW(Load(image, Block(cut)));
  TestCanvas target(64, 64);
  ASSERT_NO_THROW(image.Draw(target.canvas, {0, 0, 64, 64}));
  const TBitmap& bitmap = *image.DecodedBitmap();
  ASSERT_EQ(bitmap.Height(), 64);
  for (int y = 0; y < 64; ++y) {
    const uint8_t* row = bitmap.ScanLine(y);
    // Rows past the cut need not match the picture. They just may not be all zero, which the
    // fixture's colours would not give.
    EXPECT_TRUE(std::any_of(row, row + 64 * 3, [](uint8_t b) { return b != 0; })) << "row " << y << " unwritten";
  }
  // The part that was there decodes as in the whole picture.
  int width = 0, height = 0;
  const Bytes reference = DirectDecode(whole, width, height);
  // Rows 0 and 7 are the first and last of the topmost 8-pixel blocks, whose data comes early in
  // the scan and ahead of the cut.
  EXPECT_EQ(Bytes(bitmap.ScanLine(0), bitmap.ScanLine(0) + 64 * 3 * 1), Bytes(reference.begin(), reference.begin() + 64 * 3));
  EXPECT_EQ(std::memcmp(bitmap.ScanLine(7), &reference[7 * 64 * 3], 64 * 3), 0);
}

// Orientation and density are information only: the picture is decoded and shown the same.
TEST(JPEGImage, ExifOrientationAndDensityChangeNothing) {
  TJPEGImage plain;
  Load(plain, Block(EncodeFixture()));
  TestCanvas plainTarget;
  plain.Draw(plainTarget.canvas, {0, 0, 64, 48});

  const FixtureOptions variants[] = {
      {.exifOrientation = 1}, {.exifOrientation = 6}, {.exifOrientation = 8},
      {.densityUnit = 1, .density = 300}, {.densityUnit = 2, .density = 38}, {.densityUnit = 0, .density = 1},
  };
  for (const FixtureOptions& options : variants) {
    TJPEGImage image;
    Load(image, Block(EncodeFixture(options)));
    // Orientations 6 and 8 stand for quarter turns, so an image that obeyed them would report 48 x
    // 64.
    EXPECT_EQ(image.Width(), 64);
    EXPECT_EQ(image.Height(), 48);
    TestCanvas target;
    image.Draw(target.canvas, {0, 0, 64, 48});
    EXPECT_EQ(PixelsOf(*image.DecodedBitmap()), PixelsOf(*plain.DecodedBitmap()));
    EXPECT_EQ(target.pixels, plainTarget.pixels);
  }
}

TEST(JPEGImage, ReloadForgetsTheDecodedBitmap) {
  TJPEGImage image;
  Load(image, Block(EncodeFixture()));
  TestCanvas target;
  image.Draw(target.canvas, {0, 0, 64, 48});
  Load(image, Block(EncodeFixture({.width = 16, .height = 8})));
  // The old bitmap has to go with the load and not with the next draw, which would otherwise find
  // a bitmap and show the 64 x 48 picture again.
  EXPECT_FALSE(image.HasDecodedBitmap());
  EXPECT_EQ(image.Width(), 16);
  image.Draw(target.canvas, {0, 0, 16, 8});
  EXPECT_EQ(image.DecodedBitmap()->Width(), 16);
}

// Bytes that are not the program's own may go as soon as the picture is read: the picture keeps
// a copy and decodes what it read. Bytes registered as a resource stay; the picture decodes them.
TEST(JPEGImage, DecodesWhatItReadWhereverTheBytesWere) {
  const Bytes jpeg = EncodeFixture();
  int width = 0, height = 0;
  const Bytes expected = DirectDecode(jpeg, width, height);
  static Bytes registered = Block(jpeg);  // lives as long as the resource table
  RegisterResource("JPEGImage test picture", registered);
  for (const bool builtIn : {false, true}) {
    SCOPED_TRACE(builtIn ? "a resource" : "a buffer overwritten after the read");
    Bytes transient = Block(jpeg);
    TJPEGImage image;
    // Both arms are turned into spans so that they have one type and the reader looks at the
    // original bytes. A copied vector would make the overwriting below meaningless.
    TByteReader reader(builtIn ? std::span<const uint8_t>(registered) : std::span<const uint8_t>(transient));
    image.ReadData(reader);
    // Done between reading and drawing: an image that had kept a mere view of this buffer would
    // now find zeros where the JPEG was. In the resource pass the buffer isn't the source, so this
    // changes nothing.
    std::fill(transient.begin(), transient.end(), uint8_t{0});
    TestCanvas target;
    image.Draw(target.canvas, {0, 0, 64, 48});
    EXPECT_EQ(PixelsOf(*image.DecodedBitmap()), expected);
  }
}

}  // namespace
}  // namespace ui
