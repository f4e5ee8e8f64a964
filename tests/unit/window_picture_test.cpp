// The picture in the window: loaded from the stored layout at start-up, decoded at the first
// paint only, stretched over the whole client area at every size, and the faults of its stored
// value at start-up and at the first paint.
#include <gtest/gtest.h>
#include <cstdio>  // jpeglib.h needs FILE
#include <jerror.h>
#include <jpeglib.h>

#include <vector>

#include "ProgramHarness.h"
#include "TestLayouts.h"
#include "ui/classes/LayoutData.h"
#include "ui/jpeg/JPEGImage.h"

namespace {

using test_layouts::Bytes;
using test_layouts::LayoutWithPicture;
using test_layouts::PictureFile;
using test_layouts::PictureValue;
using test_layouts::Property;
using test_layouts::TLayoutForm;

// Picture tests go through this cast to reach the decoding state, which the general graphic type
// doesn't offer here. An empty picture or another graphic class throws, so the test ends there
// instead of going on with a null pointer.
ui::TJPEGImage& JpegOf(TImage& image) {
  auto* jpeg = dynamic_cast<ui::TJPEGImage*>(image.Picture().Graphic());
  if (!jpeg) throw std::runtime_error("the picture holds no JPEG graphic");
  return *jpeg;
}

// The colour of a decoded picture pixel as the surface holds it.
uint32_t DecodedPixel(const ui::TBitmap& bitmap, int x, int y) {
  // A scan line holds three bytes a pixel in the order blue, green, red, so p[2] goes to bits 16
  // to 23. The opaque bits are added because the window's pixels are compared as whole 32-bit
  // values.
  const uint8_t* p = bitmap.ScanLine(y) + 3 * x;
  return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0] | ui::platform::kOpaque;
}

// A client pixel and the picture pixel it must show, worked out by hand: x * 1920 / width and
// y * 1200 / height, rounded down (473 * 1920 / 948 is 957.97, so 957 and not 958).
struct ShownPixel {
  int x, y, sourceX, sourceY;
};

struct SizeCase {
  int width, height;
  std::vector<ShownPixel> pixels;
};

// The first entry must stay the window's start-up size: the test checks it before any resize and
// steps through the rest. The last client pixel need not show the last picture pixel: 947 * 1920 /
// 948 is 1917.97, so column 1917, while 2999 * 1920 / 3000 is 1919.36, so column 1919.
const SizeCase kSizes[] = {
    {948, 587, {{0, 0, 0, 0}, {473, 293, 957, 598}, {947, 586, 1917, 1197}, {1, 586, 2, 1197}}},
    {1920, 1200, {{0, 0, 0, 0}, {777, 555, 777, 555}, {1919, 1199, 1919, 1199}}},
    {1800, 200, {{0, 0, 0, 0}, {899, 101, 958, 606}, {1799, 199, 1918, 1194}}},
    {37, 900, {{0, 0, 0, 0}, {18, 450, 934, 600}, {36, 899, 1868, 1198}}},
    {1, 1, {{0, 0, 0, 0}}},
    {3000, 1900, {{0, 0, 0, 0}, {1501, 951, 960, 600}, {2999, 1899, 1919, 1199}}},
};

// A wrong client size leaves this helper before any pixel is read, but the calling test goes on.
void ExpectShownPixels(harness::HeadlessWindow& window, const ui::TBitmap& picture, const SizeCase& size) {
  ASSERT_EQ(window.ClientRect(), (ui::TRect{0, 0, size.width, size.height}));
  for (const ShownPixel& p : size.pixels)
    EXPECT_EQ(window.Pixel(p.x, p.y), DecodedPixel(picture, p.sourceX, p.sourceY))
        << "pixel (" << p.x << ", " << p.y << ") at " << size.width << " x " << size.height;
}

