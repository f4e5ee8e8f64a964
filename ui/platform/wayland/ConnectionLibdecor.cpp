// libdecor's context on the connection, started by the first window that needs its title bar.
#include <cstdio>

#include "ui/platform/wayland/Connection.h"
#include "ui/platform/wayland/Libdecor.h"

namespace ui::platform::wayland {

namespace {

void OnLibdecorError(libdecor*, libdecor_error, const char* message) {
  // The title bar cannot work: the window would be one nobody can move or close.
  std::fprintf(stderr, "libdecor: %s\n", message);
}
libdecor_interface MakeLibdecorInterface() {
  libdecor_interface callbacks = {};  // the reserved ones stay null
  callbacks.error = OnLibdecorError;
  return callbacks;
}
libdecor_interface kLibdecorInterface = MakeLibdecorInterface();

}  // namespace

libdecor* Connection::Libdecor() {
  if (libdecor_ != nullptr) return libdecor_;
  if (const LibdecorFunctions* api = LoadLibdecor()) libdecor_ = api->libdecor_new(display, &kLibdecorInterface);
  return libdecor_;
}

}  // namespace ui::platform::wayland
