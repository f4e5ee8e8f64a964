/*
 * Holds icon images until the window is shown, then writes them to its icon property or deletes
 * that property.
 */
#include "ui/platform/x11/DeferredIcon.h"

#include "ui/platform/x11/IconProperty.h"

namespace ui::platform::x11 {

void DeferredIcon::Set(const std::vector<IconImage>& images, bool shown) {
  if (connection_.Lost()) return;
  if (!shown) {
    // An empty list waits too: the optional is then set, so WritePending still runs and deletes
    // the property.
    pending_ = images;
    return;
  }
  Write(images);
  XFlush(connection_.display);
}

void DeferredIcon::WritePending() {
  if (!pending_ || connection_.Lost()) return;
  Write(*pending_);
  pending_.reset();
  XFlush(connection_.display);
}

void DeferredIcon::Write(const std::vector<IconImage>& images) {
  const Atom property = connection_.atoms.NET_WM_ICON;
  // `images` is tested first, so an empty list goes straight to the delete.
  if (images.empty() || !WriteIconProperty(connection_.display, window_, property, images))
    XDeleteProperty(connection_.display, window_, property);
}

}  // namespace ui::platform::x11
