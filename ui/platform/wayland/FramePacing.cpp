/*
 * Asks for one frame callback at a time and keeps it in callback_ until it fires or the object is
 * destroyed, which cancels it so that OnDone never gets a dead pointer.
 */
#include "ui/platform/wayland/FramePacing.h"

namespace ui::platform::wayland {

FramePacing::~FramePacing() {
  if (callback_ != nullptr) wl_callback_destroy(callback_);
}

void FramePacing::Request(wl_surface* surface) {
  // Static because libwayland keeps the listener's address, not a copy.
  static const wl_callback_listener listener = {OnDone};
  callback_ = wl_surface_frame(surface);
  wl_callback_add_listener(callback_, &listener, this);
}

void FramePacing::OnDone(void* data, wl_callback*, uint32_t) {
  auto* pacing = static_cast<FramePacing*>(data);
  wl_callback_destroy(pacing->callback_);
  pacing->callback_ = nullptr;
}

}  // namespace ui::platform::wayland
