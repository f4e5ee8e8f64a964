#pragma once
// The message box's font at one pixel size: fontconfig's best sans-serif face, measured and
// drawn with FreeType's anti-aliased glyphs.
#include <memory>
#include <string>

#include "ui/platform/messagebox/BoxPixels.h"
#include "ui/platform/messagebox/FontLibrary.h"

namespace ui::platform::messagebox {

class BoxFont {
 public:
  // Null when no face can be found or opened, with the reason in *error.
  static std::unique_ptr<BoxFont> Open(const FontLibrary& library, int pixelSize, std::string* error);
  ~BoxFont();
  BoxFont(const BoxFont&) = delete;
  BoxFont& operator=(const BoxFont&) = delete;

  int Ascent() const;
  int LineHeight() const;
  int TextWidth(const std::string& utf8) const;
  // Draws a line of text with its top at `top`.
  void Draw(BoxPixels& target, const std::string& utf8, int x, int top, uint32_t rgb) const;

 private:
  BoxFont(const FontLibrary& library, FT_Face face) : library_(library), face_(face) {}
  // Loads and renders one character; its advance in pixels, or 0 when the face lacks it.
  int Render(char32_t character, bool draw) const;

  const FontLibrary& library_;
  FT_Face face_;
};

// The characters of a UTF-8 text; a malformed byte stands for U+FFFD.
std::u32string DecodeUtf8(const std::string& utf8);

}  // namespace ui::platform::messagebox
