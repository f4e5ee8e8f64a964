#pragma once
// _NET_WM_ICON written in one request whose values are made as they are sent: the property of a
// 256-pixel icon is 0.5 MiB as Xlib's longs, which the program would otherwise hold just after
// its first frame, the moment it holds the most.
#include <X11/Xlib.h>

#include <vector>

#include "ui/platform/Platform.h"

namespace ui::platform::x11 {

// Replaces `property` with the images as CARDINALs, as one ChangeProperty request: a window
// manager sees the old value or the whole new one, never a part. False (and nothing sent) when
// the server takes no request that large.
bool WriteIconProperty(Display* display, ::Window window, Atom property, const std::vector<IconImage>& images);

}  // namespace ui::platform::x11
