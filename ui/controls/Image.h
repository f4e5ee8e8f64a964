#pragma once
// A control without a window of its own that shows a picture: at its natural size in the corner,
// centred, or stretched over the whole control.
#include "ui/controls/Control.h"
#include "ui/graphics/Picture.h"

namespace ui {

class TImage : public TControl {
 public:
  static constexpr const char* StaticClassName = "TImage";

  explicit TImage(TComponent* AOwner);

  TPicture& Picture() { return picture_; }
  bool Stretch() const { return stretch_; }
  void SetStretch(bool stretch);
  bool Center() const { return center_; }
  void SetCenter(bool center);
  bool Proportional() const { return proportional_; }
  void SetProportional(bool proportional);

  // Where the picture goes, in control coordinates.
  TRect DestRect() const;

  void Paint(TCanvas& canvas) override;
  bool SetStoredProperty(const std::string& name, const TLayoutValue& value) override;

 private:
  TPicture picture_;
  bool stretch_ = false;
  bool center_ = false;
  bool proportional_ = false;
};

}  // namespace ui
