#pragma once
// The program's mark: a blue rounded picture with a thin red cross at its centre, drawn for one
// pixel size with antialiased edges and straight alpha (transparent around the picture).
#include "tools/icon/RgbaImage.h"

namespace icon {

RgbaImage DrawIcon(int size);

}  // namespace icon
