// Huge pages for the pixel blocks of megabytes, with the last one released kept for the next of
// its size; calloc for the rest and off Linux.
#include "ui/graphics/PixelMemory.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace ui {

namespace {
#if defined(__linux__)
constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kPage = 4096;

// The last mapped block released, kept for the next bitmap of the same size: a picture decoded
// again, or a bitmap sized back, then costs one pass of zeroes instead of a fresh mapping, whose
// first touch faults and has the kernel zero every huge page anyway. One block at most is held.
// Like the rest of the layer it belongs to the user-interface thread, so it takes no lock.
class RecycledBlock {
 public:
  // The kept block if it has exactly `bytes`, else null.
  uint8_t* Take(std::size_t bytes) {
    if (block_ == nullptr || bytes_ != bytes) return nullptr;
    return std::exchange(block_, nullptr);
  }
  // Keeps the block, unmapping the one kept before.
  void Keep(uint8_t* block, std::size_t bytes) {
    if (block_ != nullptr) munmap(block_, bytes_);
    block_ = block;
    bytes_ = bytes;
  }

 private:
  uint8_t* block_ = nullptr;
  std::size_t bytes_ = 0;
};

// Never destroyed, so that a bitmap outliving static destruction can still release into it; the
// block it holds at exit goes with the process.
RecycledBlock& Recycled() {
  static auto* recycled = new RecycledBlock;
  return *recycled;
}

// A fresh block of `bytes` (a multiple of the page), aligned to a huge page so that the kernel can
// back all but its tail with them, and with every page in place.
uint8_t* MapHugePages(std::size_t bytes) {
  const std::size_t mapped = bytes + kHugePage;  // room to align the start
  void* block = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) throw std::bad_alloc();
  auto* start = static_cast<uint8_t*>(block);
  const std::size_t head = (kHugePage - reinterpret_cast<std::uintptr_t>(start) % kHugePage) % kHugePage;
  if (head != 0) munmap(start, head);
  if (kHugePage - head != 0) munmap(start + head + bytes, kHugePage - head);
  madvise(start + head, bytes, MADV_HUGEPAGE);  // a hint: without it the pages are small
  // The tail, short of a huge page, is in small pages: touched one at a time by the decoder, they
  // would fault hundreds of times, which on a virtual machine took 6 to 27 ms for 1.4 MiB. Made
  // present in one call (Linux 5.14 and later; before, they fault as they are touched), they
  // take about half a millisecond, as the huge pages do, and hold no more than the picture.
  madvise(start + head, bytes, MADV_POPULATE_WRITE);
  return start + head;
}
#endif
}  // namespace

void PixelMemoryRelease::operator()(uint8_t* pixels) const {
#if defined(__linux__)
  if (mappedBytes != 0) {
    Recycled().Keep(pixels, mappedBytes);
    return;
  }
#endif
  std::free(pixels);
}

// A fresh mapping arrives zeroed, with no pass over it.
PixelMemory AllocateZeroedPixels(std::size_t bytes) {
#if defined(__linux__)
  if (bytes >= kHugePage) {
    const std::size_t rounded = (bytes + kPage - 1) / kPage * kPage;
    if (uint8_t* reused = Recycled().Take(rounded)) {
      std::memset(reused, 0, bytes);
      return PixelMemory(reused, PixelMemoryRelease{rounded});
    }
    return PixelMemory(MapHugePages(rounded), PixelMemoryRelease{rounded});
  }
#endif
  auto* pixels = static_cast<uint8_t*>(std::calloc(bytes, 1));
  if (!pixels) throw std::bad_alloc();
  return PixelMemory(pixels, PixelMemoryRelease{});
}

}  // namespace ui
