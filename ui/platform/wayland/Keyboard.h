#pragma once
// The seat's keyboard: the keymap the compositor sends (read with xkbcommon: every keyboard, a
// virtual one too, may bring its own) turns the keys pressed in our windows into WM_KEYDOWN for
// the window that has the keyboard focus, and keeps the Shift and Ctrl flags for the pointer's
// messages.
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdint>

namespace ui::platform::wayland {

class CompositorConnection;

class Keyboard {
 public:
  explicit Keyboard(CompositorConnection& connection);
  ~Keyboard();
  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;

  // The surface is going away.
  void Forget(wl_surface* surface);
  // MK_SHIFT and MK_CONTROL as the compositor last told them while a window of ours had the
  // keyboard; none while it has not: the compositor tells no other client's keys.
  uint16_t Keys() const { return keys_; }

  // For the listener.
  void OnKeymap(uint32_t format, int fd, uint32_t size);
  void OnEnter(wl_surface* surface) { focus_ = surface; }
  void OnLeave(wl_surface* surface);
  void OnKey(uint32_t key, bool pressed);
  void OnModifiers(uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group);

 private:
  void DropKeymap();

  CompositorConnection& connection_;
  wl_keyboard* keyboard_;
  xkb_context* context_;
  xkb_keymap* keymap_ = nullptr;  // null until the compositor sends one
  xkb_state* state_ = nullptr;
  wl_surface* focus_ = nullptr;
  uint16_t keys_ = 0;
};

}  // namespace ui::platform::wayland
