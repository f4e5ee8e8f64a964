#pragma once
// The pixels of a client area held on our side, for the backends that draw in software and then
// hand the result to the window system (X11 through MIT-SHM or XPutImage, Wayland in wl_shm
// buffers, the headless display).
#include <cstddef>
#include <cstdint>

namespace ui::platform {

// The top byte of every pixel drawn: opaque. X ignores it; a Wayland compositor may read an XRGB
// buffer's unused byte as alpha (weston's software renderer does), so it is never left 0.
constexpr uint32_t kOpaque = 0xFF000000u;

// A 32-bit pixel surface: each pixel a native uint32_t 0xFFRRGGBB (byte order B, G, R, 0xFF in
// memory on little-endian machines), rows top first, Stride counted in pixels.
struct Surface {
  uint32_t* Pixels = nullptr;
  int Width = 0;
  int Height = 0;
  int Stride = 0;
  uint32_t* Row(int y) const { return Pixels + static_cast<std::ptrdiff_t>(y) * Stride; }
};

}  // namespace ui::platform