TEST(WindowPicture, IsLoadedAtStartUpAndDecodedOnceAtTheFirstPaint) {
  harness::HeadlessProgram program;
  ui::TJPEGImage& jpeg = JpegOf(*Form1->img1);
  EXPECT_EQ(Form1->img1->Picture().Width(), 1920);
  EXPECT_EQ(Form1->img1->Picture().Height(), 1200);
  // The size above is already known here, so it comes without decoding the pixels.
  EXPECT_FALSE(jpeg.HasDecodedBitmap());

  program.Run();
  ASSERT_TRUE(jpeg.HasDecodedBitmap());
  // Kept to compare by address after each resize: a different bitmap there would mean the picture
  // was decoded again.
  const ui::TBitmap* decoded = jpeg.DecodedBitmap();
  EXPECT_EQ(decoded->Width(), 1920);
  EXPECT_EQ(decoded->Height(), 1200);
  ExpectShownPixels(program.MainWindow(), *decoded, kSizes[0]);

  // Every later size is stretched from the same decoded bitmap, edge to edge.
  for (const SizeCase& size : std::vector<SizeCase>(std::begin(kSizes) + 1, std::end(kSizes))) {
    program.MainWindow().ResizeByUser(size.width, size.height);
    program.Run();
    EXPECT_EQ(Form1->img1->BoundsRect(), (ui::TRect{0, 0, size.width, size.height}));
    EXPECT_EQ(program.MainWindow().LastPresented(), program.MainWindow().ClientRect());
    EXPECT_EQ(jpeg.DecodedBitmap(), decoded);
    ExpectShownPixels(program.MainWindow(), *decoded, size);
  }
  EXPECT_TRUE(program.Display().MessageBoxes().empty());
}

TEST(WindowPicture, TheRedCrossIsAtTheCentreOfTheWindow) {
  harness::HeadlessProgram program;
  program.Run();
  const auto& window = program.MainWindow();
  // The tests are ranges because JPEG is lossy. Pure red passes the first and fails the second,
  // which wants blue more than 40 above red.
  const auto red = [](uint32_t pixel) { return (pixel >> 16 & 0xFF) > 160 && (pixel >> 8 & 0xFF) < 90 && (pixel & 0xFF) < 90; };
  const auto blue = [](uint32_t pixel) { return (pixel & 0xFF) > (pixel >> 16 & 0xFF) + 40; };
  // Client column 474 shows picture column 474 * 1920 / 948 = 960, the middle of 1920.
  EXPECT_TRUE(red(window.Pixel(474, 293)));   // the centre of 948 x 587
  EXPECT_TRUE(red(window.Pixel(474, 40)));    // on the vertical line
  EXPECT_TRUE(red(window.Pixel(40, 293)));    // on the horizontal line
  EXPECT_TRUE(blue(window.Pixel(200, 100)));  // the rest is blue
  EXPECT_TRUE(blue(window.Pixel(900, 550)));
}

TLayoutForm* gLayoutForm = nullptr;

// Gives the text of the read error that creating the form raises. The layout is static, so it must
// be set before CreateForm. Any other exception type passes through and fails the calling test.
std::string StartUpError(const Bytes& layout) {
  harness::HeadlessApplication app;
  TLayoutForm::layout = layout;
  try {
    app.App().CreateForm(gLayoutForm);
  } catch (const ui::EReadError& e) {
    EXPECT_EQ(gLayoutForm, nullptr);
    EXPECT_EQ(app.App().MainForm(), nullptr);
    return e.what();
  }
  return "";
}

