// The compact binary form of a stored layout.
//
// All numbers are little-endian. The stream is the signature "WVL1" (the digit is the format's
// version) followed by one object record:
//   object   = string name, string class name, u32 property count, properties,
//              u32 child count, child objects
//   property = string name, u8 kind, value
//   value    = Integer: i64 | String, Identifier: string | Boolean: u8 0 or 1
//              | Set: u32 count, strings | Binary: u32 length, bytes
//   string   = u32 length, UTF-8 bytes
// Nothing may follow the root object. The decoder checks every count and length against the
// bytes that are left, and grows its containers only with records it has read, so a damaged
// stream can neither run past the end nor make it allocate more than the stream itself holds.
#include "ui/classes/LayoutData.h"

#include <array>
#include <cstring>
#include <limits>

#include "ui/classes/Exception.h"

namespace ui {

namespace {

constexpr std::array<uint8_t, 4> kSignature{'W', 'V', 'L', '1'};
// The fewest bytes each record can take, used to reject counts that cannot fit in what is left.
constexpr std::size_t kMinStringSize = 4;
constexpr std::size_t kMinPropertySize = kMinStringSize + 1 + 1;            // name, kind, boolean
constexpr std::size_t kMinObjectSize = 2 * kMinStringSize + 4 + 4;          // names and two counts

bool IsKnownKind(uint8_t kind) {
  return kind >= static_cast<uint8_t>(TLayoutValue::Kind::Integer) &&
         kind <= static_cast<uint8_t>(TLayoutValue::Kind::Binary);
}

// Binary values built in memory keep their bytes in OwnedBytes; decoded ones only view the input.
std::span<const uint8_t> BinaryBytes(const TLayoutValue& value) {
  if (!value.OwnedBytes.empty()) return value.OwnedBytes;
  return value.Bytes;
}

class TLayoutWriter {
 public:
  std::vector<uint8_t> Finish(const TLayoutObject& root) {
    // Assigned rather than inserted into the empty vector: g++ 12 at -O2 warns falsely about the
    // latter (stringop-overflow).
    out_.assign(kSignature.begin(), kSignature.end());
    WriteObject(root, 1);
    return std::move(out_);
  }

 private:
  void WriteObject(const TLayoutObject& object, int depth) {
    if (depth > kMaxLayoutDepth) throw Exception("Layout nesting deeper than " + std::to_string(kMaxLayoutDepth) + " levels");
    WriteString(object.Name);
    WriteString(object.ClassName);
    WriteCount(object.Properties.size());
    for (const TLayoutProperty& property : object.Properties) {
      WriteString(property.Name);
      WriteValue(property.Value);
    }
    WriteCount(object.Children.size());
    for (const TLayoutObject& child : object.Children) WriteObject(child, depth + 1);
  }

  void WriteValue(const TLayoutValue& value) {
    out_.push_back(static_cast<uint8_t>(value.Type));
    switch (value.Type) {
      case TLayoutValue::Kind::Integer: WriteLittleEndian(static_cast<uint64_t>(value.Integer), 8); break;
      case TLayoutValue::Kind::String:
      case TLayoutValue::Kind::Identifier: WriteString(value.Text); break;
      case TLayoutValue::Kind::Boolean: out_.push_back(value.Boolean ? 1 : 0); break;
      case TLayoutValue::Kind::Set:
        WriteCount(value.Items.size());
        for (const std::string& item : value.Items) WriteString(item);
        break;
      case TLayoutValue::Kind::Binary: {
        std::span<const uint8_t> bytes = BinaryBytes(value);
        WriteCount(bytes.size());
        out_.insert(out_.end(), bytes.begin(), bytes.end());
        break;
      }
      default: throw Exception("Cannot store a layout value of unknown kind " + std::to_string(static_cast<int>(value.Type)));
    }
  }

  void WriteString(const std::string& text) {
    WriteCount(text.size());
    out_.insert(out_.end(), text.begin(), text.end());
  }

  void WriteCount(std::size_t count) {
    if (count > std::numeric_limits<uint32_t>::max()) throw Exception("Layout record too large to store");
    WriteLittleEndian(count, 4);
  }

  void WriteLittleEndian(uint64_t value, int size) {
    for (int i = 0; i < size; ++i) out_.push_back(static_cast<uint8_t>(value >> (8 * i)));
  }

  std::vector<uint8_t> out_;
};

class TLayoutDecoder {
 public:
  explicit TLayoutDecoder(std::span<const uint8_t> data) : data_(data) {}

  TLayoutObject ReadRoot() {
    if (data_.size() < kSignature.size() || std::memcmp(data_.data(), kSignature.data(), kSignature.size()) != 0)
      throw EReadError("Layout data has no valid signature");
    pos_ = kSignature.size();
    TLayoutObject root = ReadObject(1);
    if (pos_ != data_.size())
      throw EReadError("Layout data has " + std::to_string(data_.size() - pos_) + " unexpected bytes after its end");
    return root;
  }

