#pragma once
// DPI queries and DPI-aware metrics. The functions newer than Windows 7 are looked up when the
// program runs, so that it still starts there, with the system DPI for every monitor.
#include "ui/platform/win32/WindowsApi.h"

#include "ui/platform/Platform.h"

namespace ui::platform::win32 {

int SystemDpi();
int DpiForMonitor(HMONITOR monitor);  // the effective DPI (Windows 8.1 and later)
int DpiForWindow(HWND window);        // the DPI the window is drawn at

// The frame Windows puts around a client area of a window of these styles at a DPI.
FrameExtents FrameForDpi(DWORD style, DWORD exStyle, int dpi);

int SystemMetricForDpi(int index, int dpi);

}  // namespace ui::platform::win32
