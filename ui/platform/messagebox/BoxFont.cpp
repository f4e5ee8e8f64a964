/*
 * Turns UTF-8 text into glyph coverage that is blended into a BoxPixels. Open() has fontconfig
 * choose a font file and FreeType open it at the wanted size. Measuring and drawing then both
 * decode the text and go through Render(), which loads one character at a time into the face's
 * single glyph slot, so a line is drawn with the same whole-pixel advances that TextWidth() added
 * up.
 */
#include "ui/platform/messagebox/BoxFont.h"

namespace ui::platform::messagebox {

std::u32string DecodeUtf8(const std::string& utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    // The top bits of the first byte give the sequence's length; 0 marks a byte that cannot start
    // one, such as a lone continuation byte (0x80 to 0xBF).
    const int length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 0;
    char32_t character = length == 1 ? byte : length == 2 ? byte & 0x1F : length == 3 ? byte & 0x0F : byte & 0x07;
    bool valid = length != 0 && i + length <= utf8.size();
    for (int k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      valid = (next >> 6) == 0x2;
      // Each continuation byte adds six bits: 0xC3 0xA9 starts as 0x03 and becomes 0x03 << 6 |
      // 0x29 = 0xE9.
      character = character << 6 | (next & 0x3F);
    }
    out.push_back(valid ? character : U'\uFFFD');
    // A bad sequence skips one byte only, so a good character right after it survives: 0xC3
    // followed by 'A' gives U+FFFD, then 'A'.
    i += valid ? static_cast<std::size_t>(length) : 1;
  }
  return out;
}

std::unique_ptr<BoxFont> BoxFont::Open(const FontLibrary& library, int pixelSize, std::string* error) {
  const std::string name = "sans-serif:pixelsize=" + std::to_string(pixelSize);
  FcPattern* pattern = library.FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()));
  if (pattern == nullptr) {
    *error = "fontconfig cannot read " + name;
    return nullptr;
  }
  // FcFontMatch expects both substitutions to have been made: first the configuration's rules,
  // then defaults for what is still unset.
  library.FcConfigSubstitute(library.config, pattern, FcMatchPattern);
  library.FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = library.FcFontMatch(library.config, pattern, &result);
  library.FcPatternDestroy(pattern);
  FcChar8* file = nullptr;
  int index = 0;
  if (match == nullptr || library.FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch) {
    if (match != nullptr) library.FcPatternDestroy(match);
    *error = "fontconfig finds no font for " + name;
    return nullptr;
  }
  library.FcPatternGetInteger(match, FC_INDEX, 0, &index);
  FT_Face face = nullptr;
  const bool opened = library.FT_New_Face(library.freetype, reinterpret_cast<const char*>(file), index, &face) == 0;
  // The file name belongs to the match, so it is copied for the error text before the match is
  // destroyed.
  const std::string path = reinterpret_cast<const char*>(file);
  library.FcPatternDestroy(match);
  if (!opened || library.FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
    if (face != nullptr) library.FT_Done_Face(face);
    *error = "FreeType cannot open " + path;
    return nullptr;
  }
  return std::unique_ptr<BoxFont>(new BoxFont(library, face));
}

BoxFont::~BoxFont() { library_.FT_Done_Face(face_); }

// FreeType gives these metrics in 1/64 pixel, hence the shift by 6.
int BoxFont::Ascent() const { return static_cast<int>(face_->size->metrics.ascender >> 6); }

int BoxFont::LineHeight() const { return static_cast<int>(face_->size->metrics.height >> 6); }

int BoxFont::Render(char32_t character, bool draw) const {
  if (library_.FT_Load_Char(face_, character, draw ? FT_LOAD_RENDER : FT_LOAD_DEFAULT) != 0) return 0;
  return static_cast<int>(face_->glyph->advance.x >> 6);
}

int BoxFont::TextWidth(const std::string& utf8) const {
  int width = 0;
  for (char32_t character : DecodeUtf8(utf8)) width += Render(character, false);
  return width;
}

void BoxFont::Draw(BoxPixels& target, const std::string& utf8, int x, int top, uint32_t rgb) const {
  const int baseline = top + Ascent();
  for (char32_t character : DecodeUtf8(utf8)) {
    const int advance = Render(character, true);
    const FT_GlyphSlot glyph = face_->glyph;
    const FT_Bitmap& bitmap = glyph->bitmap;
    if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
      for (unsigned row = 0; row < bitmap.rows; ++row) {
        // The pitch is the signed distance in bytes between rows and can differ from the width, so
        // the offset is computed signed.
        const unsigned char* coverage = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        for (unsigned column = 0; column < bitmap.width; ++column) {
          // bitmap_top counts upwards from the baseline: with the baseline at 20 and a bitmap_top
          // of 9, the first row lands on y = 11.
          target.Blend(x + glyph->bitmap_left + static_cast<int>(column), baseline - glyph->bitmap_top + static_cast<int>(row),
                       coverage[column], rgb);
        }
      }
    }
    x += advance;
  }
}

}  // namespace ui::platform::messagebox
