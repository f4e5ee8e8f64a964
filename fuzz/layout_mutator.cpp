// The layout target's structured mutator. Bytes mutated at random seldom stay a layout that
// decodes, and hardly ever carry an extreme value in a property the layer acts on. This one
// decodes the input, changes one thing the reader and the window act on (a value, biased toward
// the ends of its type's range and toward small numbers; a property's name; the shape of the
// tree) and encodes the result. Inputs that do not decode, and one mutation in eight, get
// libFuzzer's byte mutations instead, so the decoder's own faults stay within reach.
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "ui/classes/Exception.h"
#include "ui/classes/LayoutData.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

using ui::TLayoutObject;
using ui::TLayoutProperty;
using ui::TLayoutValue;
using Random = std::minstd_rand;

// What the form and the controls read, and names they do not know.
const char* const kPropertyNames[] = {
    "Left", "Top", "Width", "Height", "ClientWidth", "ClientHeight", "PixelsPerInch", "Align", "Visible",
    "Enabled", "Stretch", "Center", "Proportional", "Caption", "Color", "Position", "Scaled", "TextHeight",
    "OldCreateOrder", "Font.Height", "Font.Name", "Font.Color", "Font.Charset", "Font.Style", "Picture.Data", "Tag"};
const char* const kIdentifiers[] = {
    "alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "poDesigned", "poScreenCenter", "poDefault",
    "clBtnFace", "clWindowText", "clBlack", "DEFAULT_CHARSET", "ANSI_CHARSET", "True", "fsBold"};
const char* const kClassNames[] = {"TImage", "TForm1", "TFuzzForm", "TControl", "TUnknown"};
const char* const kObjectNames[] = {"img1", "Form1", "img2", ""};

template <typename T, std::size_t N>
const T& Pick(const T (&items)[N], Random& random) {
  return items[random() % N];
}

std::size_t Below(std::size_t n, Random& random) { return n == 0 ? 0 : random() % n; }

// An integer near an end of the 32- or 64-bit range, near zero, or near a value that matters.
int64_t InterestingInteger(int64_t current, Random& random) {
  constexpr int64_t i32min = std::numeric_limits<int32_t>::min(), i32max = std::numeric_limits<int32_t>::max();
  static const int64_t ends[] = {i32min,      i32min + 1,  i32max - 1, i32max, i32max + int64_t(1),
                                 i32min - int64_t(1),      std::numeric_limits<int64_t>::min(),
                                 std::numeric_limits<int64_t>::max(), 0x7FFF, 0x8000, 0xFFFF, 0x10000, 16384,
                                 16385, -16385, 96, 120, 192};
  const int64_t offset = static_cast<int64_t>(random() % 5) - 2;
  switch (random() % 4) {
    case 0: return Pick(ends, random);
    case 1: return static_cast<int64_t>(random() % 33) - 16;                  // small
    case 2: return Pick(ends, random) / 2 + offset;                           // near half an end
    default: return current > i32min && current < i32max ? -current + offset : offset;  // flipped
  }
}

TLayoutValue IntegerValue(int64_t value) {
  TLayoutValue v;
  v.Type = TLayoutValue::Kind::Integer;
  v.Integer = value;
  return v;
}

TLayoutValue IdentifierValue(Random& random) {
  TLayoutValue v;
  v.Type = TLayoutValue::Kind::Identifier;
  v.Text = Pick(kIdentifiers, random);
  return v;
}

// Every object of the tree, parents before children.
void CollectObjects(TLayoutObject& object, std::vector<TLayoutObject*>& out) {
  out.push_back(&object);
  for (TLayoutObject& child : object.Children) CollectObjects(child, out);
}

void MutateValue(TLayoutValue& value, Random& random) {
  switch (value.Type) {
    case TLayoutValue::Kind::Integer: value.Integer = InterestingInteger(value.Integer, random); break;
    case TLayoutValue::Kind::Boolean: value.Boolean = !value.Boolean; break;
    case TLayoutValue::Kind::Identifier: value = IdentifierValue(random); break;
    default: value = random() % 2 ? IntegerValue(InterestingInteger(0, random)) : IdentifierValue(random); break;
  }
}

void Mutate(TLayoutObject& root, Random& random) {
  std::vector<TLayoutObject*> objects;
  CollectObjects(root, objects);
  TLayoutObject& object = *objects[Below(objects.size(), random)];
  std::vector<TLayoutProperty>& properties = object.Properties;
  TLayoutProperty* property = properties.empty() ? nullptr : &properties[Below(properties.size(), random)];
  switch (random() % 8) {
    case 0:
    case 1:
    case 2:  // most often: a value
      if (property) {
        MutateValue(property->Value, random);
        return;
      }
      [[fallthrough]];
    case 3: {  // a new property, at any place
      TLayoutProperty added{Pick(kPropertyNames, random), random() % 4 ? IntegerValue(InterestingInteger(0, random))
                                                                        : IdentifierValue(random)};
      properties.insert(properties.begin() + static_cast<std::ptrdiff_t>(Below(properties.size() + 1, random)), added);
      return;
    }
    case 4:  // a property renamed, or dropped
      if (property && random() % 2) property->Name = Pick(kPropertyNames, random);
      else if (property) properties.erase(properties.begin() + (property - properties.data()));
      return;
    case 5:  // an object renamed or of another class
      if (random() % 2) object.Name = Pick(kObjectNames, random);
      else object.ClassName = Pick(kClassNames, random);
      return;
    case 6:  // a child added: a copy of an object of the tree, or an empty image
      if (objects.size() < 16) {
        TLayoutObject child = random() % 2 ? *objects[Below(objects.size(), random)] : TLayoutObject{"img2", "TImage", {}, {}};
        object.Children.push_back(std::move(child));
      }
      return;
    default:  // a child removed
      if (!object.Children.empty())
        object.Children.erase(object.Children.begin() + static_cast<std::ptrdiff_t>(Below(object.Children.size(), random)));
      return;
  }
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
  Random random(seed);
  if (random() % 8 == 0) return LLVMFuzzerMutate(data, size, maxSize);
  std::vector<uint8_t> encoded;
  try {
    TLayoutObject root = ui::DecodeLayout({data, size});  // binary values view data until encoded
    for (int changes = 1 + static_cast<int>(random() % 3); changes > 0; --changes) Mutate(root, random);
    encoded = ui::EncodeLayout(root);
  } catch (const ui::Exception&) {
    return LLVMFuzzerMutate(data, size, maxSize);
  }
  if (encoded.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
  std::memcpy(data, encoded.data(), encoded.size());
  return encoded.size();
}
