#pragma once
// A window's icon, held back until its first frame is on the screen: a few hundred kilobytes for
// the server to take in would hold that frame up. Window managers follow the property when it
// changes, so a late icon costs nothing but its own request.
#include <X11/Xlib.h>

#include <optional>
#include <vector>

#include "ui/platform/Platform.h"
#include "ui/platform/x11/Connection.h"

namespace ui::platform::x11 {

class DeferredIcon {
 public:
  DeferredIcon(Connection& connection, ::Window window) : connection_(connection), window_(window) {}

  // Before the first show the images wait; after it they are written at once.
  void Set(const std::vector<IconImage>& images, bool shown);
  // Writes the images that wait, if any: after the first frame, or at once for a minimised start,
  // whose taskbar entry shows the icon while it paints nothing.
  void WritePending();

 private:
  void Write(const std::vector<IconImage>& images);

  Connection& connection_;
  ::Window window_;
  std::optional<std::vector<IconImage>> pending_;
};

}  // namespace ui::platform::x11
