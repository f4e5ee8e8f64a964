// The native messages the layer handles, passed on as they are; the rest go to DefWindowProc.
#include "ui/platform/win32/MessagePassThrough.h"

namespace ui::platform::win32 {

std::optional<TMessage> ToLayerMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  const auto low32 = [](auto value) { return static_cast<uint32_t>(static_cast<uint64_t>(value) & 0xFFFFFFFFu); };
  TMessage message{msg, low32(wParam), static_cast<int32_t>(low32(lParam)), 0};
  if (IsMouseMessage(msg)) return message;
  switch (msg) {
    case WM_SIZE:
    case WM_PAINT:
    case WM_CLOSE:
    case WM_QUERYENDSESSION:
    case WM_ENDSESSION:
      return message;
    case WM_DPICHANGED:
      message.LParam = 0;
      return message;
    default:
      return std::nullopt;
  }
}

}  // namespace ui::platform::win32
