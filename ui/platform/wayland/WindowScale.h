#pragma once
// A window's scale, and so its DPI: the outputs its surface is on and the fractional scale the
// compositor prefers for it give the DPI it should have, which is posted to the sink as
// WM_DPICHANGED; the sink paints at it once that message is delivered. Both are kept here, so
// that a configure is read at the DPI on its way and a frame drawn at the one the sink knows.
#include <wayland-client.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace ui::platform::wayland {

class Connection;

class WindowScale {
 public:
  // fractional: the window is drawn through a viewport at the compositor's fractional scale.
  WindowScale(int dpi, bool fractional) : told_(dpi), posted_(dpi), fractional_(fractional) {}

  void Enter(wl_output* output);
  void Leave(wl_output* output);
  void Prefer(uint32_t scale120) { scale120_ = scale120; }

  // The DPI the scale's sources now give, when it is not the one last posted: it is to be posted.
  std::optional<int> Retarget(const Connection& connection);
  // Whether a frame painted now is at the scale the compositor will ask for (WindowScale.cpp).
  bool Sure(const Connection& connection) const;

  // The DPI the sink has been told of: frames are drawn at it.
  int Told() const { return told_; }
  void Tell(int dpi) { told_ = dpi; }
  // The DPI of the last WM_DPICHANGED posted: the sink's once the posted messages are delivered.
  int Posted() const { return posted_; }

 private:
  int Target(const Connection& connection) const;

  std::vector<wl_output*> outputs_;  // the outputs the surface is on
  uint32_t scale120_ = 0;            // the compositor's fractional scale, 0 until it says
  int told_;
  int posted_;
  bool fractional_;
};

}  // namespace ui::platform::wayland
