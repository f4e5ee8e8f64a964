// Parsing the readable layout text, one line at a time.
#include "tools/layout/LayoutText.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>

namespace layout {

namespace {

bool IsWordStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsWordChar(char c) { return IsWordStart(c) || (c >= '0' && c <= '9'); }

// The error_code overload makes a failed lookup read as "not a regular file" instead of throwing,
// so callers can word their own message. A directory gives nullopt; an empty file gives an empty
// vector, which is a success.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return std::nullopt;
  return bytes;
}

// The tokens of one line. Every failure is reported through the parser, which knows the line.
class TLineScanner {
 public:
  explicit TLineScanner(std::string_view line) : line_(line) {}

  // True at the end of the line or at a comment.
  bool AtEnd() {
    SkipSpaces();
    return pos_ == line_.size() || line_[pos_] == '#';
  }

  // Gives '\0' at the end of the line. Unlike AtEnd it does not treat '#' specially, so a comment
  // shows up here as the character '#'.
  char Peek() {
    SkipSpaces();
    return pos_ < line_.size() ? line_[pos_] : '\0';
  }

  bool Consume(char c) {
    if (Peek() != c) return false;
    ++pos_;
    return true;
  }

  // A word of letters, digits and underscores not starting with a digit; empty if there is none.
  std::string_view Word() {
    SkipSpaces();
    if (pos_ == line_.size() || !IsWordStart(line_[pos_])) return {};
    std::size_t start = pos_;
    while (pos_ < line_.size() && IsWordChar(line_[pos_])) ++pos_;
    return line_.substr(start, pos_ - start);
  }

  // The digits of an integer with an optional minus sign, as written; empty if there are none.
  std::string_view Number() {
    SkipSpaces();
    std::size_t start = pos_;
    if (pos_ < line_.size() && line_[pos_] == '-') ++pos_;
    std::size_t digits = pos_;
    while (pos_ < line_.size() && line_[pos_] >= '0' && line_[pos_] <= '9') ++pos_;
    // A lone minus and digits that run into a letter, as in 12ab, are both refused. The position
    // goes back to the start so that the caller can try another kind of value; left after a lone
    // minus, it would make ParseValue report a missing value.
    if (pos_ == digits || (pos_ < line_.size() && IsWordChar(line_[pos_]))) {
      pos_ = start;
      return {};
    }
    return line_.substr(start, pos_ - start);
  }

  // A quoted string without its quotes, '' read as one quote; nullopt if it is not closed.
  std::optional<std::string> QuotedString() {
    SkipSpaces();
    std::string text;
    // Starts one past the current character, so the caller must already have seen the opening
    // quote there. 'it''s' yields it's: the second quote is followed by another, so one is kept
    // and both are skipped. A '#' is ordinary text here, and a string cannot continue on the next
    // line.
    for (std::size_t i = pos_ + 1; i < line_.size(); ++i) {
      if (line_[i] != '\'') {
        text += line_[i];
      } else if (i + 1 < line_.size() && line_[i + 1] == '\'') {
        text += '\'';
        ++i;
      } else {
        pos_ = i + 1;
        return text;
      }
    }
    return std::nullopt;
  }

 private:
  void SkipSpaces() {
    while (pos_ < line_.size() && (line_[pos_] == ' ' || line_[pos_] == '\t')) ++pos_;
  }

  std::string_view line_;
  std::size_t pos_ = 0;
};

// Builds the tree with a stack: an object line pushes, a property line adds to the top, and an end
// line pops the top into its parent or, for the outermost object, into root_. Parse moves the
// result out, so a parser serves for one run.
class TLayoutParser {
 public:
  TLayoutParser(std::string_view text, std::string fileName, std::filesystem::path baseDir)
      : text_(text), fileName_(std::move(fileName)), baseDir_(std::move(baseDir)) {}

  ui::TLayoutObject Parse() {
    std::size_t start = 0;
    while (start < text_.size()) {
      std::size_t stop = text_.find('\n', start);
      if (stop == std::string_view::npos) stop = text_.size();
      std::string_view line = text_.substr(start, stop - start);
      // Without this, a carriage return from Windows line ends would count as unexpected text,
      // since the scanner skips only spaces and tabs.
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      ++lineNumber_;
      ParseLine(line);
      // For a last line without a newline this lands past the end and stops the loop. A final
      // newline does not produce an extra empty line.
      start = stop + 1;
    }
    // Checked before root_, which is also empty while an object is open and would give the
    // misleading message that there is no object. The error points at the line that opened the
    // innermost unclosed object, not at the end of the text.
    if (!open_.empty())
      throw ELayoutTextError(fileName_, open_.back().Line, "object '" + open_.back().Object.Name + "' has no matching 'end'");
    if (!root_) throw ELayoutTextError(fileName_, lineNumber_, "the text holds no object");
    return std::move(*root_);
  }