 private:
  TLayoutObject ReadObject(int depth) {
    if (depth > kMaxLayoutDepth) throw EReadError("Layout data nested deeper than " + std::to_string(kMaxLayoutDepth) + " levels");
    TLayoutObject object;
    object.Name = ReadString("object name");
    object.ClassName = ReadString("class name");
    std::size_t propertyCount = ReadCount("property count", kMinPropertySize);
    for (std::size_t i = 0; i < propertyCount; ++i) {
      TLayoutProperty& property = object.Properties.emplace_back();
      property.Name = ReadString("property name");
      property.Value = ReadValue(object.Name, property.Name);
    }
    std::size_t childCount = ReadCount("child count", kMinObjectSize);
    for (std::size_t i = 0; i < childCount; ++i) object.Children.push_back(ReadObject(depth + 1));
    return object;
  }

  TLayoutValue ReadValue(const std::string& objectName, const std::string& propertyName) {
    TLayoutValue value;
    uint8_t kind = ReadByte("value kind");
    if (!IsKnownKind(kind))
      throw EReadError("Unknown value kind " + std::to_string(kind) + " for property " + objectName + "." + propertyName);
    value.Type = static_cast<TLayoutValue::Kind>(kind);
    switch (value.Type) {
      case TLayoutValue::Kind::Integer: value.Integer = static_cast<int64_t>(ReadLittleEndian(8, "integer")); break;
      case TLayoutValue::Kind::String:
      case TLayoutValue::Kind::Identifier: value.Text = ReadString("text value"); break;
      case TLayoutValue::Kind::Boolean: {
        uint8_t flag = ReadByte("boolean");
        if (flag > 1) throw EReadError("Invalid boolean byte " + std::to_string(flag) + " for property " + objectName + "." + propertyName);
        value.Boolean = flag == 1;
        break;
      }
      case TLayoutValue::Kind::Set: {
        std::size_t count = ReadCount("set size", kMinStringSize);
        for (std::size_t i = 0; i < count; ++i) value.Items.push_back(ReadString("set item"));
        break;
      }
      case TLayoutValue::Kind::Binary: value.Bytes = ReadBytes(ReadCount("binary length", 1), "binary value"); break;
    }
    return value;
  }

  // A count of records that each take at least minRecordSize bytes, checked against what is left.
  std::size_t ReadCount(const char* what, std::size_t minRecordSize) {
    std::size_t count = static_cast<std::size_t>(ReadLittleEndian(4, what));
    if (count > Remaining() / minRecordSize)
      throw EReadError(std::string("Layout data cut short: ") + what + " " + std::to_string(count) + " runs past the end");
    return count;
  }

  std::string ReadString(const char* what) {
    std::span<const uint8_t> bytes = ReadBytes(ReadCount(what, 1), what);
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }

  std::span<const uint8_t> ReadBytes(std::size_t length, const char* what) {
    Need(length, what);
    std::span<const uint8_t> bytes = data_.subspan(pos_, length);
    pos_ += length;
    return bytes;
  }

  uint8_t ReadByte(const char* what) {
    Need(1, what);
    return data_[pos_++];
  }

  uint64_t ReadLittleEndian(int size, const char* what) {
    Need(static_cast<std::size_t>(size), what);
    uint64_t value = 0;
    for (int i = 0; i < size; ++i) value |= static_cast<uint64_t>(data_[pos_++]) << (8 * i);
    return value;
  }

  void Need(std::size_t count, const char* what) const {
    if (count > Remaining()) throw EReadError(std::string("Layout data cut short while reading the ") + what);
  }

  std::size_t Remaining() const { return data_.size() - pos_; }

  std::span<const uint8_t> data_;
  std::size_t pos_ = 0;
};

std::string Quoted(const std::string& text) {
  constexpr std::size_t kShown = 40;  // enough to recognise a value in an error text
  if (text.size() <= kShown) return "'" + text + "'";
  return "'" + text.substr(0, kShown) + "...'";
}

}  // namespace

std::string TLayoutValue::Describe() const {
  switch (Type) {
    case Kind::Integer: return "integer " + std::to_string(Integer);
    case Kind::String: return "string " + Quoted(Text);
    case Kind::Identifier: return "identifier " + Text;
    case Kind::Boolean: return Boolean ? "boolean True" : "boolean False";
    case Kind::Set: {
      std::string text = "set [";
      for (std::size_t i = 0; i < Items.size(); ++i) text += (i ? ", " : "") + Items[i];
      return text + "]";
    }
    case Kind::Binary: return "binary data of " + std::to_string(BinaryBytes(*this).size()) + " bytes";
  }
  return "value of unknown kind " + std::to_string(static_cast<int>(Type));
}

TLayoutObject DecodeLayout(std::span<const uint8_t> data) { return TLayoutDecoder(data).ReadRoot(); }

std::vector<uint8_t> EncodeLayout(const TLayoutObject& root) { return TLayoutWriter().Finish(root); }

}  // namespace ui
