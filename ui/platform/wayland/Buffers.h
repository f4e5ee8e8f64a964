#pragma once
// The window's pixels in shared memory: two wl_shm buffers, reused, so that we draw into one
// while the compositor may still read the other. Each is a 32-bit XRGB surface (0xFFRRGGBB, the
// layout our renderer writes; the compositor ignores the top byte) of the size of the frame it
// holds. A free buffer of another size than the last frame's is given back at once (the one a
// frame at a larger size left behind): it would have to be made anew before its next use anyway.
#include <wayland-client.h>

#include <cstddef>

#include "ui/classes/Types.h"
#include "ui/platform/surface/Surface.h"

namespace ui::platform::wayland {

class Buffers {
 public:
  explicit Buffers(wl_shm* shm) : shm_(shm) {}
  ~Buffers();
  Buffers(const Buffers&) = delete;
  Buffers& operator=(const Buffers&) = delete;

  // True when a buffer is free for the next frame (the compositor has released one).
  bool Available() const;
  // A free buffer of width × height pixels holding the last frame; when it cannot (new size,
  // first frame), *update grows to the whole surface. Only between Acquire and Present.
  Surface Acquire(int width, int height, TRect* update);
  // Hands the acquired buffer, painted, to the compositor: the caller attaches and commits it.
  wl_buffer* Present();

 private:
  struct Slot {
    wl_buffer* buffer = nullptr;
    void* data = nullptr;
    std::size_t size = 0;
    int width = 0;
    int height = 0;
    bool busy = false;        // the compositor holds it
    unsigned long frame = 0;  // the frame whose picture it holds (0: none)
  };

  bool Allocate(Slot& slot, int width, int height);
  static void Free(Slot& slot);
  void FreeIfStale(Slot& slot);
  static void OnRelease(void* data, wl_buffer* buffer);

  wl_shm* shm_;
  Slot slots_[2];
  Slot* acquired_ = nullptr;
  unsigned long frames_ = 0;  // frames presented so far
  int frameWidth_ = 0;        // the size of the last frame presented
  int frameHeight_ = 0;
};

}  // namespace ui::platform::wayland
