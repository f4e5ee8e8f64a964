#pragma once
// The launcher's show command (a shortcut's "Run: Maximized", `start /min`, CreateProcess's
// STARTUPINFO) as the way the main window is first shown.
#include "ui/platform/win32/WindowsApi.h"

#include "ui/platform/Platform.h"

namespace ui::platform::win32 {

// Maximised for SW_SHOWMAXIMIZED, minimised without activation for SW_SHOWMINNOACTIVE, normal
// for every other request and when the launcher gave none.
ShowCommand ShowCommandFromStartupInfo(DWORD flags, WORD showWindow);

// The ShowWindow command that shows a window that way.
int NativeShowCommand(ShowCommand command);

}  // namespace ui::platform::win32
