#pragma once
// The layer's rectangles as Win32's and back: both are left, top, right and bottom.
#include "ui/platform/win32/WindowsApi.h"

#include "ui/classes/Types.h"

namespace ui::platform::win32 {

inline RECT ToRect(const TRect& r) { return {r.Left, r.Top, r.Right, r.Bottom}; }
inline TRect ToTRect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

}  // namespace ui::platform::win32