 private:
  struct TOpenObject {
    ui::TLayoutObject Object;
    int Line;
  };

  [[noreturn]] void Fail(const std::string& what) const { throw ELayoutTextError(fileName_, lineNumber_, what); }

  void ParseLine(std::string_view line) {
    TLineScanner scan(line);
    if (scan.AtEnd()) return;
    // Comes after the AtEnd test, so blank lines and comments may still follow the outermost
    // object.
    if (root_) Fail("text after the end of the outermost object");
    std::string_view word = scan.Word();
    if (word.empty()) Fail("expected 'object', 'end' or a property name");
    // The two keywords are not reserved: "object = 1" and "end.X = 2" are read as properties. Only
    // a bare "end", with at most a comment behind it, closes an object.
    if (word == "object" && scan.Peek() != '=' && scan.Peek() != '.') return BeginObject(scan);
    if (word == "end" && scan.AtEnd()) return EndObject();
    ParseProperty(scan, word);
  }

  void BeginObject(TLineScanner& scan) {
    // Tested before the push, so exactly kMaxLayoutDepth objects may be open at once and the next
    // one fails.
    if (open_.size() >= static_cast<std::size_t>(ui::kMaxLayoutDepth))
      Fail("objects nested deeper than " + std::to_string(ui::kMaxLayoutDepth) + " levels");
    ui::TLayoutObject object;
    object.Name = scan.Word();
    if (object.Name.empty()) Fail("expected an object name after 'object'");
    if (!scan.Consume(':')) Fail("expected ':' after the object name '" + object.Name + "'");
    object.ClassName = scan.Word();
    if (object.ClassName.empty()) Fail("expected a class name after ':'");
    if (!scan.AtEnd()) Fail("unexpected text after the class name");
    open_.push_back({std::move(object), lineNumber_});
  }

  void EndObject() {
    if (open_.empty()) Fail("'end' without an open object");
    // Moved out first because pop_back destroys the stack entry. Siblings therefore reach the
    // parent in the order of their lines in the text.
    ui::TLayoutObject object = std::move(open_.back().Object);
    open_.pop_back();
    if (open_.empty())
      root_ = std::move(object);
    else
      open_.back().Object.Children.push_back(std::move(object));
  }

  void ParseProperty(TLineScanner& scan, std::string_view firstPart) {
    // Later steps rely on this: the finished property is stored through open_.back(), which needs
    // an open object.
    if (open_.empty()) Fail("property '" + std::string(firstPart) + "' outside an object");
    std::string name(firstPart);
    // A dotted name stays one flat string; no nested object is made for "Font.Style". Spaces
    // around the dots are dropped.
    while (scan.Consume('.')) {
      std::string_view part = scan.Word();
      if (part.empty()) Fail("expected a name after '.' in property '" + name + "'");
      name += '.';
      name += part;
    }
    if (!scan.Consume('=')) Fail("expected '=' after property name '" + name + "'");
    ui::TLayoutProperty property{name, ParseValue(scan)};
    if (!scan.AtEnd()) Fail("unexpected text after the value of '" + name + "'");
    open_.back().Object.Properties.push_back(std::move(property));
  }

  // The first character decides for strings and sets; otherwise a number is tried, then a word.
  // Words are case-sensitive, so True is a Boolean but true is an identifier. The word graphic
  // with nothing after it is an identifier too.
  ui::TLayoutValue ParseValue(TLineScanner& scan) {
    ui::TLayoutValue value;
    char first = scan.Peek();
    if (first == '\'') {
      value.Type = ui::TLayoutValue::Kind::String;
      value.Text = ParseString(scan);
    } else if (first == '[') {
      value.Type = ui::TLayoutValue::Kind::Set;
      value.Items = ParseSet(scan);
    } else if (std::string_view number = scan.Number(); !number.empty()) {
      value.Type = ui::TLayoutValue::Kind::Integer;
      value.Integer = ParseInteger(number);
    } else if (std::string_view word = scan.Word(); !word.empty()) {
      if (word == "True" || word == "False") {
        value.Type = ui::TLayoutValue::Kind::Boolean;
        value.Boolean = word == "True";
      } else if (word == "graphic" && !scan.AtEnd()) {
        value.Type = ui::TLayoutValue::Kind::Binary;
        value.OwnedBytes = ParseGraphic(scan);
        value.Bytes = value.OwnedBytes;
      } else {
        value.Type = ui::TLayoutValue::Kind::Identifier;
        value.Text = word;
      }
    } else {
      Fail(scan.AtEnd() ? std::string("missing value after '='") : "cannot read a value starting at '" + std::string(1, first) + "'");
    }
    return value;
  }

