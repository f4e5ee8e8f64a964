/*
 * Translates between the launcher's show request and ShowCommand, in both directions, with a
 * normal window for whatever is not matched.
 */
#include "ui/platform/win32/StartupShow.h"

namespace ui::platform::win32 {

ShowCommand ShowCommandFromStartupInfo(DWORD flags, WORD showWindow) {
  // Windows gives showWindow a meaning only when this flag is set.
  if ((flags & STARTF_USESHOWWINDOW) == 0) return ShowCommand::Normal;
  switch (showWindow) {
    case SW_SHOWMAXIMIZED: return ShowCommand::Maximized;
    case SW_SHOWMINNOACTIVE: return ShowCommand::MinimizedNoActivate;
    default: return ShowCommand::Normal;
  }
}

int NativeShowCommand(ShowCommand command) {
  switch (command) {
    case ShowCommand::Maximized: return SW_SHOWMAXIMIZED;
    case ShowCommand::MinimizedNoActivate: return SW_SHOWMINNOACTIVE;
    case ShowCommand::Normal: break;
  }
  return SW_SHOWNORMAL;
}

}  // namespace ui::platform::win32
