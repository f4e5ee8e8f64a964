#pragma once
// Zeroed memory for a bitmap's pixels. A decoded picture is megabytes: taken from the system page
// by page, its first touch costs a fault per 4 KiB page, which on a virtual machine takes longer
// than decoding the picture; in huge pages it is a handful of faults.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace ui {

// Frees a pixel block, which is either mapped from the system or taken from calloc.
struct PixelMemoryRelease {
  std::size_t mappedBytes = 0;  // 0: the block came from calloc
  void operator()(uint8_t* pixels) const;
};

using PixelMemory = std::unique_ptr<uint8_t, PixelMemoryRelease>;

// `bytes` of zeroes: on Linux a block of a huge page (2 MiB) or more is mapped in huge pages (or the
// block last released, if it had the same size, zeroed again); a smaller one comes from calloc.
// Throws bad_alloc.
PixelMemory AllocateZeroedPixels(std::size_t bytes);

}  // namespace ui
