/*
 * Sends one toplevel's requests through the Toplevel interface and reports configures and closing
 * to ToplevelEvents. The listeners hold this object's address, so it is not copyable.
 */
#pragma once
// An xdg-shell toplevel whose title bar the compositor draws (zxdg_decoration_manager_v1).
#include <wayland-client.h>

#include "ui/platform/wayland/CompositorConnection.h"
#include "ui/platform/wayland/Toplevel.h"

namespace ui::platform::wayland {

class XdgToplevel final : public Toplevel {
 public:
  XdgToplevel(CompositorConnection& connection, wl_surface* surface, ToplevelEvents& events);
  ~XdgToplevel() override;
  XdgToplevel(const XdgToplevel&) = delete;
  XdgToplevel& operator=(const XdgToplevel&) = delete;

  void SetTitle(const std::string& utf8) override { xdg_toplevel_set_title(toplevel_, utf8.c_str()); }
  void SetMaximized() override { xdg_toplevel_set_maximized(toplevel_); }
  void SetFixedSize(int logicalWidth, int logicalHeight) override {
    // Equal limits leave one size: 400 by 300 sent as both allows no other.
    xdg_toplevel_set_min_size(toplevel_, logicalWidth, logicalHeight);
    xdg_toplevel_set_max_size(toplevel_, logicalWidth, logicalHeight);
  }
  xdg_toplevel* Handle() override { return toplevel_; }
  void SetParent(xdg_toplevel* parent) override { xdg_toplevel_set_parent(toplevel_, parent); }
  // While no buffer is attached, this commit asks the compositor for the first configure.
  void Map() override { wl_surface_commit(surface_); }
  void SetContentSize(int logicalWidth, int logicalHeight) override;

  // For the listeners.
  void OnToplevelConfigure(int width, int height) {
    // Kept until OnSurfaceConfigure; zero leaves that dimension to the client.
    pendingWidth_ = width;
    pendingHeight_ = height;
  }
  void OnSurfaceConfigure(uint32_t serial);
  void OnClose() { events_.OnClose(); }

 private:
  wl_surface* surface_;
  // Borrowed like surface_: the destructor destroys neither.
  ToplevelEvents& events_;
  xdg_surface* xdgSurface_;
  // Initialised from xdgSurface_, so it must stay declared after it.
  xdg_toplevel* toplevel_;
  zxdg_toplevel_decoration_v1* decoration_ = nullptr;
  int pendingWidth_ = 0;
  int pendingHeight_ = 0;
};

}  // namespace ui::platform::wayland
