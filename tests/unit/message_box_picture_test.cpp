// The message box's picture, as every software-drawing backend shows it: its layout for a DPI,
// the wrapping of its text, and the pixels of its panel, icon, text and button.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "ui/platform/messagebox/ErrorIcon.h"
#include "ui/platform/messagebox/MessageBoxPicture.h"

// fontconfig keeps caches until the process ends (the end-to-end tests suppress the same in
// leaks.supp); LeakSanitizer reads this when the unit tests run on a sanitized build.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

using ui::platform::messagebox::MessageBoxPicture;

std::unique_ptr<MessageBoxPicture> Make(const std::string& text, int dpi) {
  std::string error;
  auto box = MessageBoxPicture::Make(text, dpi, &error);
  EXPECT_TRUE(box) << error;
  return box;
}

TEST(MessageBoxPicture, LaysOutForTheDpi) {
  struct Case {
    int dpi;
    int minWidth;  // 240 at 96 DPI, scaled
    int buttonWidth;
  };
  for (const Case& c : {Case{96, 240, 88}, Case{144, 360, 132}, Case{192, 480, 176}}) {
    const auto box = Make("JPEG error #42", c.dpi);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->Width(), c.minWidth) << c.dpi;  // a short text keeps the smallest width
    EXPECT_EQ(box->Button().Width(), c.buttonWidth) << c.dpi;
    EXPECT_EQ(box->Button().Right, box->Width() - c.buttonWidth * 16 / 88) << "the button at the right, padded";
    EXPECT_LT(box->Button().Bottom, box->Height());
  }
}

TEST(MessageBoxPicture, WrapsAtSpacesAndKeepsLineBreaks) {
  std::string longText;
  for (int i = 0; i < 40; ++i) longText += "word ";
  longText += "end";
  const auto wrapped = Make(longText, 96);
  ASSERT_TRUE(wrapped);
  EXPECT_GT(wrapped->Lines().size(), 1u);
  EXPECT_LE(wrapped->Width(), 16 + 32 + 12 + 480 + 16) << "the icon, its gap and the text's widest line, padded";
  std::string joined;
  for (const std::string& line : wrapped->Lines()) joined += (joined.empty() ? "" : " ") + line;
  EXPECT_EQ(joined, longText) << "no word lost or split";

  const auto lines = Make("first\r\nsecond\nthird", 96);
  ASSERT_TRUE(lines);
  EXPECT_EQ(lines->Lines(), (std::vector<std::string>{"first", "second", "third"}));
  const auto oneWord = Make(std::string(300, 'x'), 96);
  ASSERT_TRUE(oneWord);
  EXPECT_EQ(oneWord->Lines().size(), 1u) << "a single long word stays whole";
}

TEST(MessageBoxPicture, PaintsPanelTextAndButton) {
  using namespace ui::platform::messagebox;
  const auto box = Make("Error reading img1.Picture", 96);
  ASSERT_TRUE(box);
  const BoxPixels& up = box->Paint(false);
  ASSERT_EQ(up.Width(), box->Width());
  ASSERT_EQ(up.Height(), box->Height());
  int dark = 0;
  for (int y = 0; y < box->Button().Top; ++y) {
    for (int x = 0; x < up.Width(); ++x) dark += (up.Pixel(x, y) & 0xFF) < 0x60 ? 1 : 0;
  }
  EXPECT_GT(dark, 50) << "the text's glyphs on the panel";
  EXPECT_EQ(up.Pixel(1, 1), kPanelColor);
  EXPECT_EQ(up.Pixel(1, up.Height() - 2), kFaceColor);
  const ui::TRect& button = box->Button();
  EXPECT_EQ(up.Pixel(button.Left, button.Top), kDefaultButtonBorder);
  EXPECT_EQ(up.Pixel(button.Left + 3, button.Top + 3), kButtonColor);
  const BoxPixels& pressed = box->Paint(true);
  EXPECT_EQ(pressed.Pixel(button.Left + 3, button.Top + 3), kPressedColor);
}

TEST(MessageBoxPicture, DrawsTheErrorIconBesideTheTextScaledWithTheDpi) {
  using namespace ui::platform::messagebox;
  for (int dpi : {96, 144, 192}) {
    const auto box = Make("Error reading img1.Picture", dpi);
    ASSERT_TRUE(box);
    const ui::TRect& icon = box->Icon();
    const int size = 32 * dpi / 96;
    EXPECT_EQ(icon, ui::Bounds(16 * dpi / 96, 16 * dpi / 96, size, size)) << dpi;
    const BoxPixels& pixels = box->Paint(false);
    const int centreX = icon.Left + size / 2;
    const int centreY = icon.Top + size / 2;
    // The disc is red where the cross is not: above and below the centre, and at its sides.
    for (const auto& [x, y] : {std::pair{centreX, icon.Top + size / 8}, std::pair{centreX, icon.Bottom - 1 - size / 8},
                               std::pair{icon.Left + size / 8, centreY}, std::pair{icon.Right - 1 - size / 8, centreY}}) {
      EXPECT_EQ(pixels.Pixel(x, y), kErrorIconDisc) << dpi << " at " << x << ", " << y;
    }
    // The white cross along the diagonals, through the centre.
    for (int d : {0, size / 8, -size / 8}) EXPECT_EQ(pixels.Pixel(centreX + d, centreY + d), kErrorIconCross) << dpi;
    EXPECT_EQ(pixels.Pixel(centreX + size / 8, centreY - size / 8), kErrorIconCross) << dpi;
    // Outside the disc, in the icon's corners, the panel shows.
    EXPECT_EQ(pixels.Pixel(icon.Left, icon.Top), kPanelColor) << dpi;
    EXPECT_EQ(pixels.Pixel(icon.Right - 1, icon.Bottom - 1), kPanelColor) << dpi;
    // The text starts right of the icon: nothing dark in the icon's columns.
    for (int y = 0; y < box->Button().Top; ++y) {
      for (int x = 0; x < icon.Right; ++x) ASSERT_GE(pixels.Pixel(x, y) >> 16, 0x60u) << dpi << " at " << x << ", " << y;
    }
  }
}

TEST(MessageBoxPicture, DecodesUtf8) {
  using ui::platform::messagebox::DecodeUtf8;
  EXPECT_EQ(DecodeUtf8("A\xC3\xA9\xE4\xB8\x8A\xF0\x9F\x98\x80"), U"A\u00E9\u4E0A\U0001F600");
  EXPECT_EQ(DecodeUtf8("a\xFF" "b\xE4\xB8"), U"a\uFFFDb\uFFFD\uFFFD") << "malformed bytes stand for U+FFFD";
}

}  // namespace
