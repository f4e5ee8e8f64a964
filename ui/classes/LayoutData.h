#pragma once
// The stored layout of a form as a tree of objects with ordered properties, and its compact
// binary form, which the build compiles from readable text and links into the executable.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ui {

// Deep enough for any real window, shallow enough that a crafted stream cannot exhaust the stack.
constexpr int kMaxLayoutDepth = 64;

struct TLayoutValue {
  enum class Kind : uint8_t { Integer = 1, String = 2, Identifier = 3, Boolean = 4, Set = 5, Binary = 6 };
  Kind Type = Kind::Integer;
  int64_t Integer = 0;
  bool Boolean = false;
  std::string Text;                  // String (UTF-8) and Identifier
  std::vector<std::string> Items;    // Set: its identifiers, in stored order
  std::span<const uint8_t> Bytes;    // Binary: a view into the data the layout was decoded from
  std::vector<uint8_t> OwnedBytes;   // Binary built in memory (by the compiler); Bytes views it

  std::string Describe() const;      // for error texts: "integer 5", "identifier clRed", ...
};

struct TLayoutProperty {
  std::string Name;  // dotted for nested properties: "Font.Height", "Picture.Data"
  TLayoutValue Value;
};

struct TLayoutObject {
  std::string Name;
  std::string ClassName;
  std::vector<TLayoutProperty> Properties;  // in stored order
  std::vector<TLayoutObject> Children;      // in stored order
};

// Raises EReadError on anything malformed (bad signature, unknown value kind, data cut short).
// Binary values view the given data, which must outlive the result.
TLayoutObject DecodeLayout(std::span<const uint8_t> data);
std::vector<uint8_t> EncodeLayout(const TLayoutObject& root);

}  // namespace ui
