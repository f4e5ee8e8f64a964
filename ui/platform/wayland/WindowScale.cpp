#include "ui/platform/wayland/WindowScale.h"

#include <algorithm>

#include "ui/platform/wayland/Connection.h"
#include "ui/platform/wayland/Scale.h"

namespace ui::platform::wayland {

void WindowScale::Enter(wl_output* output) {
  if (std::find(outputs_.begin(), outputs_.end(), output) == outputs_.end()) outputs_.push_back(output);
}

void WindowScale::Leave(wl_output* output) { std::erase(outputs_, output); }

// A new scale is the live DPI change: the sink rescales at once.
std::optional<int> WindowScale::Retarget(const Connection& connection) {
  const int dpi = Target(connection);
  if (dpi == posted_) return std::nullopt;
  posted_ = dpi;
  return dpi;
}

// An output of 125 % says scale 2 to wl_output; the fractional scale meant comes with the first
// configure (KWin, mutter) or only once the first frame is shown (sway). Before it the outputs'
// fractional scales, from xdg-output, are sure; else only an output scale of 1 (and outputs'
// scales where there are no fractional ones): a frame painted ahead at a guess would be painted
// again, twice as large.
bool WindowScale::Sure(const Connection& connection) const {
  return scale120_ != 0 || !fractional_ || connection.OutputScalesExact() || connection.HighestOutputScale() == 1;
}

int WindowScale::Target(const Connection& connection) const {
  if (scale120_ != 0) return DpiForScale120(scale120_);
  if (outputs_.empty()) return connection.NewWindowDpi();
  if (fractional_) {
    uint32_t scale120 = 120;
    for (wl_output* output : outputs_) scale120 = std::max(scale120, connection.Scale120Of(output));
    return DpiForScale120(scale120);
  }
  int scale = 1;
  for (wl_output* output : outputs_) scale = std::max(scale, connection.ScaleOf(output));
  return DpiForScale(scale);
}

}  // namespace ui::platform::wayland
