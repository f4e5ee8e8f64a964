/*
 * Shows a picture in a rectangle that DestRect works out afresh at each paint from the picture's
 * size, the control's size and three flags. The setters therefore only store a flag and
 * invalidate.
 */
#include "ui/controls/Image.h"

#include "ui/classes/ClassRegistry.h"
#include "ui/classes/LayoutValues.h"
#include "ui/graphics/Canvas.h"

namespace ui {

namespace {
// The comma expression makes the call an initializer, so the class is registered during static
// initialization.
const bool registered = (RegisterComponentClass(TImage::StaticClassName, FactoryOf<TImage>()), true);
}  // namespace

TImage::TImage(TComponent* AOwner) : TControl(AOwner) { SetBounds(0, 0, 105, 105); }

void TImage::SetStretch(bool stretch) {
  stretch_ = stretch;
  Invalidate();
}

void TImage::SetCenter(bool center) {
  center_ = center;
  Invalidate();
}

void TImage::SetProportional(bool proportional) {
  proportional_ = proportional;
  Invalidate();
}

TRect TImage::DestRect() const {
  int64_t w = picture_.Width();
  int64_t h = picture_.Height();
  const int64_t cw = Width();
  const int64_t ch = Height();
  // Proportional alone only shrinks a picture that is too large; with stretch it also enlarges.
  if (stretch_ || (proportional_ && (w > cw || h > ch))) {
    if (proportional_ && w > 0 && h > 0) {
      // Compares cw/w with ch/h without dividing. A 200x100 picture in 105x105 gives 10500 against
      // 21000, so the width decides: 105 wide, 100 * 105 / 200 = 52 high.
      if (cw * h > ch * w) {
        w = w * ch / h;
        h = ch;
      } else {
        h = h * cw / w;
        w = cw;
      }
    } else {
      w = cw;
      h = ch;
    }
  }
  TRect dest{0, 0, static_cast<int32_t>(w), static_cast<int32_t>(h)};
  // A picture larger than the control gets a negative offset and loses both sides: (105 - 200) / 2
  // = -47.
  if (center_) dest = dest.Offset(static_cast<int32_t>((cw - w) / 2), static_cast<int32_t>((ch - h) / 2));
  return dest;
}

void TImage::Paint(TCanvas& canvas) {
  if (TGraphic* graphic = picture_.Graphic()) graphic->Draw(canvas, DestRect());
}

bool TImage::SetStoredProperty(const std::string& name, const TLayoutValue& value) {
  if (name == "Picture.Data") {
    if (value.Type != TLayoutValue::Kind::Binary) RaiseInvalidValue(value);
    picture_.ReadData(value.Bytes);
    Invalidate();
  } else if (name == "Stretch") SetStretch(StoredBoolean(value));
  else if (name == "Center") SetCenter(StoredBoolean(value));
  else if (name == "Proportional") SetProportional(StoredBoolean(value));
  else return TControl::SetStoredProperty(name, value);
  return true;
}

}  // namespace ui
