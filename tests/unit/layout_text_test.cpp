// The readable layout text: every value kind, the stored picture block, errors that name their
// line, the C++ source the build links in, and the program's own main window layout.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/layout/LayoutSource.h"
#include "tools/layout/LayoutText.h"
#include "ui/classes/LayoutData.h"

namespace {

namespace fs = std::filesystem;
using Kind = ui::TLayoutValue::Kind;

// Six bytes are enough to catch the usual slips: the zero would cut the data short if it were
// handled as a C string, and the values above 0x7F would change if they passed through a signed
// type. The size shows up again below, as the count bytes 6, 0, 0, 0 and in block sizes such as 15
// + 6 = 21.
const std::vector<uint8_t> kPictureBytes{0xFF, 0xD8, 0x00, 0x7F, 0xFE, 0xD9};

// A fresh directory per test holding assets/picture.jpg with a few known bytes.
class LayoutText : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and the test name together keep tests apart when they run at the same time in
    // several processes.
    base_ = fs::temp_directory_path() / ("layout_text_" + std::to_string(::getpid()) + "_" + info->name());
    // A killed run can leave its directory behind, and process ids are reused. Removing a path
    // that does not exist is not an error, so a first run passes here too.
    fs::remove_all(base_);
    fs::create_directories(base_ / "assets");
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before a test reads it.
    std::ofstream(base_ / "assets" / "picture.jpg", std::ios::binary)
        .write(reinterpret_cast<const char*>(kPictureBytes.data()), static_cast<std::streamsize>(kPictureBytes.size()));
  }
  void TearDown() override { fs::remove_all(base_); }

  // "test.layout" is only the name that error messages carry; the text comes from memory. The
  // relative paths in graphic values are looked up under base_.
  ui::TLayoutObject Parse(const std::string& text) { return layout::ParseLayoutText(text, "test.layout", base_); }

  fs::path base_;
};

std::vector<uint8_t> BytesOf(const ui::TLayoutValue& value) { return {value.Bytes.begin(), value.Bytes.end()}; }

// "Name = description" for each property, in stored order.
std::vector<std::string> Described(const ui::TLayoutObject& object) {
  std::vector<std::string> lines;
  // The description names the kind as well as the value, so integer 0 and string '0' give
  // different lines. One comparison of the whole list therefore checks names, kinds, values, order
  // and count.
  for (const ui::TLayoutProperty& p : object.Properties) lines.push_back(p.Name + " = " + p.Value.Describe());
  return lines;
}

// Returns the file's bytes unchanged. Stream buffer iterators do not skip white space as formatted
// reading would, and a file that cannot be opened gives an empty string.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(LayoutText, ParsesEveryValueKindInOrder) {
  // The text mixes in the forms a hand-written file may have: a CRLF line end, comments on their
  // own line and after a value, a blank line, uneven spaces round commas, and a colon with or
  // without a space after it. In the caption the doubled quote stands for one quote, and the #
  // inside the quotes does not start a comment.
  const ui::TLayoutObject root = Parse(
      "# a comment line\n"
      "object Form1: TForm1\r\n"
      "  Left = 0\n"
      "  Font.Height = -11  # trailing comment\n"
      "  Caption = 'It''s # not a comment'\n"
      "  Empty = ''\n"
      "  Color = clBtnFace\n"
      "  Visible = True\n"
      "  OldCreateOrder = False\n"
      "  Font.Style = []\n"
      "  Anchors = [akLeft,akTop , akRight]\n"
      "\n"
      "  object img1: TImage\n"
      "    Picture.Data = graphic TJPEGImage file 'assets/picture.jpg'\n"
      "  end\n"
      "  object lbl:TLabel\n"
      "  end\n"
      "end\n");
  EXPECT_EQ(root.Name, "Form1");
  EXPECT_EQ(root.ClassName, "TForm1");
  EXPECT_EQ(Described(root), (std::vector<std::string>{
                                 "Left = integer 0",
                                 "Font.Height = integer -11",
                                 "Caption = string 'It's # not a comment'",
                                 "Empty = string ''",
                                 "Color = identifier clBtnFace",
                                 "Visible = boolean True",
                                 "OldCreateOrder = boolean False",
                                 "Font.Style = set []",
                                 "Anchors = set [akLeft, akTop, akRight]",
                             }));
  // ASSERT rather than EXPECT, because the lines below index both children and would read past the
  // end if there were fewer.
  ASSERT_EQ(root.Children.size(), 2u);
  EXPECT_EQ(root.Children[0].Name, "img1");
  EXPECT_EQ(root.Children[0].ClassName, "TImage");
  EXPECT_EQ(root.Children[1].Name, "lbl");
  EXPECT_EQ(root.Children[1].ClassName, "TLabel");
  EXPECT_TRUE(root.Children[1].Properties.empty());
  const ui::TLayoutValue& picture = root.Children[0].Properties.at(0).Value;
  ASSERT_EQ(picture.Type, Kind::Binary);
  // The stored block is a length byte (10 for TJPEGImage), the tag's letters, then the picture's
  // size as four bytes with the lowest first, and then the picture itself. That makes 1 + 10 + 4 =
  // 15 bytes before the first picture byte.
  std::vector<uint8_t> expected{10, 'T', 'J', 'P', 'E', 'G', 'I', 'm', 'a', 'g', 'e', 6, 0, 0, 0};
  expected.insert(expected.end(), kPictureBytes.begin(), kPictureBytes.end());
  EXPECT_EQ(BytesOf(picture), expected);
}

