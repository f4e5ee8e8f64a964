#pragma once
// The picture a control holds: at most one graphic, of the kind named by the stored value's tag.
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "ui/graphics/Graphic.h"

namespace ui {

class TPicture {
 public:
  using GraphicFactory = std::function<std::unique_ptr<TGraphic>()>;

  // Makes a graphic kind known under its class name; the name is matched exactly, case included.
  static bool RegisterGraphicClass(const std::string& tag, GraphicFactory factory);

  // Reads a stored picture value: a one-byte tag length, the tag, then the graphic's own data.
  // A tag that names no known kind leaves the picture without a graphic, and raises nothing.
  void ReadData(std::span<const uint8_t> data);

  TGraphic* Graphic() const { return graphic_.get(); }
  int Width() const { return graphic_ ? graphic_->Width() : 0; }
  int Height() const { return graphic_ ? graphic_->Height() : 0; }

 private:
  std::unique_ptr<TGraphic> graphic_;
};

}  // namespace ui
