#include "ui/platform/messagebox/FontLibrary.h"

#include <dlfcn.h>

namespace ui::platform::messagebox {

namespace {

template <typename Function>
bool Find(void* library, const char* file, const char* name, Function& function, std::string& error) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  if (function == nullptr) error = std::string(file) + " has no " + name;
  return function != nullptr;
}

void* Open(const char* file, std::string& error) {
  void* library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* reason = dlerror();
    error = reason != nullptr ? reason : std::string("cannot load ") + file;
  }
  return library;
}

struct Loaded {
  FontLibrary functions{};
  bool usable = false;
  std::string error;

  Loaded() {
    // Never closed: fontconfig and FreeType keep state that must outlive every box.
    constexpr const char* kFontconfig = "libfontconfig.so.1";
    constexpr const char* kFreetype = "libfreetype.so.6";
    void* fc = Open(kFontconfig, error);
    void* ft = fc != nullptr ? Open(kFreetype, error) : nullptr;
    if (ft == nullptr) return;
    FontLibrary& f = functions;
    usable = Find(fc, kFontconfig, "FcInitLoadConfigAndFonts", f.InitLoadConfigAndFonts, error) &&
             Find(fc, kFontconfig, "FcNameParse", f.NameParse, error) &&
             Find(fc, kFontconfig, "FcConfigSubstitute", f.ConfigSubstitute, error) &&
             Find(fc, kFontconfig, "FcDefaultSubstitute", f.DefaultSubstitute, error) &&
             Find(fc, kFontconfig, "FcFontMatch", f.FontMatch, error) &&
             Find(fc, kFontconfig, "FcPatternGetString", f.PatternGetString, error) &&
             Find(fc, kFontconfig, "FcPatternGetInteger", f.PatternGetInteger, error) &&
             Find(fc, kFontconfig, "FcPatternDestroy", f.PatternDestroy, error) &&
             Find(ft, kFreetype, "FT_Init_FreeType", f.InitFreeType, error) &&
             Find(ft, kFreetype, "FT_New_Face", f.NewFace, error) &&
             Find(ft, kFreetype, "FT_Set_Pixel_Sizes", f.SetPixelSizes, error) &&
             Find(ft, kFreetype, "FT_Load_Char", f.LoadChar, error) &&
             Find(ft, kFreetype, "FT_Done_Face", f.DoneFace, error);
    if (!usable) return;
    f.config = f.InitLoadConfigAndFonts();
    if (f.config == nullptr || f.InitFreeType(&f.freetype) != 0) {
      error = "fontconfig or FreeType cannot start";
      usable = false;
    }
  }
};

}  // namespace

const FontLibrary* LoadFontLibrary(std::string* error) {
  static const Loaded loaded;
  if (!loaded.usable && error != nullptr) *error = loaded.error;
  return loaded.usable ? &loaded.functions : nullptr;
}

}  // namespace ui::platform::messagebox
