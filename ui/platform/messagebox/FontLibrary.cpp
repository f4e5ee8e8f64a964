/*
 * Fills a table of fontconfig and FreeType functions at run time and starts both libraries, once
 * per process. The function lists in the header drive both the table's fields and the lookups
 * here, so a function added there is also resolved.
 */
#include "ui/platform/messagebox/FontLibrary.h"

#include "ui/platform/posix/RuntimeLibrary.h"

namespace ui::platform::messagebox {

namespace {

struct Loaded {
  FontLibrary functions;
  std::string error;  // empty when usable

  Loaded() {
    // These two objects may go out of scope: destroying them does not close the libraries, so the
    // pointers stay valid.
    posix::RuntimeLibrary fontconfig("libfontconfig.so.1");
    posix::RuntimeLibrary freetype("libfreetype.so.6");
    FontLibrary& f = functions;
#define WHEELVIEW_FONTCONFIG_RESOLVE(name) fontconfig.Resolve(#name, f.name);
#define WHEELVIEW_FREETYPE_RESOLVE(name) freetype.Resolve(#name, f.name);
    WHEELVIEW_FONTCONFIG_FUNCTIONS(WHEELVIEW_FONTCONFIG_RESOLVE)
    WHEELVIEW_FREETYPE_FUNCTIONS(WHEELVIEW_FREETYPE_RESOLVE)
#undef WHEELVIEW_FONTCONFIG_RESOLVE
#undef WHEELVIEW_FREETYPE_RESOLVE
    if (!fontconfig.Complete() || !freetype.Complete()) {
      error = !fontconfig.Complete() ? fontconfig.Reason() : freetype.Reason();
      return;
    }
    f.config = f.FcInitLoadConfigAndFonts();
    if (f.config == nullptr || f.FT_Init_FreeType(&f.freetype) != 0) error = "fontconfig or FreeType cannot start";
  }
};

}  // namespace

const FontLibrary* LoadFontLibrary(std::string* error) {
  // Built by the first call; a failure is kept as well, so later calls report the same reason
  // without trying again.
  static const Loaded loaded;
  if (!loaded.error.empty() && error != nullptr) *error = loaded.error;
  return loaded.error.empty() ? &loaded.functions : nullptr;
}

}  // namespace ui::platform::messagebox
