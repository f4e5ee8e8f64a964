#pragma once
// A control: a rectangle on its parent that handles messages through its virtual WndProc and
// paints itself on its parent's surface. Controls without a window of their own get their mouse
// messages from the windowed control they sit on.
#include <functional>

#include "ui/classes/Component.h"
#include "ui/classes/Types.h"
#include "ui/classes/Messages.h"
#include "ui/controls/ShiftState.h"

namespace ui {

class TCanvas;
class TWinControl;

enum class TAlign : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient };

using TMouseWheelEvent =
    std::function<void(TObject* Sender, TShiftState Shift, int32_t WheelDelta, TPoint MousePos, bool& Handled)>;
using TMouseWheelUpDownEvent = std::function<void(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled)>;

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  TWinControl* Parent() const { return parent_; }
  void SetParent(TWinControl* parent);

  int32_t Left() const { return bounds_.Left; }
  int32_t Top() const { return bounds_.Top; }
  int32_t Width() const { return bounds_.Width(); }
  int32_t Height() const { return bounds_.Height(); }
  const TRect& BoundsRect() const { return bounds_; }
  // Positions and sizes are clamped to what a window system takes (Types.h).
  virtual void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height);
  virtual TRect ClientRect() const { return {0, 0, Width(), Height()}; }

  TAlign Align() const { return align_; }
  void SetAlign(TAlign align);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }

  // Every message the control receives; what a derived class does not consume it passes here.
  virtual void WndProc(TMessage& Message);

  virtual void Paint(TCanvas& canvas);
  void Invalidate();

  // Scales position and size by M / D, rounded as MulDiv rounds (a change of DPI).
  virtual void ChangeScale(int32_t M, int32_t D);

  bool SetStoredProperty(const std::string& name, const TLayoutValue& value) override;

 protected:
  // The default handling of a wheel message: offered to the form the control sits on.
  virtual void MouseWheelHandler(TMessage& Message);

 private:
  TWinControl* parent_ = nullptr;
  TRect bounds_;
  TAlign align_ = TAlign::alNone;
  bool visible_ = true;
  bool enabled_ = true;
};

}  // namespace ui
