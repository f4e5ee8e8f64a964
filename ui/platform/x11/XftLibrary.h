#pragma once
// Xft draws the message box's text. It and what it pulls in (fontconfig, freetype, libpng, brotli,
// expat, zlib: a dozen libraries) serve nothing else, so they are loaded when the first box opens
// rather than at every start, which they would slow by about a millisecond and a half.
#include <X11/Xft/Xft.h>

#include <string>

namespace ui::platform::x11 {

struct XftLibrary {
  decltype(&::XftFontOpenName) FontOpenName;
  decltype(&::XftFontClose) FontClose;
  decltype(&::XftTextExtentsUtf8) TextExtentsUtf8;
  decltype(&::XftDrawCreate) DrawCreate;
  decltype(&::XftDrawDestroy) DrawDestroy;
  decltype(&::XftDrawRect) DrawRect;
  decltype(&::XftDrawStringUtf8) DrawStringUtf8;
  decltype(&::XftColorAllocValue) ColorAllocValue;
  decltype(&::XftColorFree) ColorFree;
};

// The library, loaded by the first call and kept for the life of the process; null when it cannot
// be loaded, with the loader's reason in *error.
const XftLibrary* LoadXft(std::string* error);

}  // namespace ui::platform::x11
