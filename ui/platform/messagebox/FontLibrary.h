#pragma once
// fontconfig and FreeType draw the message box's text. They serve nothing else, so they are loaded
// when the first box opens rather than at every start, which they would slow.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

namespace ui::platform::messagebox {

struct FontLibrary {
  decltype(&::FcInitLoadConfigAndFonts) InitLoadConfigAndFonts;
  decltype(&::FcNameParse) NameParse;
  decltype(&::FcConfigSubstitute) ConfigSubstitute;
  decltype(&::FcDefaultSubstitute) DefaultSubstitute;
  decltype(&::FcFontMatch) FontMatch;
  decltype(&::FcPatternGetString) PatternGetString;
  decltype(&::FcPatternGetInteger) PatternGetInteger;
  decltype(&::FcPatternDestroy) PatternDestroy;
  decltype(&::FT_Init_FreeType) InitFreeType;
  decltype(&::FT_New_Face) NewFace;
  decltype(&::FT_Set_Pixel_Sizes) SetPixelSizes;
  decltype(&::FT_Load_Char) LoadChar;
  decltype(&::FT_Done_Face) DoneFace;
  FcConfig* config = nullptr;   // fontconfig's configuration, loaded once
  FT_Library freetype = nullptr;
};

// The libraries, loaded by the first call and kept for the life of the process; null when they
// cannot be loaded, with the reason in *error.
const FontLibrary* LoadFontLibrary(std::string* error);

}  // namespace ui::platform::messagebox