TEST_F(LayoutText, ExtremeIntegersAndUtf8TextSurviveTheBinaryForm) {
  // These are the two ends of a signed 64-bit integer. The lowest has a magnitude one above the
  // highest, so reading the digits first and negating afterwards would overflow; the same digits
  // without the minus sign must be refused, as the error cases below check.
  const std::vector<uint8_t> encoded = ui::EncodeLayout(Parse(
      "object A: TA\n  Min = -9223372036854775808\n  Max = 9223372036854775807\n  Title = 'Grüße'\nend\n"));
  EXPECT_EQ(Described(ui::DecodeLayout(encoded)), (std::vector<std::string>{
                                                       "Min = integer -9223372036854775808",
                                                       "Max = integer 9223372036854775807",
                                                       "Title = string 'Grüße'",
                                                   }));
}

TEST(LayoutGraphicBlock, CountIsLittleEndianAfterTheTag) {
  // 0x010203 is 66051 bytes. Its three low bytes all differ, so a count written in another byte
  // order or cut to 16 bits cannot pass.
  const std::vector<uint8_t> data(0x010203, 0xAB);
  const std::vector<uint8_t> block = layout::MakeGraphicBlock("TBitmap", data);
  ASSERT_EQ(block.size(), 1 + 7 + 4 + data.size());
  EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.begin() + 12),
            (std::vector<uint8_t>{7, 'T', 'B', 'i', 't', 'm', 'a', 'p', 0x03, 0x02, 0x01, 0x00}));
  // A tag of 256 letters does not fit the single length byte, whose highest value is 255. The call
  // must throw rather than store a wrapped length of 0.
  EXPECT_THROW(layout::MakeGraphicBlock(std::string(256, 'T'), data), std::length_error);
}

struct TTextErrorCase {
  const char* name;
  std::string text;
  // Counted from 1, and compared both with the exception's Line() and with the number in its
  // message.
  int line;
  const char* messagePart;
};

// depth objects, each inside the one before, all closed.
std::string NestedObjects(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "object o" + std::to_string(i) + ": T\n";
  for (int i = 0; i < depth; ++i) text += "end\n";
  return text;
}

