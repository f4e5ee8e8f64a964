#pragma once
// The window's icon where the compositor takes one through xdg-toplevel-icon (KWin): every image
// of the application icon, each in a shared-memory buffer of its own, alive as long as the icon.
#include <wayland-client.h>

#include <memory>
#include <vector>

#include "ui/platform/Platform.h"
#include "xdg-shell.h"
#include "xdg-toplevel-icon-v1.h"

namespace ui::platform::wayland {

class ToplevelIcon {
 public:
  // Sets the square images as the toplevel's icon (applied at its next commit); null when the
  // compositor offers no icons, there is no square image or the memory cannot be had.
  static std::unique_ptr<ToplevelIcon> Set(xdg_toplevel_icon_manager_v1* manager, wl_shm* shm,
                                           xdg_toplevel* toplevel, const std::vector<IconImage>& images);
  ~ToplevelIcon();
  ToplevelIcon(const ToplevelIcon&) = delete;
  ToplevelIcon& operator=(const ToplevelIcon&) = delete;

 private:
  ToplevelIcon() = default;

  xdg_toplevel_icon_v1* icon_ = nullptr;
  std::vector<wl_buffer*> buffers_;  // destroyed after the icon, which the compositor reads them through
};

}  // namespace ui::platform::wayland
