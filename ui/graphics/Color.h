#pragma once
// Colours as stored in layouts: 0x00BBGGRR, or a system colour (top byte 0xFF, index below).
#include <cstdint>

namespace ui {

using TColor = uint32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clBtnFace = 0xFF00000F;
constexpr TColor clWindowText = 0xFF000008;

// The colour as a surface pixel, 0x00RRGGBB, with system colours resolved to their usual values.
uint32_t ColorToPixel(TColor color);

}  // namespace ui