TEST_F(LayoutText, ErrorsNameTheFileAndLine) {
  const std::vector<TTextErrorCase> cases = {
      {"nested deeper than the binary form holds", NestedObjects(ui::kMaxLayoutDepth + 1), ui::kMaxLayoutDepth + 1,
       "nested deeper than 64 levels"},
      {"unterminated string", "object A: TA\n  Caption = 'Form1\nend\n", 2, "unterminated string"},
      {"missing end", "object A: TA\n  Left = 0\n  object b: TB\n  end\n", 1, "'A' has no matching 'end'"},
      {"set of numbers", "object A: TA\n  S = [1]\nend\n", 2, "expected an identifier in the set"},
      {"bad value", "object A: TA\n  Left = 0\n  Top = @5\nend\n", 3, "cannot read a value"},
      {"missing value", "object A: TA\n  Top =\nend\n", 2, "missing value"},
      {"text after value", "object A: TA\n  Top = 5 6\nend\n", 2, "unexpected text after the value"},
      {"digits run into a word", "object A: TA\n  Top = 5px\nend\n", 2, "cannot read a value"},
      {"integer too large", "object A: TA\n  Top = 9223372036854775808\nend\n", 2, "out of range"},
      {"unclosed set", "object A: TA\n  S = [a, b\nend\n", 2, "expected ',' or ']'"},
      {"missing file", "object A: TA\n  P = graphic TJPEGImage file 'assets/none.jpg'\nend\n", 2, "cannot read graphic file"},
      {"directory as file", "object A: TA\n  P = graphic TJPEGImage file 'assets'\nend\n", 2, "cannot read graphic file"},
      {"tag too long", "object A: TA\n  P = graphic " + std::string(256, 'T') + " file 'assets/picture.jpg'\nend\n", 2, "at most 255"},
      {"graphic without file", "object A: TA\n  P = graphic TJPEGImage 'x'\nend\n", 2, "expected 'file'"},
      {"property outside an object", "Left = 0\n", 1, "outside an object"},
      {"end without object", "\nend\n", 2, "without an open object"},
      {"second root", "object A: TA\nend\nobject B: TB\nend\n", 3, "after the end"},
      {"object without class", "object A\nend\n", 1, "expected ':'"},
      {"no object at all", "# nothing\n\n", 2, "no object"},
  };
  for (const TTextErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Caught by hand because EXPECT_THROW would not give access to the line and message. An
    // exception of another type is not caught here and fails the test.
    try {
      Parse(c.text);
      ADD_FAILURE() << "parsed without an error";
    } catch (const layout::ELayoutTextError& error) {
      EXPECT_EQ(error.Line(), c.line);
      const std::string message = error.what();
      // Searching backwards from position 0 can match only at the very start, so this tests that
      // the message begins with file and line.
      EXPECT_EQ(message.rfind("test.layout:" + std::to_string(c.line) + ": ", 0), 0u) << message;
      EXPECT_NE(message.find(c.messagePart), std::string::npos) << message;
    }
  }
}

TEST_F(LayoutText, ObjectsNestedAsDeepAsTheBinaryFormHoldsAreStored) {
  const ui::TLayoutObject root = Parse(NestedObjects(ui::kMaxLayoutDepth));
  // Parser, encoder and decoder must all accept the full depth; one level more is refused above.
  // Comparing encoded bytes checks the whole tree without walking it.
  EXPECT_EQ(ui::EncodeLayout(root), ui::EncodeLayout(ui::DecodeLayout(ui::EncodeLayout(root))));
}

TEST_F(LayoutText, TheTagFillsItsLengthByteExactly) {
  const std::string tag(255, 'T');
  const ui::TLayoutObject root = Parse("object A: TA\n  P = graphic " + tag + " file 'assets/picture.jpg'\nend\n");
  const std::vector<uint8_t> block = BytesOf(root.Properties.at(0).Value);
  // 1 + 255 + 4 + 6 = 266 bytes. This is the longest tag accepted, one letter short of the "tag
  // too long" case.
  ASSERT_EQ(block.size(), 1 + 255 + 4 + kPictureBytes.size());
  EXPECT_EQ(block[0], 255);
}

// The main window's layout as the program ships it, compiled against a stand-in picture so that
// it is checked whether or not the real picture has been made yet.
TEST_F(LayoutText, MainWindowLayoutHoldsTheStoredWindow) {
  const fs::path file = fs::path(WHEELVIEW_SOURCE_DIR) / "app" / "Unit1.layout";
  // The layout comes from the source tree but its picture from base_. Encoding and decoding again
  // means the checks below see what the binary form holds, not just what the parser returned.
  const std::vector<uint8_t> encoded = ui::EncodeLayout(layout::ParseLayoutFile(file, base_));
  const ui::TLayoutObject form = ui::DecodeLayout(encoded);
  EXPECT_EQ(form.Name, "Form1");
  EXPECT_EQ(form.ClassName, "TForm1");
  EXPECT_EQ(Described(form), (std::vector<std::string>{
                                 "Left = integer 0",
                                 "Top = integer 0",
                                 "Caption = string 'Form1'",
                                 "ClientHeight = integer 587",
                                 "ClientWidth = integer 948",
                                 "Color = identifier clBtnFace",
                                 "Font.Charset = identifier DEFAULT_CHARSET",
                                 "Font.Color = identifier clWindowText",
                                 "Font.Height = integer -11",
                                 "Font.Name = string 'Tahoma'",
                                 "Font.Style = set []",
                                 "OldCreateOrder = boolean False",
                                 "Position = identifier poScreenCenter",
                                 "PixelsPerInch = integer 96",
                                 "TextHeight = integer 13",
                             }));
  ASSERT_EQ(form.Children.size(), 1u);
  const ui::TLayoutObject& image = form.Children[0];
  EXPECT_EQ(image.Name, "img1");
  EXPECT_EQ(image.ClassName, "TImage");
  EXPECT_TRUE(image.Children.empty());
  // The description gives only the size of binary data, here 15 + 6 = 21 bytes. The contents are
  // compared in the test of the real picture.
  EXPECT_EQ(Described(image), (std::vector<std::string>{
                                  "Left = integer 0",
                                  "Top = integer 0",
                                  "Width = integer 948",
                                  "Height = integer 587",
                                  "Align = identifier alClient",
                                  "Picture.Data = binary data of " + std::to_string(15 + kPictureBytes.size()) + " bytes",
                                  "Stretch = boolean True",
                              }));
}

