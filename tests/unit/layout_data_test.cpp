// The binary layout codec: exact round trips, the byte format itself, and refusal of every kind
// of damaged stream with EReadError.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "ui/classes/Exception.h"
#include "ui/classes/LayoutData.h"

namespace {

using ui::TLayoutObject;
using ui::TLayoutValue;
using Kind = ui::TLayoutValue::Kind;

// Sets the kind and the one member that belongs to it; the other members keep their defaults. The
// helpers below work the same way.
TLayoutValue Integer(int64_t n) { TLayoutValue v; v.Type = Kind::Integer; v.Integer = n; return v; }
// Strings and identifiers share the Text member, so just the kind tells them apart.
TLayoutValue Text(Kind kind, std::string text) { TLayoutValue v; v.Type = kind; v.Text = std::move(text); return v; }
TLayoutValue Boolean(bool b) { TLayoutValue v; v.Type = Kind::Boolean; v.Boolean = b; return v; }
TLayoutValue Set(std::vector<std::string> items) { TLayoutValue v; v.Type = Kind::Set; v.Items = std::move(items); return v; }
TLayoutValue Binary(std::vector<uint8_t> bytes) {
  TLayoutValue v;
  v.Type = Kind::Binary;
  v.OwnedBytes = std::move(bytes);
  // The view is set after the bytes have moved in, because it must refer to the value's own buffer
  // and not to the parameter, which ends with the call.
  v.Bytes = v.OwnedBytes;
  return v;
}

// A tree using every value kind, the limits of the integer, and three levels of nesting.
TLayoutObject SampleTree() {
  TLayoutObject root{"Form1", "TForm1", {}, {}};
  // The order matters, as the comparison goes by position. The empty string and the empty set are
  // there because a length or count of 0 must still come back as a value of the right kind.
  root.Properties = {{"Left", Integer(0)},
                     {"Font.Height", Integer(-11)},
                     {"Big", Integer(std::numeric_limits<int64_t>::max())},
                     {"Small", Integer(std::numeric_limits<int64_t>::min())},
                     {"Caption", Text(Kind::String, "Grüße 'x'")},
                     {"Empty", Text(Kind::String, "")},
                     {"Color", Text(Kind::Identifier, "clBtnFace")},
                     {"Visible", Boolean(true)},
                     {"OldCreateOrder", Boolean(false)},
                     {"Font.Style", Set({})},
                     {"Anchors", Set({"akLeft", "akTop"})}};
  // The bytes include 0 and values above 0x7F, which would be damaged if binary data were handled
  // as text.
  TLayoutObject image{"img1", "TImage", {{"Picture.Data", Binary({10, 'T', 0, 0xFF, 0x80})}, {"Stretch", Boolean(true)}}, {}};
  image.Children.push_back({"inner", "TPanel", {{"Blank", Binary({})}}, {}});
  root.Children.push_back(std::move(image));
  root.Children.push_back({"empty", "TLabel", {}, {}});
  return root;
}

std::vector<uint8_t> ValueBytes(const TLayoutValue& value) {
  return {value.Bytes.begin(), value.Bytes.end()};
}

void ExpectSameValue(const TLayoutValue& expected, const TLayoutValue& actual, const std::string& where) {
  SCOPED_TRACE(where);
  // The kind decides which member is compared, so a mismatch ends this function. It doesn't end
  // the caller, which goes on to the next property.
  ASSERT_EQ(expected.Type, actual.Type);
  switch (expected.Type) {
    case Kind::Integer: EXPECT_EQ(expected.Integer, actual.Integer); break;
    case Kind::String:
    case Kind::Identifier: EXPECT_EQ(expected.Text, actual.Text); break;
    case Kind::Boolean: EXPECT_EQ(expected.Boolean, actual.Boolean); break;
    case Kind::Set: EXPECT_EQ(expected.Items, actual.Items); break;
    // The two sides are read differently on purpose: a decoded value leaves OwnedBytes empty and
    // is reached through its view.
    case Kind::Binary: EXPECT_EQ(expected.OwnedBytes, ValueBytes(actual)); break;
  }
}

void ExpectSameObject(const TLayoutObject& expected, const TLayoutObject& actual) {
  SCOPED_TRACE(expected.Name);
  EXPECT_EQ(expected.Name, actual.Name);
  EXPECT_EQ(expected.ClassName, actual.ClassName);
  // Must hold before the loop, which indexes both lists with the same i. The same goes for the
  // children below.
  ASSERT_EQ(expected.Properties.size(), actual.Properties.size());
  for (std::size_t i = 0; i < expected.Properties.size(); ++i) {
    EXPECT_EQ(expected.Properties[i].Name, actual.Properties[i].Name);
    ExpectSameValue(expected.Properties[i].Value, actual.Properties[i].Value, expected.Properties[i].Name);
  }
  ASSERT_EQ(expected.Children.size(), actual.Children.size());
  // The recursion stacks up one trace per level, so a failure message lists the names from the
  // root down to the object that differs.
  for (std::size_t i = 0; i < expected.Children.size(); ++i) ExpectSameObject(expected.Children[i], actual.Children[i]);
}

// Builds streams by hand, so that the tests pin the format rather than echo the encoder.
struct TStream {
  std::vector<uint8_t> bytes;
  TStream& Raw(std::initializer_list<uint8_t> list) { bytes.insert(bytes.end(), list); return *this; }
  TStream& Signature() { return Raw({'W', 'V', 'L', '1'}); }
  TStream& U32(uint32_t n) { for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(n >> (8 * i))); return *this; }
  // The length is counted in bytes and no terminator follows: "TA" becomes 02 00 00 00 54 41.
  TStream& Str(const std::string& s) { U32(static_cast<uint32_t>(s.size())); bytes.insert(bytes.end(), s.begin(), s.end()); return *this; }
  // An object's names and property count; its properties and child count follow.
  TStream& Head(uint32_t propertyCount) { return Str("A").Str("TA").U32(propertyCount); }
};

