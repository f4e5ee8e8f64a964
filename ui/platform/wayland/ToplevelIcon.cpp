/*
 * Copies the square images of an icon into one shared-memory pool, wraps each in a wl_buffer and
 * sets them together as the toplevel's icon. The returned object owns the icon and its buffers, so
 * the caller keeps it as long as the icon is to be used.
 */
#include "ui/platform/wayland/ToplevelIcon.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

namespace ui::platform::wayland {

namespace {

// wl_shm's ARGB8888 is premultiplied; the icon's images are not.
uint32_t Premultiplied(uint32_t argb) {
  const uint32_t alpha = argb >> 24;
  // Adding 127 rounds to the nearest: 200 at alpha 128 is 25727 / 255 = 100. Alpha 255 leaves a
  // channel unchanged and alpha 0 clears it.
  const auto channel = [alpha](uint32_t value) { return (value * alpha + 127) / 255; };
  return alpha << 24 | channel(argb >> 16 & 0xFF) << 16 | channel(argb >> 8 & 0xFF) << 8 | channel(argb & 0xFF);
}

}  // namespace

std::unique_ptr<ToplevelIcon> ToplevelIcon::Set(xdg_toplevel_icon_manager_v1* manager, wl_shm* shm,
                                                xdg_toplevel* toplevel, const std::vector<IconImage>& images) {
  if (manager == nullptr || toplevel == nullptr) return nullptr;
  // The protocol takes only square buffers.
  std::vector<const IconImage*> square;
  std::size_t size = 0;
  for (const IconImage& image : images) {
    if (image.Width <= 0 || image.Width != image.Height) continue;
    square.push_back(&image);
    // Four bytes a pixel: images of 16 and 32 pixels a side need 1024 + 4096 = 5120 bytes.
    size += static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height) * 4;
  }
  if (square.empty()) return nullptr;
  const int fd = memfd_create("wheelview-icon", MFD_CLOEXEC);
  if (fd < 0) return nullptr;
  void* data = ftruncate(fd, static_cast<off_t>(size)) == 0
                   ? mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
                   : MAP_FAILED;
  if (data == MAP_FAILED) {
    close(fd);
    return nullptr;
  }
  std::unique_ptr<ToplevelIcon> result(new ToplevelIcon);
  result->icon_ = xdg_toplevel_icon_manager_v1_create_icon(manager);
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(size));
  auto* pixels = static_cast<uint32_t*>(data);
  std::size_t offset = 0;
  for (const IconImage* image : square) {
    const std::size_t count = static_cast<std::size_t>(image->Width) * static_cast<std::size_t>(image->Height);
    for (std::size_t i = 0; i < count; ++i) pixels[offset + i] = Premultiplied(image->Pixel(i));
    // offset counts pixels and the pool wants bytes: after a 16 × 16 image the next one starts at
    // pixel 256, byte 1024.
    wl_buffer* buffer = wl_shm_pool_create_buffer(pool, static_cast<int32_t>(offset * 4), image->Width, image->Height,
                                                  image->Width * 4, WL_SHM_FORMAT_ARGB8888);
    xdg_toplevel_icon_v1_add_buffer(result->icon_, buffer, 1);
    result->buffers_.push_back(buffer);
    offset += count;
  }
  wl_shm_pool_destroy(pool);  // the buffers keep the memory, which is ours no longer to write
  munmap(data, size);
  // libwayland sends a duplicate of the descriptor, so ours can be closed.
  close(fd);
  // Comes after all buffers are added, since the protocol makes an icon immutable once it is set.
  xdg_toplevel_icon_manager_v1_set_icon(manager, toplevel, result->icon_);
  return result;
}

ToplevelIcon::~ToplevelIcon() {
  xdg_toplevel_icon_v1_destroy(icon_);
  for (wl_buffer* buffer : buffers_) wl_buffer_destroy(buffer);
}

}  // namespace ui::platform::wayland
