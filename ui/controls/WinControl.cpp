/*
 * Keeps the ordered child list that layout, painting and hit testing share: painting runs from
 * front to back of the list, hit testing in reverse. Children join and leave through
 * TControl::SetParent, which calls InsertControl and RemoveControl; calling those directly would
 * leave the child's own parent pointer out of step. Invalidation climbs from parent to parent,
 * shifted at each level.
 */
#include "ui/controls/WinControl.h"

#include <algorithm>

#include "ui/graphics/Canvas.h"

namespace ui {

// The loop ends because each child's destructor calls SetParent(nullptr), which comes back to
// RemoveControl and shortens the list.
TWinControl::~TWinControl() {
  // Children go with their parent, whoever owns them.
  while (!controls_.empty()) delete controls_.back();
}

void TWinControl::InsertControl(TControl* control) {
  controls_.push_back(control);
  InvalidateRect(control->BoundsRect());
  Realign();
}

void TWinControl::RemoveControl(TControl* control) {
  std::erase(controls_, control);
  // A capture left in place would send the next mouse message to a control that is gone.
  if (capture_ == control) capture_ = nullptr;
  InvalidateRect(control->BoundsRect());
  Realign();
}

void TWinControl::EnableAlign() {
  // Calls nest: two DisableAlign calls need two EnableAlign calls. A surplus call is ignored, so
  // the count stays at zero or above.
  if (alignDisabled_ > 0 && --alignDisabled_ == 0) Realign();
}

void TWinControl::Realign() {
  if (alignDisabled_ == 0) AlignControls(ClientRect());
}

void TWinControl::AlignControls(TRect area) {
  // Edges first, in the order top, bottom, left, right; whatever remains goes to alClient. An
  // edge moves by a child's size but never past the opposite edge, so the area stays a rectangle
  // within the one it started as, whatever the sizes.
  const auto advance = [](int32_t edge, int32_t by, int32_t limit) {
    // The sum is formed in 64 bits so that it cannot overflow before it is limited: edge 10 moved
    // by -30 with limit 0 gives 0.
    return static_cast<int32_t>(by < 0 ? std::max<int64_t>(int64_t(edge) + by, limit) : std::min<int64_t>(int64_t(edge) + by, limit));
  };
  // Each placed child shrinks the shared area, so equal alignments stack in list order: top
  // children 30 and 20 high in a 240 high area start at 0 and 30 and leave 190. SetBounds must not
  // add or remove children during this loop.
  const auto place = [&](TAlign align) {
    for (TControl* c : controls_) {
      if (c->Align() != align || !c->Visible()) continue;
      switch (align) {
        case TAlign::alTop:
          c->SetBounds(area.Left, area.Top, area.Width(), c->Height());
          area.Top = advance(area.Top, c->Height(), area.Bottom);
          break;
        case TAlign::alBottom:
          c->SetBounds(area.Left, advance(area.Bottom, -c->Height(), area.Top), area.Width(), c->Height());
          area.Bottom = advance(area.Bottom, -c->Height(), area.Top);
          break;
        case TAlign::alLeft:
          c->SetBounds(area.Left, area.Top, c->Width(), area.Height());
          area.Left = advance(area.Left, c->Width(), area.Right);
          break;
        case TAlign::alRight:
          c->SetBounds(advance(area.Right, -c->Width(), area.Left), area.Top, c->Width(), area.Height());
          area.Right = advance(area.Right, -c->Width(), area.Left);
          break;
        case TAlign::alClient:
          // The area is not reduced here, so several alClient children get the same rectangle.
          c->SetBounds(area.Left, area.Top, area.Width(), area.Height());
          break;
        case TAlign::alNone:
          break;
      }
    }
  };
  for (TAlign align : {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight, TAlign::alClient}) place(align);
}

TControl* TWinControl::ControlAtPos(TPoint clientPoint) const {
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    TControl* c = *it;
    // A hidden or disabled child lets the point fall through to a sibling beneath it.
    if (c->Visible() && c->Enabled() && c->BoundsRect().Contains(clientPoint)) return c;
  }
  return nullptr;
}

void TWinControl::InvalidateRect(const TRect& clientRect) {
  if (Parent()) Parent()->InvalidateRect(clientRect.Offset(Left(), Top()));
}

void TWinControl::ChangeScale(int32_t M, int32_t D) {
  TControl::ChangeScale(M, D);
  for (TControl* c : controls_) c->ChangeScale(M, D);
}

void TWinControl::AdoptLayoutChild(TComponent* child) {
  // Components that are not controls get no parent here.
  if (auto* control = dynamic_cast<TControl*>(child)) control->SetParent(this);
}

bool TWinControl::RouteMouseToChild(TMessage& Message, TPoint clientPoint) {
  TControl* target = capture_ ? capture_ : ControlAtPos(clientPoint);
  if (!target) return false;
  // The child gets a copy, so the caller's message keeps its own coordinates. For a child at (30,
  // 10), the point (50, 40) becomes (20, 30); under capture the result may be negative.
  TMessage forChild = Message;
  forChild.LParam = PointToLParam(clientPoint.Offset(-target->Left(), -target->Top()));
  target->WndProc(forChild);
  Message.Result = forChild.Result;
  return true;
}

void TWinControl::PaintControls(TCanvas& canvas) {
  const TRect clip = canvas.ClipRect();
  for (TControl* c : controls_) {
    if (!c->Visible() || c->BoundsRect().Intersect(clip).IsEmpty()) continue;
    TCanvas area = canvas.Child(c->BoundsRect());
    c->Paint(area);
  }
}

}  // namespace ui