TEST(LayoutData, RoundTripKeepsEveryKindOrderAndNesting) {
  const TLayoutObject tree = SampleTree();
  // Kept in a variable because the decoded tree's binary values view this buffer while the trees
  // are compared.
  const std::vector<uint8_t> encoded = ui::EncodeLayout(tree);
  ExpectSameObject(tree, ui::DecodeLayout(encoded));
}

TEST(LayoutData, EncodesTheDocumentedByteFormat) {
  TLayoutObject root{"A", "TA", {{"X", Integer(-2)}, {"S", Set({"a"})}}, {{"b", "TB", {{"F", Boolean(true)}}, {}}}};
  TStream expected;
  // A property is its name, one kind byte and the value: 1 is an integer in 8 little-endian bytes,
  // so -2 is FE and seven FFs; 4 is a boolean; 5 is a set with an item count. The child count
  // follows the properties, and a child repeats the object layout without the signature.
  expected.Signature().Head(2)
      .Str("X").Raw({1, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})
      .Str("S").Raw({5}).U32(1).Str("a")
      .U32(1)
      .Str("b").Str("TB").U32(1).Str("F").Raw({4, 1}).U32(0);
  EXPECT_EQ(expected.bytes, ui::EncodeLayout(root));
}

TEST(LayoutData, BinaryValuesViewTheDecodedData) {
  const std::vector<uint8_t> encoded = ui::EncodeLayout(SampleTree());
  const TLayoutObject decoded = ui::DecodeLayout(encoded);
  // The first property of the first child is Picture.Data, whose sample value has five bytes.
  const TLayoutValue& picture = decoded.Children[0].Properties[0].Value;
  ASSERT_EQ(picture.Type, Kind::Binary);
  ASSERT_EQ(picture.Bytes.size(), 5u);
  EXPECT_TRUE(picture.OwnedBytes.empty());
  // Together with the next check, this shows that the view lies wholly inside the encoded buffer,
  // so that buffer must outlive the decoded tree.
  EXPECT_GE(picture.Bytes.data(), encoded.data());
  EXPECT_LE(picture.Bytes.data() + picture.Bytes.size(), encoded.data() + encoded.size());
}

TEST(LayoutData, EveryTruncationIsAReadError) {
  const std::vector<uint8_t> encoded = ui::EncodeLayout(SampleTree());
  // Covers the empty prefix up to one byte short of the whole. The full length is left out because
  // it decodes.
  for (std::size_t length = 0; length < encoded.size(); ++length) {
    std::span<const uint8_t> prefix(encoded.data(), length);
    EXPECT_THROW(ui::DecodeLayout(prefix), ui::EReadError) << "cut at " << length << " of " << encoded.size();
  }
}

struct TMalformedCase {
  const char* name;
  std::vector<uint8_t> bytes;
  // A part of the message to look for, so the wording around it may change.
  const char* messagePart;
};

std::vector<uint8_t> NestedObjects(int depth) {
  TStream s;
  s.Signature();
  // Writes depth - 1 objects that each announce one child, then a last one without any. A depth of
  // 3 is two parents and a leaf; a depth of 1 is the leaf alone.
  for (int i = 1; i < depth; ++i) s.Head(0).U32(1);
  s.Head(0).U32(0);
  return s.bytes;
}

