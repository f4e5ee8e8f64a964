#pragma once
// A font description as a window stores it. Height is in pixels, negative for a character height
// (the cell height less internal leading), and is scaled with the display's DPI.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/graphics/Color.h"

namespace ui {

constexpr uint8_t DEFAULT_CHARSET = 1;

enum class TFontStyle : uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };

struct TFont {
  uint8_t Charset = DEFAULT_CHARSET;
  TColor Color = clWindowText;
  int32_t Height = -11;
  std::string Name = "Tahoma";
  uint8_t Style = 0;  // bit set of TFontStyle
};

}  // namespace ui
