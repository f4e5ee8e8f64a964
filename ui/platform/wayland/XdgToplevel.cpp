/*
 * Binds one wl_surface to its xdg_surface, toplevel and, where the compositor offers it, a
 * decoration, and turns libwayland's C callbacks into calls on the object passed as their data. A
 * toplevel configure only stores its size; the xdg_surface configure that ends the sequence is
 * acknowledged and hands the stored size to ToplevelEvents.
 */
#include "ui/platform/wayland/XdgToplevel.h"

namespace ui::platform::wayland {

namespace {

XdgToplevel& XdgToplevelOf(void* data) { return *static_cast<XdgToplevel*>(data); }

void OnSurfaceConfigure(void* data, xdg_surface*, uint32_t serial) { XdgToplevelOf(data).OnSurfaceConfigure(serial); }
const xdg_surface_listener kXdgSurfaceListener = {OnSurfaceConfigure};

void OnToplevelConfigure(void* data, xdg_toplevel*, int32_t width, int32_t height, wl_array*) {
  XdgToplevelOf(data).OnToplevelConfigure(width, height);
}
void OnToplevelClose(void* data, xdg_toplevel*) { XdgToplevelOf(data).OnClose(); }
// These two events change nothing here, but libwayland aborts when an event arrives whose listener
// entry is null.
void OnConfigureBounds(void*, xdg_toplevel*, int32_t, int32_t) {}
void OnWmCapabilities(void*, xdg_toplevel*, wl_array*) {}
const xdg_toplevel_listener kToplevelListener = {OnToplevelConfigure, OnToplevelClose, OnConfigureBounds,
                                                 OnWmCapabilities};

}  // namespace

XdgToplevel::XdgToplevel(CompositorConnection& connection, wl_surface* surface, ToplevelEvents& events)
    : surface_(surface),
      events_(events),
      xdgSurface_(xdg_wm_base_get_xdg_surface(connection.wmBase, surface)),
      toplevel_(xdg_surface_get_toplevel(xdgSurface_)) {
  xdg_surface_add_listener(xdgSurface_, &kXdgSurfaceListener, this);
  xdg_toplevel_add_listener(toplevel_, &kToplevelListener, this);
  if (!connection.appId.empty()) xdg_toplevel_set_app_id(toplevel_, connection.appId.c_str());
  if (connection.decorations != nullptr) {
    decoration_ = zxdg_decoration_manager_v1_get_toplevel_decoration(connection.decorations, toplevel_);
    zxdg_toplevel_decoration_v1_set_mode(decoration_, ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
  }
}

XdgToplevel::~XdgToplevel() {
  // xdg-shell wants the objects destroyed from the inside out: decoration, then toplevel, then
  // xdg_surface.
  if (decoration_ != nullptr) zxdg_toplevel_decoration_v1_destroy(decoration_);
  xdg_toplevel_destroy(toplevel_);
  xdg_surface_destroy(xdgSurface_);
}

void XdgToplevel::SetContentSize(int logicalWidth, int logicalHeight) {
  xdg_surface_set_window_geometry(xdgSurface_, 0, 0, logicalWidth, logicalHeight);
}

void XdgToplevel::OnSurfaceConfigure(uint32_t serial) {
  // Acknowledged before OnConfigure, since the handler may commit at once and a configure takes
  // effect with a commit that follows its acknowledgement.
  xdg_surface_ack_configure(xdgSurface_, serial);
  events_.OnConfigure(pendingWidth_, pendingHeight_);
}

}  // namespace ui::platform::wayland
