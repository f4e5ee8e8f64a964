#pragma once
// fontconfig and FreeType draw the message box's text. They serve nothing else, so they are loaded
// when the first box opens rather than at every start, which they would slow.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

namespace ui::platform::messagebox {

// The functions of each library we call, under their own names.
#define WHEELVIEW_FONTCONFIG_FUNCTIONS(X)                                                      \
  X(FcInitLoadConfigAndFonts) X(FcNameParse) X(FcConfigSubstitute) X(FcDefaultSubstitute) \
  X(FcFontMatch) X(FcPatternGetString) X(FcPatternGetInteger) X(FcPatternDestroy)
#define WHEELVIEW_FREETYPE_FUNCTIONS(X) \
  X(FT_Init_FreeType) X(FT_New_Face) X(FT_Set_Pixel_Sizes) X(FT_Load_Char) X(FT_Done_Face)

struct FontLibrary {
#define WHEELVIEW_FONT_POINTER(name) decltype(&::name) name = nullptr;
  WHEELVIEW_FONTCONFIG_FUNCTIONS(WHEELVIEW_FONT_POINTER)
  WHEELVIEW_FREETYPE_FUNCTIONS(WHEELVIEW_FONT_POINTER)
#undef WHEELVIEW_FONT_POINTER
  FcConfig* config = nullptr;   // fontconfig's configuration, loaded once
  FT_Library freetype = nullptr;
};

// The libraries, loaded by the first call and kept for the life of the process; null when they
// cannot be loaded, with the reason in *error.
const FontLibrary* LoadFontLibrary(std::string* error);

}  // namespace ui::platform::messagebox
