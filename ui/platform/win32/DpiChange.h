#pragma once
// What a window does when Windows reports a new DPI for it (WM_DPICHANGED): it takes the outer
// rectangle Windows suggests. A maximised window keeps its maximised rectangle from Windows as
// well, and its restored rectangle is scaled: the client size by the ratio of the DPIs, the frame
// as Windows draws it at the new DPI, the top-left corner kept. Plain geometry, no Windows calls.
#include <optional>

#include "ui/classes/Types.h"
#include "ui/platform/Platform.h"

namespace ui::platform::win32 {

struct DpiChange {
  int OldDpi = 96;
  int NewDpi = 96;
  TRect Suggested;          // the outer rectangle Windows suggests
  bool Maximized = false;
  TRect Restored;           // the outer rectangle the window has when restored
  FrameExtents OldFrame;    // the frame around the client area at the old DPI
  FrameExtents NewFrame;    // and at the new one
};

struct DpiChangePlan {
  TRect Window;                   // the outer rectangle to take now
  std::optional<TRect> Restored;  // a maximised window's new restored rectangle
};

DpiChangePlan PlanDpiChange(const DpiChange& change);

}  // namespace ui::platform::win32
