#pragma once
// The visual, colormap and pixel conversion that every window of the program uses, chosen once
// when the display is opened.
#include <X11/Xlib.h>

#include "ui/platform/x11/PixelConversion.h"

namespace ui::platform::x11 {

struct VisualChoice {
  Visual* visual = nullptr;
  int depth = 0;
  Colormap colormap = None;
  bool ownColormap = false;  // created by us, freed when the connection closes
  PixelConversion conversion = PixelConversion::ForTrueColor({}, {});
};

// In this order: the default visual when it is TrueColor; a TrueColor visual of 15 to 30 bits
// (not the 32-bit ones, whose top byte is alpha for a compositor); an indexed visual (the default
// one first), with a colour cube or grey ramp allocated in the default colormap, or in one of
// our own when the default one has no room. Throws EPlatformError when no visual can show a
// picture.
VisualChoice ChooseVisual(Display* display, int screen);

}  // namespace ui::platform::x11