std::vector<TMalformedCase> MalformedCases() {
  // A count or length far beyond the bytes that follow. It must be refused with a message that
  // names the field, unlike smaller shortages, which are reported as cut short.
  constexpr uint32_t kHuge = 0xFFFFFFFFu;
  // In the case of the missing set item, the count is 2 and the closing zero is taken as the
  // length of an empty second item. The stream then ends where the child count should be, which
  // gives the cut short message.
  return {
      {"empty", {}, "signature"},
      {"wrong signature", TStream().Raw({'W', 'V', 'L', '2'}).Head(0).U32(0).bytes, "signature"},
      {"kind zero", TStream().Signature().Head(1).Str("P").Raw({0}).bytes, "kind 0"},
      {"kind past the last", TStream().Signature().Head(1).Str("P").Raw({7, 0}).U32(0).bytes, "kind 7"},
      {"boolean byte 2", TStream().Signature().Head(1).Str("P").Raw({4, 2}).U32(0).bytes, "boolean"},
      {"integer cut short", TStream().Signature().Head(1).Str("P").Raw({1, 1, 2, 3}).bytes, "cut short"},
      {"string cut short", TStream().Signature().Head(1).Str("P").Raw({2}).U32(10).Raw({'a', 'b'}).bytes, "cut short"},
      {"binary cut short", TStream().Signature().Head(1).Str("P").Raw({6}).U32(3).Raw({1}).bytes, "cut short"},
      {"set item missing", TStream().Signature().Head(1).Str("P").Raw({5}).U32(2).Str("a").U32(0).bytes, "cut short"},
      {"child missing", TStream().Signature().Head(0).U32(1).bytes, "cut short"},
      {"trailing byte", TStream().Signature().Head(0).U32(0).Raw({0}).bytes, "unexpected bytes"},
      {"second root", TStream().Signature().Head(0).U32(0).Head(0).U32(0).bytes, "unexpected bytes"},
      {"huge property count", TStream().Signature().Head(kHuge).U32(0).bytes, "property count"},
      {"huge name length", TStream().Signature().U32(kHuge).Raw({'A'}).bytes, "object name"},
      {"huge string value", TStream().Signature().Head(1).Str("P").Raw({2}).U32(kHuge).U32(0).bytes, "text value"},
      {"huge set count", TStream().Signature().Head(1).Str("P").Raw({5}).U32(kHuge).U32(0).bytes, "set size"},
      {"huge binary length", TStream().Signature().Head(1).Str("P").Raw({6}).U32(kHuge).U32(0).bytes, "binary length"},
      {"huge child count", TStream().Signature().Head(0).U32(kHuge).bytes, "child count"},
      {"nested too deep", NestedObjects(65), "deeper than 64"},
  };
}

TEST(LayoutData, MalformedStreamsAreReadErrorsThatSayWhy) {
  for (const TMalformedCase& c : MalformedCases()) {
    SCOPED_TRACE(c.name);
    try {
      ui::DecodeLayout(c.bytes);
      // Records the failure without returning, so the remaining cases still run. An exception of
      // another type isn't caught below and fails the test.
      ADD_FAILURE() << "decoded without an error";
    } catch (const ui::EReadError& error) {
      EXPECT_NE(std::string(error.what()).find(c.messagePart), std::string::npos) << error.what();
    }
  }
}

TEST(LayoutData, NestingUpToTheLimitIsAccepted) {
  // The last depth that is allowed; the malformed cases hold 65, so the limit is pinned from both
  // sides.
  TLayoutObject deepest = ui::DecodeLayout(NestedObjects(64));
  // Starts at 1 because the root counts as a level.
  int depth = 1;
  for (const TLayoutObject* o = &deepest; !o->Children.empty(); o = &o->Children[0]) ++depth;
  EXPECT_EQ(depth, 64);
}

TEST(LayoutData, EncoderRefusesNestingTheDecoderWouldRefuse) {
  TLayoutObject root{"A", "TA", {}, {}};
  // Each pass puts the tree so far under a new root, so 64 passes over the single starting object
  // make 65 levels, one too many.
  for (int i = 0; i < 64; ++i) root = TLayoutObject{"A", "TA", {}, {std::move(root)}};
  EXPECT_THROW(ui::EncodeLayout(root), ui::Exception);
}

TEST(LayoutData, DescribeNamesKindAndValue) {
  // Strings appear in quotes and identifiers bare, so the two kinds stay distinct in a message.
  // The string of 50 characters shows that long text is shortened, with the dots inside the
  // quotes.
  struct { TLayoutValue value; const char* text; } cases[] = {
      {Integer(-11), "integer -11"},
      {Text(Kind::String, "Form1"), "string 'Form1'"},
      {Text(Kind::String, std::string(50, 'x')), "string 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...'"},
      {Text(Kind::Identifier, "clRed"), "identifier clRed"},
      {Boolean(true), "boolean True"},
      {Boolean(false), "boolean False"},
      {Set({}), "set []"},
      {Set({"fsBold", "fsItalic"}), "set [fsBold, fsItalic]"},
      {Binary({1, 2, 3}), "binary data of 3 bytes"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.value.Describe(), c.text);
}

}  // namespace
