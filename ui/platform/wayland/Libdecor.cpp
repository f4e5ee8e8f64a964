/*
 * Resolves libdecor's functions at run time into one table of pointers, which is handed out whole
 * or not at all.
 */
#include "ui/platform/wayland/Libdecor.h"

#include <cstdio>
#include <optional>

#include "ui/platform/posix/RuntimeLibrary.h"

namespace ui::platform::wayland {

namespace {

std::optional<LibdecorFunctions> Load() {
  // The soname the headers we build with describe.
  posix::RuntimeLibrary library("libdecor-0.so.0");
  LibdecorFunctions functions;
#define WHEELVIEW_LIBDECOR_RESOLVE(name) library.Resolve(#name, functions.name);
  WHEELVIEW_LIBDECOR_FUNCTIONS(WHEELVIEW_LIBDECOR_RESOLVE)
#undef WHEELVIEW_LIBDECOR_RESOLVE
  if (!library.Complete()) {
    std::fprintf(stderr, "no title bar: %s\n", library.Reason().c_str());
    return std::nullopt;
  }
  return functions;
}

}  // namespace

const LibdecorFunctions* LoadLibdecor() {
  // The static runs Load on the first call only and remembers failure as well, so later calls
  // neither retry nor print the reason again.
  static const std::optional<LibdecorFunctions> loaded = Load();
  return loaded ? &*loaded : nullptr;
}

}  // namespace ui::platform::wayland
