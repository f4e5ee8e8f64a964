/*
 * Opens a shared library and looks up its symbols, recording the first failure as text.
 */
#include "ui/platform/posix/RuntimeLibrary.h"

#include <dlfcn.h>

namespace ui::platform::posix {

RuntimeLibrary::RuntimeLibrary(const char* soname) : soname_(soname) {
  // RTLD_NOW makes unresolved functions fail here, not at a later call; RTLD_LOCAL keeps the
  // symbols out of other libraries' lookups.
  handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    const char* reason = dlerror();
    reason_ = reason != nullptr ? reason : "cannot load " + soname_;
  }
}

void* RuntimeLibrary::Symbol(const char* symbol) {
  if (handle_ == nullptr) return nullptr;
  void* address = dlsym(handle_, symbol);
  if (address == nullptr && reason_.empty()) reason_ = soname_ + " has no " + symbol;
  return address;
}

}  // namespace ui::platform::posix
