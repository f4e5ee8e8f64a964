/*
 * Keeps up to two memory-mapped frames shared with the compositor and swaps between them. A frame
 * runs Acquire, drawing, Present; from Present on its slot is busy until the compositor's release
 * event reaches OnRelease. The frame numbers tell which slot holds the newest picture, so a
 * repaint can start from it and cover only the damaged part. Acquire throws while both slots are
 * busy, so Available should be asked first.
 */
#include "ui/platform/wayland/Buffers.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "ui/classes/Exception.h"

namespace ui::platform::wayland {

Buffers::~Buffers() {
  for (Slot& slot : slots_) Free(slot);
}

bool Buffers::Available() const { return !slots_[0].busy || !slots_[1].busy; }

Surface Buffers::Acquire(int width, int height, TRect* update) {
  Slot* latest = nullptr;
  for (Slot& slot : slots_) {
    // Unused slots have frame 0, and so does frames_ before the first Present; without the test
    // for 0 an empty slot would pass for the latest.
    if (slot.frame != 0 && slot.frame == frames_) latest = &slot;
  }
  // The free buffer holding the last frame needs no copy; otherwise the other free one.
  Slot* slot = latest != nullptr && !latest->busy ? latest : !slots_[0].busy ? &slots_[0] : &slots_[1];
  if (slot->busy) throw EPlatformError("no free buffer to paint into");
  const TRect whole = {0, 0, width, height};
  if (slot->width != width || slot->height != height) {
    Free(*slot);
    if (!Allocate(*slot, width, height)) throw EPlatformError(std::string("cannot make a buffer: ") + std::strerror(errno));
    *update = whole;
  } else if (slot != latest) {
    if (latest != nullptr && latest->width == width && latest->height == height) {
      // With frame 2 in a busy slot and frame 1 in the free one, frame 2 is copied over first, so
      // that drawing just *update still leaves a complete picture. The compositor may be reading
      // the source, but so are we.
      std::memcpy(slot->data, latest->data, slot->size);
    } else {
      *update = whole;
    }
  }
  acquired_ = slot;
  return {static_cast<uint32_t*>(slot->data), width, height, width};
}

wl_buffer* Buffers::Present() {
  Slot* slot = acquired_;
  acquired_ = nullptr;
  if (slot == nullptr) return nullptr;
  // Every pixel drawn is opaque already (kOpaque), as weston's software renderer needs.
  slot->busy = true;
  slot->frame = ++frames_;
  frameWidth_ = slot->width;
  frameHeight_ = slot->height;
  for (Slot& other : slots_)
    if (&other != slot) FreeIfStale(other);
  return slot->buffer;
}

bool Buffers::Allocate(Slot& slot, int width, int height) {
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  const std::size_t size = stride * static_cast<std::size_t>(height);
  const int fd = memfd_create("wheelview-buffer", MFD_CLOEXEC);
  if (fd < 0) return false;
  if (ftruncate(fd, static_cast<off_t>(size)) != 0) {
    close(fd);
    return false;
  }
  void* data = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (data == MAP_FAILED) {
    close(fd);
    return false;
  }
  wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, static_cast<int32_t>(size));
  slot.buffer = wl_shm_pool_create_buffer(pool, 0, width, height, static_cast<int32_t>(stride), WL_SHM_FORMAT_XRGB8888);
  wl_shm_pool_destroy(pool);  // the buffer keeps the memory
  // The mapping and libwayland's own duplicate of the descriptor outlive this one.
  close(fd);
  static const wl_buffer_listener listener = {OnRelease};
  wl_buffer_add_listener(slot.buffer, &listener, this);
  slot.data = data;
  slot.size = size;
  slot.width = width;
  slot.height = height;
  slot.frame = 0;
  return true;
}

void Buffers::Free(Slot& slot) {
  if (slot.buffer != nullptr) wl_buffer_destroy(slot.buffer);
  if (slot.data != nullptr) munmap(slot.data, slot.size);
  slot = {};
}

void Buffers::FreeIfStale(Slot& slot) {
  // A busy slot is spared, as the compositor may still read it; OnRelease tries again.
  if (slot.buffer != nullptr && !slot.busy && (slot.width != frameWidth_ || slot.height != frameHeight_)) Free(slot);
}

void Buffers::OnRelease(void* data, wl_buffer* buffer) {
  auto* buffers = static_cast<Buffers*>(data);
  for (Slot& slot : buffers->slots_) {
    if (slot.buffer != buffer) continue;
    slot.busy = false;
    if (&slot != buffers->acquired_) buffers->FreeIfStale(slot);
  }
}

}  // namespace ui::platform::wayland
