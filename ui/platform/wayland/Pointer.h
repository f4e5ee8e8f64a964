#pragma once
// The seat's pointer: which of our surfaces it is over and where, the buttons held, and the
// scrolling of the current frame; it posts the mouse messages to the window under it.
#include <wayland-client.h>
#include <wayland-cursor.h>

#include <cstdint>

#include "ui/platform/wayland/AxisTranslation.h"

namespace ui::platform::wayland {

class CompositorConnection;

class Pointer {
 public:
  explicit Pointer(CompositorConnection& connection);
  ~Pointer();
  Pointer(const Pointer&) = delete;
  Pointer& operator=(const Pointer&) = delete;

  // The surface is going away.
  void Forget(wl_surface* surface);

  // For the listener.
  void OnEnter(uint32_t serial, wl_surface* surface, double x, double y);
  void OnLeave(wl_surface* surface);
  void OnMotion(double x, double y);
  void OnButton(uint32_t button, bool pressed);
  void OnAxis(uint32_t axis, double value);
  void OnAxisDiscrete(uint32_t axis, int32_t discrete);
  void OnAxisValue120(uint32_t axis, int32_t value120);
  void OnFrame();

 private:
  TPoint ClientPosition() const;
  // The MK_* flags of a message: the buttons held and the keyboard's Shift and Ctrl.
  uint16_t Keys() const;
  void ShowArrow(uint32_t serial, int scale);
  void Post(TMessage message);
  AxisEvents& Axis(uint32_t axis) { return axis == WL_POINTER_AXIS_HORIZONTAL_SCROLL ? horizontal_ : vertical_; }

  CompositorConnection& connection_;
  wl_pointer* pointer_;
  bool framed_;  // version 5 and later group events into frames
  wl_surface* focus_ = nullptr;
  double x_ = 0;
  double y_ = 0;
  uint16_t buttons_ = 0;  // MK_LBUTTON, MK_RBUTTON, MK_MBUTTON held
  AxisEvents vertical_;
  AxisEvents horizontal_;
  // The arrow over our windows: a client sets its own cursor, or the last one stays.
  wl_cursor_theme* theme_ = nullptr;
  int themeScale_ = 0;
  wl_surface* cursorSurface_ = nullptr;
};

}  // namespace ui::platform::wayland
