/*
 * Binds libXft.so.2 at run time: the first LoadXft call constructs one static Loaded, which opens
 * the library and fills the function table, and later calls reuse that outcome.
 */
#include "ui/platform/x11/XftLibrary.h"

#include <dlfcn.h>

namespace ui::platform::x11 {

namespace {

template <typename Function>
bool Find(void* library, const char* name, Function& function, std::string& error) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  if (function == nullptr) error = std::string("libXft.so.2 has no ") + name;
  return function != nullptr;
}

struct Loaded {
  XftLibrary functions{};
  bool usable = false;
  std::string error;

  Loaded() {
    void* library = dlopen("libXft.so.2", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
      // dlerror can return null, which a std::string must not be built from.
      const char* reason = dlerror();
      error = reason != nullptr ? reason : "cannot load libXft.so.2";
      return;
    }
    XftLibrary& f = functions;
    // The chain stops at the first missing symbol, so error names that one and the pointers after
    // it stay null from the braces on functions.
    usable = Find(library, "XftFontOpenName", f.FontOpenName, error) && Find(library, "XftFontClose", f.FontClose, error) &&
             Find(library, "XftTextExtentsUtf8", f.TextExtentsUtf8, error) &&
             Find(library, "XftDrawCreate", f.DrawCreate, error) && Find(library, "XftDrawDestroy", f.DrawDestroy, error) &&
             Find(library, "XftDrawRect", f.DrawRect, error) && Find(library, "XftDrawStringUtf8", f.DrawStringUtf8, error) &&
             Find(library, "XftColorAllocValue", f.ColorAllocValue, error) &&
             Find(library, "XftColorFree", f.ColorFree, error);
    // Never closed: fontconfig and freetype keep state that must outlive every box.
  }
};

}  // namespace

const XftLibrary* LoadXft(std::string* error) {
  // Concurrent first callers wait for one initialization; a failed load is kept too, not retried.
  static const Loaded loaded;
  if (!loaded.usable && error != nullptr) *error = loaded.error;
  return loaded.usable ? &loaded.functions : nullptr;
}

}  // namespace ui::platform::x11
