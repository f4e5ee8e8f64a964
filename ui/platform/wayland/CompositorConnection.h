#pragma once
// The connection to the compositor, shared by the window system and its windows: the display,
// the globals we bind, the outputs with their scales, and our windows by surface with the
// messages the listeners post to them.
//
// Listeners run inside libwayland, which is C: they only record state and post messages, and the
// loop delivers those afterwards, so that an exception a sink throws never crosses C frames.
#include <libdecor.h>
#include <wayland-client.h>

#include <memory>
#include <string>
#include <vector>

#include "fractional-scale-v1.h"
#include "ui/platform/core/WindowRegistry.h"
#include "viewporter.h"
#include "xdg-decoration-unstable-v1.h"
#include "xdg-output-unstable-v1.h"
#include "xdg-toplevel-icon-v1.h"
#include "xdg-shell.h"

namespace ui::platform::wayland {

class Keyboard;
class Pointer;
class WaylandWindow;

struct Output {
  wl_output* output = nullptr;
  uint32_t name = 0;   // the registry's name, for global_remove
  int scale = 1;       // as of the last done event
  int pendingScale = 1;
  // The current mode and, from xdg-output, the logical size: their ratio is the fractional
  // scale that wl_output rounds up to an integer.
  zxdg_output_v1* xdgOutput = nullptr;
  int modeWidth = 0;
  int modeHeight = 0;
  int logicalWidth = 0;
  int logicalHeight = 0;
  // In 120ths, as wp_fractional_scale_v1 counts: 0 until xdg-output and the mode have told it.
  uint32_t Scale120() const;
};

class CompositorConnection {
 public:
  // Connects to the compositor named by WAYLAND_DISPLAY and binds what a window needs; null, with
  // the reason in whyNot, when WAYLAND_DISPLAY is unset, nobody answers, or the compositor lacks
  // wl_shm or xdg-shell.
  static std::shared_ptr<CompositorConnection> Open(std::string& whyNot);
  ~CompositorConnection();
  CompositorConnection(const CompositorConnection&) = delete;
  CompositorConnection& operator=(const CompositorConnection&) = delete;

  wl_display* display = nullptr;
  wl_registry* registry = nullptr;
  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  xdg_wm_base* wmBase = nullptr;
  wl_seat* seat = nullptr;
  zxdg_decoration_manager_v1* decorations = nullptr;       // server-side title bars (sway, KDE)
  wp_viewporter* viewporter = nullptr;
  wp_fractional_scale_manager_v1* fractionalScale = nullptr;
  zxdg_output_manager_v1* xdgOutputs = nullptr;
  xdg_toplevel_icon_manager_v1* icons = nullptr;  // windows' own icons (KWin 6)
  std::vector<Output> outputs;
  std::unique_ptr<Pointer> pointer;
  std::unique_ptr<Keyboard> keyboard;  // null until taken, and while the seat has none
  std::string appId;

  // libdecor, loaded and started by the first window that needs its title bar; null when it
  // cannot start.
  libdecor* Libdecor();

  int Fd() const { return wl_display_get_fd(display); }
  // True once the compositor is gone or has ended the connection with a protocol error.
  bool Lost() const { return lost_; }
  void MarkLost() { lost_ = true; }

  // The highest scale of the outputs: a window's scale before it is on one of them.
  int HighestOutputScale() const;
  int ScaleOf(wl_output* output) const;
  // Windows are drawn at fractional scales (through a viewport), not only integer ones.
  bool Fractional() const { return fractionalScale != nullptr && viewporter != nullptr; }
  // The outputs' scales in 120ths; the integer scale's where xdg-output has not told the
  // fractional one. Exact: every output's fractional scale is known.
  uint32_t HighestOutputScale120() const;
  uint32_t Scale120Of(wl_output* output) const;
  bool OutputScalesExact() const;
  // The DPI a new window starts at, before the compositor names its scale.
  int NewWindowDpi() const;

  // Our windows by their surface, and the messages posted to them. A window leaves through
  // Unregister, which also forgets it as the pointer's or keyboard's focus.
  core::WindowRegistry<wl_surface*, WaylandWindow> windows;
  void Unregister(wl_surface* surface);

  // Takes the seat's keyboard, now and whenever the seat has one again. Not at start: some
  // compositors (KWin) make its keymap before they answer anything else, which would delay the
  // first frame; so the first frame's commit or a window that reads keys (the box) takes it.
  void TakeKeyboard();

  // For the registry and output listeners.
  void OnGlobal(uint32_t name, const char* interface, uint32_t version);
  void OnGlobalRemove(uint32_t name);
  void OnOutputsChanged();
  void OnSeatCapabilities(uint32_t capabilities);

 private:
  CompositorConnection() = default;

  bool lost_ = false;
  bool seatHasKeyboard_ = false;
  bool keyboardTaken_ = false;
  libdecor* libdecor_ = nullptr;
};

}  // namespace ui::platform::wayland
