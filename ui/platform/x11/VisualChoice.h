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
// one first), with the finest colour cube (6 to 4 levels a channel) or grey ramp (256 to 16
// levels) that the default colormap has room for, or the finest in a colormap of our own.
// Throws EPlatformError when no visual can show a picture.
VisualChoice ChooseVisual(Display* display, int screen);

}  // namespace ui::platform::x11
