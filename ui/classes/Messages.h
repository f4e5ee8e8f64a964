#pragma once
// Window messages: the record every control's WndProc takes, the numbers the layer uses, and the
// one place where their parameters are packed and unpacked. The numbers and packings are those of
// the Windows messages of the same names, so a Windows backend passes messages through unchanged.
// They sit beside the basic types, below the platform interface: a backend builds every message
// it sends with the functions below and never packs a parameter by hand.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "ui/classes/Types.h"

namespace ui {

struct TMessage {
  uint32_t Msg = 0;
  uint32_t WParam = 0;
  int32_t LParam = 0;
  int32_t Result = 0;
};

constexpr uint32_t WM_DESTROY = 0x0002;
constexpr uint32_t WM_SIZE = 0x0005;          // WParam: SIZE_*; LParam: client width | height << 16
constexpr uint32_t WM_PAINT = 0x000F;
constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_QUERYENDSESSION = 0x0011;
constexpr uint32_t WM_ERASEBKGND = 0x0014;
constexpr uint32_t WM_ENDSESSION = 0x0016;    // WParam: nonzero when the session really ends
constexpr uint32_t WM_KEYDOWN = 0x0100;       // WParam: VK_* key; LParam: repeat count | scan code << 16
constexpr uint32_t WM_MOUSEFIRST = 0x0200;
constexpr uint32_t WM_MOUSEMOVE = 0x0200;     // LParam: client x | y << 16; WParam: MK_* flags
constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr uint32_t WM_LBUTTONUP = 0x0202;
constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr uint32_t WM_RBUTTONUP = 0x0205;
constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr uint32_t WM_MBUTTONUP = 0x0208;
constexpr uint32_t WM_MOUSEWHEEL = 0x020A;    // WParam: MK_* flags | delta << 16; LParam: screen x | y << 16
constexpr uint32_t WM_MOUSEHWHEEL = 0x020E;   // as WM_MOUSEWHEEL, delta positive to the right
constexpr uint32_t WM_MOUSELAST = 0x020E;
constexpr uint32_t WM_DPICHANGED = 0x02E0;    // WParam: new dpi | new dpi << 16

constexpr uint32_t SIZE_RESTORED = 0;
constexpr uint32_t SIZE_MINIMIZED = 1;
constexpr uint32_t SIZE_MAXIMIZED = 2;

constexpr uint32_t MK_LBUTTON = 0x0001;
constexpr uint32_t MK_RBUTTON = 0x0002;
constexpr uint32_t MK_SHIFT = 0x0004;
constexpr uint32_t MK_CONTROL = 0x0008;
constexpr uint32_t MK_MBUTTON = 0x0010;

// The keys that a backend turns into WM_KEYDOWN: those that answer a message box.
constexpr uint16_t VK_RETURN = 0x0D;
constexpr uint16_t VK_ESCAPE = 0x1B;
constexpr uint16_t VK_SPACE = 0x20;

constexpr int WHEEL_DELTA = 120;  // one notch of an ordinary wheel

inline bool IsMouseMessage(uint32_t msg) { return msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST; }
inline bool IsWheelMessage(uint32_t msg) { return msg == WM_MOUSEWHEEL || msg == WM_MOUSEHWHEEL; }
inline bool IsInputMessage(uint32_t msg) { return IsMouseMessage(msg) || msg == WM_KEYDOWN; }

inline uint16_t LoWord(uint32_t v) { return static_cast<uint16_t>(v & 0xFFFF); }
inline uint16_t HiWord(uint32_t v) { return static_cast<uint16_t>(v >> 16); }
inline uint32_t MakeLong(uint16_t lo, uint16_t hi) { return uint32_t(lo) | (uint32_t(hi) << 16); }

// A point packed into LParam, each coordinate as its low 16 bits.
inline int32_t PointToLParam(TPoint p) {
  return static_cast<int32_t>(MakeLong(static_cast<uint16_t>(p.X), static_cast<uint16_t>(p.Y)));
}
// The packed point read back with signed coordinates (screen positions can be negative).
inline TPoint LParamToPoint(int32_t lparam) {
  const auto v = static_cast<uint32_t>(lparam);
  return {static_cast<int16_t>(LoWord(v)), static_cast<int16_t>(HiWord(v))};
}

// The messages a backend sends, each built in one place.

// The client area's new size; each side is held in 16 bits, as Windows holds it.
inline TMessage SizeMessage(int width, int height, uint32_t kind = SIZE_RESTORED) {
  return {WM_SIZE, kind, static_cast<int32_t>(MakeLong(static_cast<uint16_t>(width), static_cast<uint16_t>(height))), 0};
}
inline int SizeMessageWidth(const TMessage& m) { return LoWord(static_cast<uint32_t>(m.LParam)); }
inline int SizeMessageHeight(const TMessage& m) { return HiWord(static_cast<uint32_t>(m.LParam)); }

// The window's new DPI, the same on both axes.
inline TMessage DpiChangedMessage(int dpi) {
  return {WM_DPICHANGED, MakeLong(static_cast<uint16_t>(dpi), static_cast<uint16_t>(dpi)), 0, 0};
}
inline int DpiChangedMessageDpi(const TMessage& m) { return LoWord(m.WParam); }

// The session is ending, or the process was asked to end: either way the window goes.
inline TMessage EndSessionMessage() { return {WM_ENDSESSION, 1, 0, 0}; }

// A key pressed once (not repeated); the scan code is not told.
inline TMessage KeyDownMessage(uint16_t virtualKey) { return {WM_KEYDOWN, virtualKey, 1, 0}; }

inline TMessage CloseMessage() { return {WM_CLOSE, 0, 0, 0}; }
inline TMessage PaintMessage() { return {WM_PAINT, 0, 0, 0}; }

// A pointer move or button message at a client position; keyFlags are the MK_* flags after the
// change the message reports.
inline TMessage MouseMessage(uint32_t msg, uint16_t keyFlags, TPoint client) {
  return {msg, keyFlags, PointToLParam(client), 0};
}

// Where the pointer of a mouse message is, on every backend. A wheel message, as Windows sends it,
// tells the pointer's position on the screen; every other mouse message tells it in the client
// area. A backend packs the screen position its window system reported with the event, and its
// window's ClientOrigin() (ui/platform/Platform.h) tells where the client area was on the screen
// for that same event; a window system that shows a client no screen (Wayland) makes the
// surface its screen: the position is the surface-local one and the origin is (0, 0). The form
// takes the client point from the two once (WheelMessageClientPoint), before it routes the
// message; nothing else converts it.

// A wheel step at a screen position; delta is in units of WHEEL_DELTA per notch, up or right
// positive.
inline TMessage WheelMessage(uint32_t msg, int16_t delta, uint16_t keyFlags, TPoint screen) {
  return {msg, MakeLong(keyFlags, static_cast<uint16_t>(delta)), PointToLParam(screen), 0};
}
// The client point of a wheel message, given the client area's top-left on the screen.
inline TPoint WheelMessageClientPoint(const TMessage& m, TPoint clientOrigin) {
  const TPoint screen = LParamToPoint(m.LParam);
  return {SaturateCoordinate(int64_t(screen.X) - clientOrigin.X), SaturateCoordinate(int64_t(screen.Y) - clientOrigin.Y)};
}
// The wheel delta of a turn of `notches` (a fraction of a notch from a fine wheel or a touchpad,
// up or right positive): rounded to whole wheel units, at least one unit so that the slowest stroke
// keeps its direction (none is 0), and held within the 16 bits the message carries.
inline int16_t WheelDeltaOfNotches(double notches) {
  const double delta = notches * WHEEL_DELTA;
  if (delta == 0 || std::isnan(delta)) return 0;
  const double rounded = std::round(delta);
  const double kept = rounded != 0 ? rounded : std::copysign(1.0, delta);
  return static_cast<int16_t>(std::clamp(kept, double(std::numeric_limits<int16_t>::min()),
                                         double(std::numeric_limits<int16_t>::max())));
}
inline int16_t WheelMessageDelta(const TMessage& m) { return static_cast<int16_t>(HiWord(m.WParam)); }
inline uint16_t MessageKeyFlags(const TMessage& m) { return LoWord(m.WParam); }

}  // namespace ui
