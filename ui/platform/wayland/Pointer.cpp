/*
 * Turns wl_pointer events into mouse messages for the window under the pointer. Enter records the
 * focus and position and shows the arrow; motion and buttons post at once, while axis events
 * gather in vertical_ and horizontal_ until OnFrame translates and clears them. Each message takes
 * its position from the last enter or motion, converted at the window's DPI, and its flags from
 * the buttons held and the keyboard. Without a focused window, nothing is posted.
 */
#include "ui/platform/wayland/Pointer.h"

#include <linux/input-event-codes.h>

#include <algorithm>

#include "ui/platform/wayland/CompositorConnection.h"
#include "ui/platform/wayland/Keyboard.h"
#include "ui/platform/wayland/Scale.h"
#include "ui/platform/wayland/WaylandWindow.h"

namespace ui::platform::wayland {

namespace {

Pointer& PointerOf(void* data) { return *static_cast<Pointer*>(data); }

void OnPointerEnter(void* data, wl_pointer*, uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
  PointerOf(data).OnEnter(serial, surface, wl_fixed_to_double(x), wl_fixed_to_double(y));
}
void OnPointerLeave(void* data, wl_pointer*, uint32_t, wl_surface* surface) { PointerOf(data).OnLeave(surface); }
void OnPointerMotion(void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
  PointerOf(data).OnMotion(wl_fixed_to_double(x), wl_fixed_to_double(y));
}
void OnPointerButton(void* data, wl_pointer*, uint32_t, uint32_t, uint32_t button, uint32_t state) {
  PointerOf(data).OnButton(button, state == WL_POINTER_BUTTON_STATE_PRESSED);
}
void OnPointerAxis(void* data, wl_pointer*, uint32_t, uint32_t axis, wl_fixed_t value) {
  PointerOf(data).OnAxis(axis, wl_fixed_to_double(value));
}
void OnPointerFrame(void* data, wl_pointer*) { PointerOf(data).OnFrame(); }
void OnPointerAxisSource(void*, wl_pointer*, uint32_t) {}
void OnPointerAxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
void OnPointerAxisDiscrete(void* data, wl_pointer*, uint32_t axis, int32_t discrete) {
  PointerOf(data).OnAxisDiscrete(axis, discrete);
}
void OnPointerAxisValue120(void* data, wl_pointer*, uint32_t axis, int32_t value120) {
  PointerOf(data).OnAxisValue120(axis, value120);
}
// Set member by member on a zeroed listener: newer libwayland adds members for events of seat
// versions above the one bound (8), which it never sends, and a positional list for the older
// one would leave them out (-Wmissing-field-initializers).
constexpr wl_pointer_listener kPointerListener = [] {
  wl_pointer_listener listener{};
  listener.enter = OnPointerEnter;
  listener.leave = OnPointerLeave;
  listener.motion = OnPointerMotion;
  listener.button = OnPointerButton;
  listener.axis = OnPointerAxis;
  listener.frame = OnPointerFrame;
  listener.axis_source = OnPointerAxisSource;
  listener.axis_stop = OnPointerAxisStop;
  listener.axis_discrete = OnPointerAxisDiscrete;
  listener.axis_value120 = OnPointerAxisValue120;
  return listener;
}();

// Zero means a button without a flag, by which OnButton knows to ignore it.
uint16_t ButtonFlag(uint32_t button) {
  switch (button) {
    case BTN_LEFT: return MK_LBUTTON;
    case BTN_RIGHT: return MK_RBUTTON;
    case BTN_MIDDLE: return MK_MBUTTON;
    default: return 0;
  }
}

// OnButton lets only the three buttons with a flag through, so the default case is the middle one.
uint32_t ButtonMessage(uint32_t button, bool pressed) {
  switch (button) {
    case BTN_LEFT: return pressed ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case BTN_RIGHT: return pressed ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    default: return pressed ? WM_MBUTTONDOWN : WM_MBUTTONUP;
  }
}

}  // namespace

// framed_ asks pointer_ for its version, so pointer_ has to stay declared before it.
Pointer::Pointer(CompositorConnection& connection)
    : connection_(connection),
      pointer_(wl_seat_get_pointer(connection.seat)),
      framed_(wl_pointer_get_version(pointer_) >= WL_POINTER_FRAME_SINCE_VERSION) {
  wl_pointer_add_listener(pointer_, &kPointerListener, this);
}

Pointer::~Pointer() {
  if (cursorSurface_ != nullptr) wl_surface_destroy(cursorSurface_);
  if (theme_ != nullptr) wl_cursor_theme_destroy(theme_);
  // As with the keyboard, the release request needs a recent enough version of the object.
  if (wl_pointer_get_version(pointer_) >= WL_POINTER_RELEASE_SINCE_VERSION) {
    wl_pointer_release(pointer_);
  } else {
    wl_pointer_destroy(pointer_);
  }
}

void Pointer::Forget(wl_surface* surface) {
  if (focus_ == surface) focus_ = nullptr;
}

void Pointer::OnEnter(uint32_t serial, wl_surface* surface, double x, double y) {
  // Title bars that libdecor draws are surfaces too, but not windows of ours.
  const WaylandWindow* window = connection_.windows.Find(surface);
  // A null focus makes Post drop whatever happens over such a title bar until the next enter.
  focus_ = window != nullptr ? surface : nullptr;
  x_ = x;
  y_ = y;
  // Enter does not tell which buttons are down, so the count of held ones starts from none.
  buttons_ = 0;
  // The cursor takes whole scales only, rounded down: 192 DPI gives 2 and 144 gives 1. Below 96
  // the division gives 0, which is raised to 1.
  if (window != nullptr) ShowArrow(serial, std::max(window->Dpi() / 96, 1));
}

// The theme's arrow (libwayland-cursor has one built in where no theme is installed), drawn at
// the window's scale.
void Pointer::ShowArrow(uint32_t serial, int scale) {
  constexpr int kCursorSize = 24;
  // The theme is loaded for one pixel size, 48 at scale 2, so it is kept until the pointer enters
  // a window of another scale.
  if (theme_ == nullptr || themeScale_ != scale) {
    if (theme_ != nullptr) wl_cursor_theme_destroy(theme_);
    theme_ = wl_cursor_theme_load(nullptr, kCursorSize * scale, connection_.shm);
    themeScale_ = scale;
  }
  wl_cursor* cursor = theme_ != nullptr ? wl_cursor_theme_get_cursor(theme_, "left_ptr") : nullptr;
  if (cursor == nullptr || cursor->image_count == 0) return;
  // Only the first image is shown, so an animated cursor stands still.
  wl_cursor_image* image = cursor->images[0];
  wl_buffer* buffer = wl_cursor_image_get_buffer(image);
  if (buffer == nullptr) return;
  if (cursorSurface_ == nullptr) cursorSurface_ = wl_compositor_create_surface(connection_.compositor);
  wl_surface_attach(cursorSurface_, buffer, 0, 0);
  wl_surface_set_buffer_scale(cursorSurface_, scale);
  // Damage is given in buffer pixels, hence the image's size undivided.
  wl_surface_damage_buffer(cursorSurface_, 0, 0, static_cast<int32_t>(image->width), static_cast<int32_t>(image->height));
  wl_surface_commit(cursorSurface_);
  // The hotspot is in surface units, unlike the image's: 8 pixels at scale 2 become 4. The serial
  // must be the one of the enter event.
  wl_pointer_set_cursor(pointer_, serial, cursorSurface_, static_cast<int32_t>(image->hotspot_x) / scale,
                        static_cast<int32_t>(image->hotspot_y) / scale);
}

void Pointer::OnLeave(wl_surface* surface) {
  // buttons_ keeps its value here; the next enter clears it.
  if (focus_ == surface) focus_ = nullptr;
}

void Pointer::OnMotion(double x, double y) {
  x_ = x;
  y_ = y;
  Post(MouseMessage(WM_MOUSEMOVE, Keys(), ClientPosition()));
}

void Pointer::OnButton(uint32_t button, bool pressed) {
  const uint16_t flag = ButtonFlag(button);
  if (flag == 0) return;  // side and extra buttons have no message here
  // With left held (1), pressing right (2) makes 3; releasing left then leaves 2.
  buttons_ = static_cast<uint16_t>(pressed ? buttons_ | flag : buttons_ & ~flag);
  // Windows' flags include the change the message reports.
  Post(MouseMessage(ButtonMessage(button, pressed), Keys(), ClientPosition()));
}

void Pointer::OnAxis(uint32_t axis, double value) {
  AxisEvents& events = Axis(axis);
  // Several axis events may fall into one frame; their values add up until OnFrame reads them.
  events.moved = true;
  events.value += value;
  // Before version 5 no frame event comes, so each axis event has to end its own frame.
  if (!framed_) OnFrame();
}

void Pointer::OnAxisDiscrete(uint32_t axis, int32_t discrete) {
  AxisEvents& events = Axis(axis);
  // Stays empty until a step event arrives, so that "none sent" differs from a sum of zero.
  events.discrete = events.discrete.value_or(0) + discrete;
}

void Pointer::OnAxisValue120(uint32_t axis, int32_t value120) {
  AxisEvents& events = Axis(axis);
  // In 120ths of a wheel step: two events of 60 in a frame make one step.
  events.value120 = events.value120.value_or(0) + value120;
}

// One message per axis that moved in the frame.
void Pointer::OnFrame() {
  // Position and keys are read once, so both axes of a frame report the same ones.
  const TPoint at = ClientPosition();
  const uint16_t keys = Keys();
  if (auto message = AxisMessage(true, vertical_, keys, at)) Post(*message);
  if (auto message = AxisMessage(false, horizontal_, keys, at)) Post(*message);
  // Cleared whether or not a message came of them, so the next frame starts empty.
  vertical_ = {};
  horizontal_ = {};
}

TPoint Pointer::ClientPosition() const {
  // Looked up each time by surface, so no window pointer is kept here. Without a window 96 DPI is
  // used, at scale 1.
  const WaylandWindow* window = focus_ != nullptr ? connection_.windows.Find(focus_) : nullptr;
  const int dpi = window != nullptr ? window->Dpi() : 96;
  return {PointerToClient(x_, dpi), PointerToClient(y_, dpi)};
}

uint16_t Pointer::Keys() const {
  // A seat may have no keyboard; then only the buttons count.
  return static_cast<uint16_t>(buttons_ | (connection_.keyboard ? connection_.keyboard->Keys() : 0));
}

void Pointer::Post(TMessage message) {
  if (focus_ != nullptr) connection_.windows.Post(focus_, message);
}

}  // namespace ui::platform::wayland
