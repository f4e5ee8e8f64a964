#pragma once
// Native window messages as the layer's messages. The layer's numbers and packings are Windows'
// own, so this is a pass-through for the messages the layer handles; everything else stays with
// the default window procedure.
#include "ui/platform/win32/WindowsApi.h"

#include <optional>

#include "ui/classes/Messages.h"

namespace ui::platform::win32 {

// The message for the form, or nothing when the layer does not handle that message. The
// parameters keep their low 32 bits, which hold all these messages carry (WM_DPICHANGED's
// suggested rectangle, a pointer, is taken by the window itself and not passed on).
std::optional<TMessage> ToLayerMessage(UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace ui::platform::win32
