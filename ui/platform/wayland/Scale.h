#pragma once
// Wayland sizes windows in logical (surface) units; the program draws in client pixels at an
// effective DPI of 96 × the scale, counted with MulDiv as on Windows.
#include <cstdint>

namespace ui::platform::wayland {

// The DPI for an integer buffer scale (wl_output.scale), and for a fractional scale in 120ths
// (wp_fractional_scale_v1.preferred_scale).
int DpiForScale(int scale);
int DpiForScale120(uint32_t scale120);

// A logical length in client pixels at a DPI, and back.
int LogicalToClient(int logical, int dpi);
int ClientToLogical(int client, int dpi);

// A surface-local pointer coordinate (logical, fractional) as the client pixel under it.
int PointerToClient(double logical, int dpi);

}  // namespace ui::platform::wayland