TEST(WindowPicture, FaultsInTheStoredValueFailStartUp) {
  const Bytes jpeg = PictureFile();
  Bytes noStartMarker = jpeg;
  // A JPEG file begins with the bytes FF D8; changing the second destroys that marker while the
  // length stays right.
  noStartMarker[1] = 0x00;
  using Kind = ui::TLayoutValue::Kind;
  struct Case {
    const char* name;
    Bytes layout;
    const char* expected;
  };
  // The property cases store a count of 0, which loads without error, so the extra property is
  // what fails.
  const Case cases[] = {
      {"count past the bytes", LayoutWithPicture(PictureValue("TJPEGImage", int32_t(jpeg.size()) + 1, jpeg)),
       "Error reading img1.Picture.Data: "},
      {"negative count", LayoutWithPicture(PictureValue("TJPEGImage", -1, jpeg)), "Error reading img1.Picture.Data: "},
      {"no start-of-image marker", LayoutWithPicture(PictureValue("TJPEGImage", int32_t(jpeg.size()), noStartMarker)),
       "Error reading img1.Picture.Data: JPEG error #"},
      {"unknown property", LayoutWithPicture(PictureValue("TJPEGImage", 0, {}), {Property("Colour", Kind::Integer, "1")}),
       "Error reading img1.Colour: Property Colour does not exist"},
      {"bad value", LayoutWithPicture(PictureValue("TJPEGImage", 0, {}), {Property("Align", Kind::Identifier, "alMiddle")}),
       "Error reading img1.Align: Invalid property value"},
      {"wrong kind of value", LayoutWithPicture(PictureValue("TJPEGImage", 0, {}), {Property("Stretch", Kind::Integer, "1")}),
       "Error reading img1.Stretch: Invalid property value"},
  };
  // rfind from position 0 matches only at the start, so each expected text is a prefix. The second
  // call runs only when the check fails.
  for (const Case& c : cases) EXPECT_EQ(StartUpError(c.layout).rfind(c.expected, 0), 0u) << c.name << ": " << StartUpError(c.layout);

  ui::TLayoutObject unknownClass{"Form1", "TLayoutForm", {}, {ui::TLayoutObject{"img1", "TPicturePanel", {}, {}}}};
  EXPECT_EQ(StartUpError(ui::EncodeLayout(unknownClass)), "Error reading img1: Class TPicturePanel not found");
  EXPECT_NE(StartUpError(Bytes{'W', 'V', 'L'}), "");  // not a layout at all
}

// Class names in the stored value are matched by exact case, and a tag that doesn't match is no
// error: start-up succeeds with no graphic.
TEST(WindowPicture, ATagInAnotherLetterCaseLeavesThePictureEmpty) {
  harness::HeadlessApplication app;
  TLayoutForm::layout = LayoutWithPicture(PictureValue("TJpegImage", int32_t(PictureFile().size()), PictureFile()));
  app.App().CreateForm(gLayoutForm);
  EXPECT_EQ(gLayoutForm->img1->Picture().Graphic(), nullptr);
  app.App().Run();
  EXPECT_TRUE(app.Display().MessageBoxes().empty());
  EXPECT_EQ(app.MainWindow().Pixel(150, 100), 0xFFF0F0F0u);  // only the window's background
}

// A count of 0 still creates a graphic, of size 0 by 0, so the error waits until something asks
// for its pixels.
TEST(WindowPicture, AnEmptyPictureFailsOnceAtTheFirstPaint) {
  harness::HeadlessApplication app;
  TLayoutForm::layout = LayoutWithPicture(PictureValue("TJPEGImage", 0, {}));
  app.App().CreateForm(gLayoutForm);
  EXPECT_EQ(gLayoutForm->img1->Picture().Width(), 0);
  EXPECT_EQ(gLayoutForm->img1->Picture().Height(), 0);
  app.App().Run();
  app.MainWindow().ResizeByUser(400, 300);  // later paints draw nothing and report nothing
  app.App().Run();
  // Stops the test on an empty list, since the next line reads element 0.
  ASSERT_EQ(app.Display().MessageBoxes().size(), 1u);
  EXPECT_EQ(app.Display().MessageBoxes()[0].second, "JPEG error #" + std::to_string(JERR_INPUT_EMPTY));
  // Shows that a second paint did happen, so the single message box is not for want of another
  // attempt.
  EXPECT_GE(app.MainWindow().PaintCount(), 2);
  EXPECT_EQ(app.MainWindow().Pixel(399, 299), 0xFFF0F0F0u);
}

// The stored count is that of the shortened data, so loading accepts it. The header lies in the
// half that is kept, hence the full height of 1200; libjpeg treats the early end as a warning and
// fills in the rest.
TEST(WindowPicture, EntropyDataCutShortDecodesAsFarAsItGoes) {
  Bytes jpeg = PictureFile();
  jpeg.resize(jpeg.size() / 2);
  harness::HeadlessApplication app;
  TLayoutForm::layout = LayoutWithPicture(PictureValue("TJPEGImage", int32_t(jpeg.size()), jpeg));
  app.App().CreateForm(gLayoutForm);
  app.App().Run();
  EXPECT_TRUE(app.Display().MessageBoxes().empty());
  auto& picture = dynamic_cast<ui::TJPEGImage&>(*gLayoutForm->img1->Picture().Graphic());
  ASSERT_TRUE(picture.HasDecodedBitmap());
  EXPECT_EQ(picture.DecodedBitmap()->Height(), 1200);
}

}  // namespace
