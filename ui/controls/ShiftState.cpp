/*
 * Translates mouse message flags into a shift set, testing each one separately, so MK_SHIFT with
 * MK_LBUTTON yields both ssShift and ssLeft.
 */
#include "ui/controls/ShiftState.h"

#include "ui/classes/Messages.h"

namespace ui {

TShiftState KeysToShiftState(uint16_t keys) {
  TShiftState shift;
  if (keys & MK_SHIFT) shift.Include(TShiftStateItem::ssShift);
  if (keys & MK_CONTROL) shift.Include(TShiftStateItem::ssCtrl);
  if (keys & MK_LBUTTON) shift.Include(TShiftStateItem::ssLeft);
  if (keys & MK_RBUTTON) shift.Include(TShiftStateItem::ssRight);
  if (keys & MK_MBUTTON) shift.Include(TShiftStateItem::ssMiddle);
  return shift;
}

}  // namespace ui
