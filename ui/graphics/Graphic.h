#pragma once
// A picture kind that reads itself from a stored value and draws itself into a rectangle.
#include <string>

#include "ui/classes/Stream.h"
#include "ui/classes/Types.h"

namespace ui {

class TCanvas;

class TGraphic {
 public:
  virtual ~TGraphic() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual bool Empty() const = 0;
  // Reads the graphic's part of a stored picture value (what follows the tag).
  virtual void ReadData(TByteReader& reader) = 0;
  // Draws the whole graphic scaled into rect (canvas coordinates).
  virtual void Draw(TCanvas& canvas, const TRect& rect) = 0;
};

}  // namespace ui
