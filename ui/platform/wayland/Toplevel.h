#pragma once
// A surface's role as a top-level window, with its title bar: xdg-shell with the compositor's
// decorations (XdgToplevel), or libdecor's where the compositor draws none.
#include <string>

struct xdg_toplevel;

namespace ui::platform::wayland {

// What the toplevel tells its window; called from inside libwayland's dispatch.
class ToplevelEvents {
 public:
  // The compositor asks for a frame of this logical size (0 × 0: the window chooses).
  virtual void OnConfigure(int logicalWidth, int logicalHeight) = 0;
  virtual void OnClose() = 0;

 protected:
  ~ToplevelEvents() = default;
};

class Toplevel {
 public:
  virtual ~Toplevel() = default;
  virtual void SetTitle(const std::string& utf8) = 0;
  virtual void SetMaximized() = 0;
  // A window that keeps this logical size (a dialog).
  virtual void SetFixedSize(int logicalWidth, int logicalHeight) = 0;
  // After Map: the xdg-shell toplevel, for other windows to name as their parent.
  virtual xdg_toplevel* Handle() = 0;
  virtual void SetParent(xdg_toplevel* parent) = 0;
  // The first commit, without a buffer: it asks for the first configure.
  virtual void Map() = 0;
  // Before each commit of a frame: the window's logical size.
  virtual void SetContentSize(int logicalWidth, int logicalHeight) = 0;
};

}  // namespace ui::platform::wayland
