#pragma once
// The error icon a Windows message box shows with MB_ICONERROR: a red disc with a white cross,
// drawn anti-aliased at any size, so that it scales with the DPI like the text beside it.
#include "ui/classes/Types.h"
#include "ui/platform/messagebox/BoxPixels.h"

namespace ui::platform::messagebox {

constexpr uint32_t kErrorIconDisc = 0xE81123;
constexpr uint32_t kErrorIconCross = 0xFFFFFF;

// Draws the icon filling a square.
void DrawErrorIcon(BoxPixels& target, const TRect& square);

}  // namespace ui::platform::messagebox
