/*
 * Keeps a control's bounds, alignment and visibility in step with the parent that lays it out and
 * repaints it. A setter that finds a new value stores it, then asks the parent to invalidate,
 * realign or both; without a parent the value is only stored. Moves, scaling and stored positions
 * all pass through SetBounds, so clamping happens in one place.
 */
#include "ui/controls/Control.h"

#include "ui/classes/LayoutValues.h"
#include "ui/controls/WinControl.h"

namespace ui {

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {}

// Leaving the parent takes this control off its child list and ends any mouse capture it holds, so
// the parent keeps no pointer to it.
TControl::~TControl() { SetParent(nullptr); }

void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  // The old parent drops the control before parent_ changes, and the new one gets it afterwards,
  // so a realign during insertion already invalidates through the new parent.
  if (parent_) parent_->RemoveControl(this);
  parent_ = parent;
  if (parent_) parent_->InsertControl(this);
}

void TControl::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  // Clamping comes before the comparison, so an out-of-range request that ends at the present
  // bounds counts as no change.
  const TRect bounds = Bounds(ClampPosition(left), ClampPosition(top), ClampSize(width), ClampSize(height));
  if (bounds == bounds_) return;
  if (parent_) parent_->InvalidateRect(bounds_);
  bounds_ = bounds;
  if (parent_) parent_->InvalidateRect(bounds_);
}

void TControl::SetAlign(TAlign align) {
  if (align == align_) return;
  align_ = align;
  if (parent_) parent_->Realign();
}

void TControl::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  if (parent_) {
    parent_->InvalidateRect(bounds_);
    // AlignControls skips hidden children, so the siblings have to take up or give back the space.
    parent_->Realign();
  }
}

void TControl::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_LBUTTONDOWN:
      if (parent_) parent_->SetCaptureControl(this);  // held while the left button stays down
      break;
    case WM_LBUTTONUP:
      if (parent_ && parent_->CaptureControl() == this) parent_->SetCaptureControl(nullptr);
      break;
    case WM_MOUSEWHEEL:
      MouseWheelHandler(Message);
      break;
    default:
      break;
  }
}

void TControl::MouseWheelHandler(TMessage& Message) {
  TControl* top = this;
  while (top->Parent()) top = top->Parent();
  // The root's own call stops here; without the test it would call itself endlessly.
  if (top != this) top->MouseWheelHandler(Message);
}

void TControl::Paint(TCanvas&) {}

void TControl::Invalidate() {
  if (parent_) parent_->InvalidateRect(bounds_);
}

void TControl::ChangeScale(int32_t M, int32_t D) {
  // At 3/2, a control from 5 to 10 gets edges 8 and 15, so its width is 7; scaling the width
  // itself would give 8 and overlap a neighbour starting at 15.
  const int32_t left = ScaleCoordinate(bounds_.Left, M, D);
  const int32_t top = ScaleCoordinate(bounds_.Top, M, D);
  // Edges are scaled, not sizes, so that neighbouring controls stay flush.
  SetBounds(left, top, SaturateCoordinate(int64_t(ScaleCoordinate(bounds_.Right, M, D)) - left),
            SaturateCoordinate(int64_t(ScaleCoordinate(bounds_.Bottom, M, D)) - top));
}

bool TControl::SetStoredProperty(const std::string& name, const TLayoutValue& value) {
  // The order must match TAlign, because the index found here is cast straight to it.
  static const char* const alignNames[] = {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"};
  if (name == "Left") SetBounds(StoredInteger(value), Top(), Width(), Height());
  else if (name == "Top") SetBounds(Left(), StoredInteger(value), Width(), Height());
  else if (name == "Width") SetBounds(Left(), Top(), StoredInteger(value), Height());
  else if (name == "Height") SetBounds(Left(), Top(), Width(), StoredInteger(value));
  else if (name == "Align") SetAlign(static_cast<TAlign>(StoredEnum(value, alignNames)));
  else if (name == "Visible") SetVisible(StoredBoolean(value));
  else if (name == "Enabled") SetEnabled(StoredBoolean(value));
  else return TComponent::SetStoredProperty(name, value);
  return true;
}

}  // namespace ui
