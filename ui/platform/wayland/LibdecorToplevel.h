#pragma once
// A toplevel with libdecor's title bar, for compositors that draw none (GNOME, weston): the
// window can always be moved, resized and closed. Made only once CompositorConnection::Libdecor() started.
#include <wayland-client.h>

#include "ui/platform/wayland/CompositorConnection.h"
#include "ui/platform/wayland/Libdecor.h"
#include "xdg-shell.h"
#include "ui/platform/wayland/Toplevel.h"

namespace ui::platform::wayland {

class LibdecorToplevel final : public Toplevel {
 public:
  LibdecorToplevel(CompositorConnection& connection, wl_surface* surface, ToplevelEvents& events,
                   int logicalWidth, int logicalHeight);
  ~LibdecorToplevel() override;
  LibdecorToplevel(const LibdecorToplevel&) = delete;
  LibdecorToplevel& operator=(const LibdecorToplevel&) = delete;

  void SetTitle(const std::string& utf8) override { api_.libdecor_frame_set_title(frame_, utf8.c_str()); }
  void SetMaximized() override { api_.libdecor_frame_set_maximized(frame_); }
  void SetFixedSize(int logicalWidth, int logicalHeight) override {
    api_.libdecor_frame_set_min_content_size(frame_, logicalWidth, logicalHeight);
    api_.libdecor_frame_set_max_content_size(frame_, logicalWidth, logicalHeight);
  }
  xdg_toplevel* Handle() override { return api_.libdecor_frame_get_xdg_toplevel(frame_); }
  void SetParent(xdg_toplevel* parent) override {
    if (xdg_toplevel* own = Handle()) xdg_toplevel_set_parent(own, parent);
  }
  void Map() override { api_.libdecor_frame_map(frame_); }
  void SetContentSize(int logicalWidth, int logicalHeight) override;

  // For the frame's callbacks.
  void OnConfigure(libdecor_configuration* configuration);
  void OnClose() { events_.OnClose(); }
  void OnCommit() { wl_surface_commit(surface_); }

 private:
  void Commit(libdecor_configuration* configuration);

  const LibdecorFunctions& api_;  // loaded: the window system made a toplevel of this kind
  wl_surface* surface_;
  ToplevelEvents& events_;
  libdecor_frame* frame_ = nullptr;
  int width_;  // the content size last committed to the frame, logical
  int height_;
};

}  // namespace ui::platform::wayland
