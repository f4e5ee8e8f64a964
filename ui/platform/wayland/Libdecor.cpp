#include "ui/platform/wayland/Libdecor.h"

#include <dlfcn.h>

#include <cstdio>
#include <optional>

namespace ui::platform::wayland {

namespace {

// The soname the headers we build with describe.
constexpr const char* kLibrary = "libdecor-0.so.0";

std::optional<LibdecorFunctions> Load() {
  void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    std::fprintf(stderr, "no title bar: %s\n", dlerror());
    return std::nullopt;
  }
  // Kept loaded for the rest of the process: its frames and plugin live as long as our windows.
  LibdecorFunctions functions;
  bool complete = true;
#define WHEELVIEW_LIBDECOR_RESOLVE(name)                                                  \
  functions.name = reinterpret_cast<decltype(functions.name)>(dlsym(library, #name)); \
  complete = complete && functions.name != nullptr;
  WHEELVIEW_LIBDECOR_FUNCTIONS(WHEELVIEW_LIBDECOR_RESOLVE)
#undef WHEELVIEW_LIBDECOR_RESOLVE
  if (!complete) {
    std::fprintf(stderr, "no title bar: %s lacks a function we call\n", kLibrary);
    return std::nullopt;
  }
  return functions;
}

}  // namespace

const LibdecorFunctions* LoadLibdecor() {
  static const std::optional<LibdecorFunctions> loaded = Load();
  return loaded ? &*loaded : nullptr;
}

}  // namespace ui::platform::wayland
