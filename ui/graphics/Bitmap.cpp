#include "ui/graphics/Bitmap.h"

#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace ui {

namespace {
#if defined(__linux__)
constexpr std::size_t kHugePage = std::size_t{2} << 20;
#endif
}  // namespace

void BitmapPixelRelease::operator()(uint8_t* pixels) const {
#if defined(__linux__)
  if (mappedBytes != 0) {
    munmap(pixels, mappedBytes);
    return;
  }
#endif
  std::free(pixels);
}

// A decoded picture is megabytes. Taken from the system page by page, its first touch costs a
// fault per 4 KiB page, which on a virtual machine takes longer than decoding the picture; in
// huge pages it is a handful of faults. Either way the memory arrives zeroed, with no pass over it.
TBitmap::PixelMemory TBitmap::AllocateZeroed(std::size_t bytes) {
#if defined(__linux__)
  if (bytes >= kHugePage) {
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    const std::size_t mapped = rounded + kHugePage;  // room to align the start to a huge page
    void* block = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) throw std::bad_alloc();
    auto* start = static_cast<uint8_t*>(block);
    const std::size_t head = (kHugePage - reinterpret_cast<std::uintptr_t>(start) % kHugePage) % kHugePage;
    if (head != 0) munmap(start, head);
    if (kHugePage - head != 0) munmap(start + head + rounded, kHugePage - head);
    madvise(start + head, rounded, MADV_HUGEPAGE);  // a hint: without it the pages are small
    return PixelMemory(start + head, BitmapPixelRelease{rounded});
  }
#endif
  auto* pixels = static_cast<uint8_t*>(std::calloc(bytes, 1));
  if (!pixels) throw std::bad_alloc();
  return PixelMemory(pixels, BitmapPixelRelease{});
}

void TBitmap::SetSize(int width, int height) {
  if (width == width_ && height == height_) return;
  const int newWidth = width > 0 ? width : 0;
  const int newHeight = height > 0 ? height : 0;
  const std::size_t rowBytes = (static_cast<std::size_t>(newWidth) * 3 + 3) & ~std::size_t{3};
  const std::size_t bytes = rowBytes * static_cast<std::size_t>(newHeight);
  pixels_ = bytes ? AllocateZeroed(bytes) : PixelMemory();
  width_ = newWidth;
  height_ = newHeight;
  rowBytes_ = rowBytes;
}

}  // namespace ui
