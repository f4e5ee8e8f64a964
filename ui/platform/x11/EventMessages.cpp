// X pointer and key events as the layer's messages, with the buttons and keys they carry.
#include "ui/platform/x11/EventMessages.h"

#include <X11/Xutil.h>

#include "ui/platform/posix/Keysyms.h"

namespace ui::platform::x11 {

namespace {

uint16_t ButtonFlag(unsigned int button) {
  switch (button) {
    case Button1: return MK_LBUTTON;
    case Button2: return MK_MBUTTON;
    case Button3: return MK_RBUTTON;
    default: return 0;
  }
}

}  // namespace

uint16_t KeyFlags(unsigned int state) {
  uint16_t flags = 0;
  if ((state & Button1Mask) != 0) flags |= MK_LBUTTON;
  if ((state & Button2Mask) != 0) flags |= MK_MBUTTON;
  if ((state & Button3Mask) != 0) flags |= MK_RBUTTON;
  if ((state & ShiftMask) != 0) flags |= MK_SHIFT;
  if ((state & ControlMask) != 0) flags |= MK_CONTROL;
  return flags;
}

PointerEvent PointerEventOf(const XButtonEvent& event) {
  return {event.type == ButtonPress, event.button, event.state, {event.x, event.y}, {event.x_root, event.y_root}};
}

PointerEvent PointerEventOf(const XMotionEvent& event) {
  return {false, 0, event.state, {event.x, event.y}, {event.x_root, event.y_root}};
}

std::optional<TMessage> ButtonMessage(const PointerEvent& event) {
  const bool press = event.press;
  // X gives the state before the event; Windows' flags include the change the message reports.
  uint16_t flags = KeyFlags(event.state);
  if (press) {
    flags = static_cast<uint16_t>(flags | ButtonFlag(event.button));
  } else {
    flags = static_cast<uint16_t>(flags & ~ButtonFlag(event.button));
  }
  switch (event.button) {
    case Button1: return MouseMessage(press ? WM_LBUTTONDOWN : WM_LBUTTONUP, flags, event.client);
    case Button2: return MouseMessage(press ? WM_MBUTTONDOWN : WM_MBUTTONUP, flags, event.client);
    case Button3: return MouseMessage(press ? WM_RBUTTONDOWN : WM_RBUTTONUP, flags, event.client);
    default: break;
  }
  if (!press) return std::nullopt;  // a wheel notch is a press and a release: one message
  const TPoint screen = event.screen;
  switch (event.button) {
    case 4: return WheelMessage(WM_MOUSEWHEEL, WHEEL_DELTA, flags, screen);    // away from the user
    case 5: return WheelMessage(WM_MOUSEWHEEL, -WHEEL_DELTA, flags, screen);   // toward the user
    case 6: return WheelMessage(WM_MOUSEHWHEEL, -WHEEL_DELTA, flags, screen);  // to the left
    case 7: return WheelMessage(WM_MOUSEHWHEEL, WHEEL_DELTA, flags, screen);   // to the right
    default: return std::nullopt;
  }
}

TMessage MotionMessage(const PointerEvent& event) {
  return MouseMessage(WM_MOUSEMOVE, KeyFlags(event.state), event.client);
}

std::optional<TMessage> KeyMessage(XKeyEvent event) {
  // The key's keysym without modifiers: Return, Escape and space mean the same with Shift held.
  return posix::KeyDownForKeysym(static_cast<uint32_t>(XLookupKeysym(&event, 0)));
}

}  // namespace ui::platform::x11