TEST(MainWindowLayout, StoresTheRealPicture) {
  const fs::path root(WHEELVIEW_SOURCE_DIR);
  const fs::path picture = root / "assets" / "picture.jpg";
  // The program's build cannot go without it (app/ compiles it in), so a missing one is a fault here too.
  ASSERT_TRUE(fs::is_regular_file(picture)) << picture << " is missing";
  const ui::TLayoutObject form = layout::ParseLayoutFile(root / "app" / "Unit1.layout", root);
  // Index 5 is Picture.Data, after Left, Top, Width, Height and Align. Adding a property before it
  // in the layout moves it and breaks this lookup.
  const std::vector<uint8_t> block = BytesOf(form.Children.at(0).Properties.at(5).Value);
  const std::string jpeg = ReadText(picture);
  ASSERT_EQ(block.size(), 15 + jpeg.size());
  EXPECT_EQ(std::string(block.begin() + 1, block.begin() + 11), "TJPEGImage");
  // Joins the four count bytes, lowest first. The top byte is widened to unsigned before its
  // shift, since a value of 128 or more shifted by 24 would reach the sign bit of an int.
  const uint32_t count = block[11] | block[12] << 8 | block[13] << 16 | static_cast<uint32_t>(block[14]) << 24;
  EXPECT_EQ(count, jpeg.size());
  EXPECT_EQ(std::string(block.begin() + 15, block.end()), jpeg);
}

TEST(LayoutSource, DefinesAnAlignedArrayAndASpanOverItRegisteredAsAResource) {
  // 33 bytes is one more than the 32 that a row holds, so the output must start a second row. The
  // values step by 8 up to 248, and the last, 32 * 8 = 256, wraps to 0.
  std::vector<uint8_t> data(33);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 8);
  const std::string source = layout::MakeLayoutSource(data, "app::forms::Unit1Layout");
  const std::string expectedArray =
      "alignas(8) static const unsigned char kLayoutData[] = {\n"
      "  0,8,16,24,32,40,48,56,64,72,80,88,96,104,112,120,128,136,144,152,160,168,176,184,192,200,208,216,224,232,240,248,\n"
      "  0,\n"
      "};\n";
  EXPECT_NE(source.find(expectedArray), std::string::npos) << source;
  EXPECT_NE(source.find("namespace app {\nnamespace forms {\n"), std::string::npos) << source;
  // A const object at namespace scope is private to its source file in C++ unless it is first
  // declared extern. Without this line other files could not link to the span.
  EXPECT_NE(source.find("extern const std::span<const std::uint8_t> Unit1Layout;"), std::string::npos) << source;
  EXPECT_NE(source.find("const std::span<const std::uint8_t> Unit1Layout{kLayoutData, sizeof kLayoutData};"), std::string::npos);
  EXPECT_NE(source.find("ui::RegisterResource(\"app::forms::Unit1Layout\", {kLayoutData, sizeof kLayoutData});"),
            std::string::npos)
      << source;
  EXPECT_NE(source.find("}  // namespace forms\n}  // namespace app\n"), std::string::npos) << source;
}

TEST(LayoutSource, RefusesNamesThatAreNotCxxNames) {
  // Each entry breaks one rule: no name at all, a leading digit, a character not allowed, an empty
  // part after or before "::", a stray third colon, and a space.
  for (const char* symbol : {"", "1abc", "a-b", "a::", "::a", "a:::b", "a b"}) {
    EXPECT_FALSE(layout::IsValidSymbol(symbol)) << symbol;
    EXPECT_THROW(layout::MakeLayoutSource({}, symbol), std::invalid_argument) << symbol;
  }
  EXPECT_TRUE(layout::IsValidSymbol("_Unit1Layout9"));
  EXPECT_TRUE(layout::IsValidSymbol("app::Unit1Layout"));
}

}  // namespace
