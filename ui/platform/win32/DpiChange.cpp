/*
 * Computes the rectangles a window takes after a DPI change; one that is not maximised gets no
 * restored rectangle.
 */
#include "ui/platform/win32/DpiChange.h"

#include "ui/classes/MulDiv.h"

namespace ui::platform::win32 {

DpiChangePlan PlanDpiChange(const DpiChange& change) {
  DpiChangePlan plan{change.Suggested, std::nullopt};
  if (!change.Maximized) return plan;
  const FrameExtents& oldFrame = change.OldFrame;
  const FrameExtents& newFrame = change.NewFrame;
  // The frame comes off before scaling: from 96 to 144 DPI, a width of 416 less 8 and 8 is 400,
  // which becomes 600 plus the new frame.
  const int32_t clientWidth = change.Restored.Width() - oldFrame.Left - oldFrame.Right;
  const int32_t clientHeight = change.Restored.Height() - oldFrame.Top - oldFrame.Bottom;
  plan.Restored = Bounds(change.Restored.Left, change.Restored.Top,
                         MulDiv(clientWidth, change.NewDpi, change.OldDpi) + newFrame.Left + newFrame.Right,
                         MulDiv(clientHeight, change.NewDpi, change.OldDpi) + newFrame.Top + newFrame.Bottom);
  return plan;
}

}  // namespace ui::platform::win32
