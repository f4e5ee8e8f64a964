#pragma once
// Frame pacing: the next frame waits until the compositor has shown the last one (its frame
// callback is done), so that a storm of resizes paints at the compositor's pace instead of
// queueing frames.
#include <wayland-client.h>

namespace ui::platform::wayland {

class FramePacing {
 public:
  FramePacing() = default;
  ~FramePacing();
  FramePacing(const FramePacing&) = delete;
  FramePacing& operator=(const FramePacing&) = delete;

  // A frame is committed and not yet shown: the next one waits.
  bool Waiting() const { return callback_ != nullptr; }
  // Before the commit of a frame on surface: to be told when the compositor has shown it.
  void Request(wl_surface* surface);

 private:
  static void OnDone(void* data, wl_callback* callback, uint32_t time);

  wl_callback* callback_ = nullptr;
};

}  // namespace ui::platform::wayland
