#pragma once
// The screen's effective DPI and the work area of the monitor nearest a rectangle.
#include <string_view>

#include "ui/classes/Types.h"
#include "ui/platform/x11/ServerConnection.h"

namespace ui::platform::x11 {

constexpr int kDefaultDpi = 96;

// The value of the "Xft.dpi" resource in a resource-manager string, rounded to an integer;
// 0 when it is absent or not a positive number.
int ParseXftDpi(std::string_view resources);

// Xft.dpi from the root window's RESOURCE_MANAGER property as it is now (XResourceManagerString
// is a copy taken when the display was opened); 96 when absent.
int ReadDpi(ServerConnection& connection);

// The monitor nearest the rectangle (the largest overlap, else the shortest distance), from
// RandR; the whole screen without RandR 1.5.
TRect MonitorForRect(ServerConnection& connection, const TRect& screenRect);

// The primary monitor (the first one when none is marked primary).
TRect PrimaryMonitor(ServerConnection& connection);

// _NET_WORKAREA of the current desktop intersected with the monitor nearest the rectangle; the
// monitor's rectangle when the root has no _NET_WORKAREA.
TRect WorkAreaForRect(ServerConnection& connection, const TRect& screenRect);

}  // namespace ui::platform::x11
