#pragma once
// The one rule of a modal box, for every backend that runs its own box: while the box is up, only
// it takes pointer and key input, as Windows disables a box's owner. Every other message (paint,
// size, close, a DPI change) still reaches every window.
#include "ui/classes/Messages.h"

namespace ui::platform {

// Whether `message` for `window` is held back while `modal` (null: none) is up.
template <typename WindowId>
bool HeldBackByModal(const TMessage& message, const WindowId* window, const WindowId* modal) {
  return modal != nullptr && window != modal && IsInputMessage(message.Msg);
}

}  // namespace ui::platform
