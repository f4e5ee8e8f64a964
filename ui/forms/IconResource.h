#pragma once
// The program's icon resource, "MAINICON", as the images the window system sets as the windows'
// icon.
#include <vector>

#include "ui/platform/Platform.h"

namespace ui {

// For each image its width, its height and its ARGB pixels, all 32-bit and little-endian. The
// images view the resource's bytes, which live as long as the program. None when there is no
// icon; an EReadError when an image's size is out of range or its pixels are cut short.
std::vector<platform::IconImage> ReadIconResource();

}  // namespace ui
