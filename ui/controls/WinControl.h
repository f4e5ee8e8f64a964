#pragma once
// A control that holds other controls: it lays them out by their alignment, paints them over its
// own background, and hands the mouse messages it receives to the child that should have them.
#include <vector>

#include "ui/controls/Control.h"

namespace ui {

class TWinControl : public TControl {
 public:
  using TControl::TControl;
  ~TWinControl() override;

  const std::vector<TControl*>& Controls() const { return controls_; }  // bottom first
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);

  // Alignment is held back while the count is above zero, and done when it drops to zero.
  void DisableAlign() { ++alignDisabled_; }
  void EnableAlign();
  void Realign();

  TControl* CaptureControl() const { return capture_; }
  void SetCaptureControl(TControl* control) { capture_ = control; }

  // The child that takes a mouse message at a point in client coordinates: the topmost visible,
  // enabled child whose rectangle holds the point.
  TControl* ControlAtPos(TPoint clientPoint) const;

  virtual void InvalidateRect(const TRect& clientRect);

  void ChangeScale(int32_t M, int32_t D) override;
  void AdoptLayoutChild(TComponent* child) override;

 protected:
  // Hands a mouse message to a child: the capturing one, else the one under the pointer, with
  // LParam rewritten to the child's coordinates and the child's Result taken back. Returns false
  // when no child takes it.
  bool RouteMouseToChild(TMessage& Message, TPoint clientPoint);
  // Paints the children that meet clip (client coordinates), bottom first.
  void PaintControls(TCanvas& canvas);
  virtual void AlignControls(TRect area);

 private:
  std::vector<TControl*> controls_;
  TControl* capture_ = nullptr;
  int alignDisabled_ = 0;
};

}  // namespace ui
