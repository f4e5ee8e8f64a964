// The backend for this session: a native Wayland window where a compositor answers on
// WAYLAND_DISPLAY, X11 otherwise (also when the compositor cannot be reached: XWayland or a plain
// X server may still be there).
#include <cerrno>

#include "ui/platform/Platform.h"
#include "ui/platform/wayland/WaylandWindowSystem.h"
#include "ui/platform/x11/X11WindowSystem.h"

namespace ui::platform {

std::unique_ptr<WindowSystem> OpenNativeWindowSystem() {
  if (auto wayland = wayland::WaylandWindowSystem::TryOpen()) return wayland;
  return std::make_unique<x11::X11WindowSystem>();
}

std::string ExecutableName() { return program_invocation_short_name; }  // glibc: argv[0] without its folder

}  // namespace ui::platform