  std::string ParseString(TLineScanner& scan) {
    std::optional<std::string> text = scan.QuotedString();
    if (!text) Fail("unterminated string");
    return std::move(*text);
  }

  int64_t ParseInteger(std::string_view digits) {
    int64_t number = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // Number has already ensured the shape, so what fails here is size: 9223372036854775807 is
    // accepted, one more is not.
    if (error != std::errc() || end != digits.data() + digits.size()) Fail("integer " + std::string(digits) + " out of range");
    return number;
  }

  std::vector<std::string> ParseSet(TLineScanner& scan) {
    scan.Consume('[');
    std::vector<std::string> items;
    if (scan.Consume(']')) return items;
    // Each comma must be followed by another word, so [a,] fails while [] was accepted above.
    // Repeated items are kept as written.
    do {
      std::string_view item = scan.Word();
      if (item.empty()) Fail("expected an identifier in the set");
      items.emplace_back(item);
    } while (scan.Consume(','));
    if (!scan.Consume(']')) Fail("expected ',' or ']' in the set");
    return items;
  }

  std::vector<uint8_t> ParseGraphic(TLineScanner& scan) {
    std::string_view tag = scan.Word();
    if (tag.empty()) Fail("expected a graphic kind after 'graphic'");
    // MakeGraphicBlock has the same two limits, but checking them here gives the error a file name
    // and line number.
    if (tag.size() > std::numeric_limits<uint8_t>::max())
      Fail("graphic kind is " + std::to_string(tag.size()) + " characters long; at most 255 can be stored");
    if (scan.Word() != "file") Fail("expected 'file' after the graphic kind");
    if (scan.Peek() != '\'') Fail("expected a quoted file path after 'file'");
    std::string relative = ParseString(scan);
    // An absolute path in the text replaces baseDir_ altogether, as the path operator defines.
    std::filesystem::path path = baseDir_ / relative;
    std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(path);
    if (!bytes) Fail("cannot read graphic file '" + path.string() + "'");
    if (bytes->size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max()))
      Fail("graphic file '" + path.string() + "' is too large to store");
    return MakeGraphicBlock(tag, *bytes);
  }

  std::string_view text_;
  std::string fileName_;
  std::filesystem::path baseDir_;
  int lineNumber_ = 0;
  std::vector<TOpenObject> open_;  // the objects not yet closed, outermost first
  std::optional<ui::TLayoutObject> root_;
};

}  // namespace

ELayoutTextError::ELayoutTextError(const std::string& fileName, int line, const std::string& what)
    : ui::EReadError(fileName + ":" + std::to_string(line) + ": " + what), line_(line) {}

ui::TLayoutObject ParseLayoutText(std::string_view text, const std::string& fileName,
                                  const std::filesystem::path& baseDir) {
  // The parser only views the text, which must stay alive until Parse returns.
  return TLayoutParser(text, fileName, baseDir).Parse();
}

ui::TLayoutObject ParseLayoutFile(const std::filesystem::path& file, const std::filesystem::path& baseDir) {
  std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(file);
  if (!bytes) throw ui::EReadError(file.string() + ": cannot read the layout file");
  std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  return ParseLayoutText(text, file.string(), baseDir);
}

std::vector<uint8_t> MakeGraphicBlock(std::string_view tag, std::span<const uint8_t> data) {
  if (tag.size() > std::numeric_limits<uint8_t>::max()) throw std::length_error("graphic kind longer than 255 bytes");
  // Readers take the count as signed, so the limit keeps its top bit clear.
  if (data.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max()))
    throw std::length_error("graphic data larger than 2 GB");
  std::vector<uint8_t> block;
  block.reserve(1 + tag.size() + 4 + data.size());
  block.push_back(static_cast<uint8_t>(tag.size()));
  block.insert(block.end(), tag.begin(), tag.end());
  const auto count = static_cast<uint32_t>(data.size());
  // Lowest byte first, whatever the host's byte order. With the tag TJPEGImage and 300 data bytes
  // the block is 10, the tag, 2C 01 00 00 in hex, then the data: 1 + 10 + 4 + 300 = 315 bytes.
  for (int shift = 0; shift < 32; shift += 8) block.push_back(static_cast<uint8_t>(count >> shift));
  block.insert(block.end(), data.begin(), data.end());
  return block;
}

}  // namespace layout
