#pragma once
// The readable text of a stored layout, parsed into the tree that the build encodes.
//
//   object Form1: TForm1           an object: its name and class, then its properties and
//     Caption = 'Form1'            children in stored order, closed by "end"
//     Font.Style = [fsBold]
//     Picture.Data = graphic TJPEGImage file 'assets/picture.jpg'
//   end
//
// Values: integers (optional minus), 'strings' ('' is a quote), True/False, [sets], bare words
// (identifiers), and "graphic <tag> file '<path>'", which stores the file's bytes as the picture
// value: a tag length byte, the tag, a signed 32-bit little-endian byte count, the bytes.
// Lines are free of indentation rules; "#" starts a comment outside strings.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/classes/Exception.h"
#include "ui/classes/LayoutData.h"

namespace layout {

// A fault in the text; the message reads "file:line: what is wrong".
class ELayoutTextError : public ui::EReadError {
 public:
  ELayoutTextError(const std::string& fileName, int line, const std::string& what);
  int Line() const { return line_; }
  const char* ClassName() const override { return "ELayoutTextError"; }

 private:
  int line_;
};

// fileName names the text in error messages; file paths in graphic values are taken from baseDir.
ui::TLayoutObject ParseLayoutText(std::string_view text, const std::string& fileName,
                                  const std::filesystem::path& baseDir);
ui::TLayoutObject ParseLayoutFile(const std::filesystem::path& file, const std::filesystem::path& baseDir);

// The stored picture value; raises std::length_error when the tag or data cannot be stored.
std::vector<uint8_t> MakeGraphicBlock(std::string_view tag, std::span<const uint8_t> data);

}  // namespace layout
