// The backend for this session: a native Wayland window where a compositor answers on
// WAYLAND_DISPLAY, X11 otherwise (also when the compositor cannot be reached: XWayland or a plain
// X server may still be there).
#include <cerrno>
#include <string>

#include "ui/classes/Exception.h"

#include "ui/platform/Platform.h"
#include "ui/platform/wayland/WaylandWindowSystem.h"
#include "ui/platform/x11/X11WindowSystem.h"

namespace ui::platform {

std::unique_ptr<WindowSystem> OpenNativeWindowSystem() {
  std::string noWayland;
  if (auto wayland = wayland::WaylandWindowSystem::TryOpen(noWayland)) return wayland;
  try {
    return std::make_unique<x11::X11WindowSystem>();
  } catch (const ENoDisplay& noX11) {
    throw ENoDisplay(noWayland + "; " + noX11.what());  // both ways were tried: say why each failed
  }
}

std::string ExecutableName() { return program_invocation_short_name; }  // glibc: argv[0] without its folder

}  // namespace ui::platform
