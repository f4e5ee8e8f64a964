// Connecting to the compositor and letting go of it; the connection's other parts: its globals
// (ConnectionGlobals.cpp), outputs (ConnectionOutputs.cpp), seat (ConnectionSeat.cpp) and
// libdecor (ConnectionLibdecor.cpp).
#include "ui/platform/wayland/Connection.h"

#include <cstdlib>

#include "ui/platform/wayland/ConnectionListeners.h"
#include "ui/platform/wayland/Keyboard.h"
#include "ui/platform/wayland/Libdecor.h"
#include "ui/platform/wayland/Pointer.h"

namespace ui::platform::wayland {

std::shared_ptr<Connection> Connection::Open(std::string& whyNot) {
  // libwayland would try "wayland-0" without the variable; a session that does not name a
  // compositor is an X11 one.
  const char* name = std::getenv("WAYLAND_DISPLAY");
  if (name == nullptr || *name == '\0') {
    whyNot = "WAYLAND_DISPLAY is not set";
    return nullptr;
  }
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    whyNot = std::string("cannot connect to the Wayland compositor \"") + name + "\"";
    return nullptr;
  }
  std::shared_ptr<Connection> connection(new Connection);
  connection->display = display;
  connection->registry = wl_display_get_registry(display);
  ListenToRegistry(*connection);
  // The first round trip brings the globals; the second the outputs' scales and logical sizes
  // and the seat's capabilities, so that the first window is sized for its DPI.
  if (wl_display_roundtrip(display) < 0 || wl_display_roundtrip(display) < 0) {
    whyNot = std::string("the Wayland compositor \"") + name + "\" broke off the connection";
    return nullptr;
  }
  if (connection->compositor == nullptr || connection->shm == nullptr || connection->wmBase == nullptr) {
    whyNot = std::string("the Wayland compositor \"") + name + "\" offers no wl_shm or xdg-shell";
    return nullptr;
  }
  return connection;
}

Connection::~Connection() {
  pointer.reset();
  keyboard.reset();
  if (libdecor_ != nullptr) LoadLibdecor()->libdecor_unref(libdecor_);
  for (Output& output : outputs) {
    if (output.xdgOutput != nullptr) zxdg_output_v1_destroy(output.xdgOutput);
    wl_output_destroy(output.output);
  }
  if (xdgOutputs != nullptr) zxdg_output_manager_v1_destroy(xdgOutputs);
  if (icons != nullptr) xdg_toplevel_icon_manager_v1_destroy(icons);
  if (fractionalScale != nullptr) wp_fractional_scale_manager_v1_destroy(fractionalScale);
  if (viewporter != nullptr) wp_viewporter_destroy(viewporter);
  if (decorations != nullptr) zxdg_decoration_manager_v1_destroy(decorations);
  if (seat != nullptr) wl_seat_destroy(seat);
  if (wmBase != nullptr) xdg_wm_base_destroy(wmBase);
  if (shm != nullptr) wl_shm_destroy(shm);
  if (compositor != nullptr) wl_compositor_destroy(compositor);
  if (registry != nullptr) wl_registry_destroy(registry);
  if (!lost_) wl_display_flush(display);
  wl_display_disconnect(display);
}

// Either device may be missing, as they exist only while the seat has the capability.
void Connection::Unregister(wl_surface* surface) {
  windows.Remove(surface);
  if (pointer) pointer->Forget(surface);
  if (keyboard) keyboard->Forget(surface);
}

}  // namespace ui::platform::wayland
