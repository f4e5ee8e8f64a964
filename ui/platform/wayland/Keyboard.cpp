/*
 * Turns wl_keyboard events into WM_KEYDOWN messages and keeps the modifier flags for others to
 * read. The listener functions recover the Keyboard from the data pointer and forward to its
 * methods. A keymap has to arrive before keys or modifiers count, because both need the xkb state
 * built from it; a key also needs a focused surface, to which its message is posted.
 */
#include "ui/platform/wayland/Keyboard.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

#include "ui/platform/posix/Keysyms.h"
#include "ui/platform/wayland/CompositorConnection.h"
#include "ui/platform/wayland/KeyFlags.h"

namespace ui::platform::wayland {

namespace {

Keyboard& KeyboardOf(void* data) { return *static_cast<Keyboard*>(data); }

void OnKeyboardKeymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
  KeyboardOf(data).OnKeymap(format, fd, size);
}
void OnKeyboardEnter(void* data, wl_keyboard*, uint32_t, wl_surface* surface, wl_array*) {
  KeyboardOf(data).OnEnter(surface);
}
void OnKeyboardLeave(void* data, wl_keyboard*, uint32_t, wl_surface* surface) { KeyboardOf(data).OnLeave(surface); }
void OnKeyboardKey(void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t key, uint32_t state) {
  KeyboardOf(data).OnKey(key, state == WL_KEYBOARD_KEY_STATE_PRESSED);
}
void OnKeyboardModifiers(void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched, uint32_t locked,
                         uint32_t group) {
  KeyboardOf(data).OnModifiers(depressed, latched, locked, group);
}
void OnKeyboardRepeatInfo(void*, wl_keyboard*, int32_t, int32_t) {}
const wl_keyboard_listener kKeyboardListener = {OnKeyboardKeymap, OnKeyboardEnter,     OnKeyboardLeave,
                                                OnKeyboardKey,    OnKeyboardModifiers, OnKeyboardRepeatInfo};

// xkbcommon numbers keys as X does: the evdev code plus 8.
constexpr uint32_t kEvdevToXkb = 8;

}  // namespace

Keyboard::Keyboard(CompositorConnection& connection)
    : connection_(connection),
      keyboard_(wl_seat_get_keyboard(connection.seat)),
      context_(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {
  wl_keyboard_add_listener(keyboard_, &kKeyboardListener, this);
}

Keyboard::~Keyboard() {
  DropKeymap();
  if (context_ != nullptr) xkb_context_unref(context_);
  // The release request exists only from a certain seat version on; below it just the client's
  // proxy can be destroyed.
  if (wl_keyboard_get_version(keyboard_) >= WL_KEYBOARD_RELEASE_SINCE_VERSION) {
    wl_keyboard_release(keyboard_);
  } else {
    wl_keyboard_destroy(keyboard_);
  }
}

void Keyboard::Forget(wl_surface* surface) {
  // Compared first, so that a surface without the focus does not take it from the one that has it.
  if (focus_ == surface) focus_ = nullptr;
}

void Keyboard::OnLeave(wl_surface* surface) {
  Forget(surface);
  keys_ = 0;
}

void Keyboard::DropKeymap() {
  if (state_ != nullptr) xkb_state_unref(state_);
  if (keymap_ != nullptr) xkb_keymap_unref(keymap_);
  state_ = nullptr;
  keymap_ = nullptr;
  // The flags were read from the state dropped here; the next modifiers event sets them anew.
  keys_ = 0;
}

// A keymap we cannot read leaves the keys untranslated until the next one.
void Keyboard::OnKeymap(uint32_t format, int fd, uint32_t size) {
  DropKeymap();
  if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && context_ != nullptr && size > 0) {
    // Private: since version 7 the compositor may hand out a mapping we must not write to.
    void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (text != MAP_FAILED) {
      const char* chars = static_cast<const char*>(text);
      // The size counts the terminating NUL, which xkbcommon's length must not; strnlen also stops
      // at the mapping's end if there is none.
      keymap_ = xkb_keymap_new_from_buffer(context_, chars, strnlen(chars, size), XKB_KEYMAP_FORMAT_TEXT_V1,
                                           XKB_KEYMAP_COMPILE_NO_FLAGS);
      munmap(text, size);
    }
    if (keymap_ != nullptr) state_ = xkb_state_new(keymap_);
  }
  // The descriptor is ours on every path, also for a format we do not read.
  close(fd);
}

void Keyboard::OnKey(uint32_t key, bool pressed) {
  if (!pressed || state_ == nullptr || focus_ == nullptr) return;
  // KEY_A is evdev code 30, so xkbcommon is asked for 38. The keysym follows the modifiers and
  // group last set in OnModifiers.
  const xkb_keysym_t keysym = xkb_state_key_get_one_sym(state_, key + kEvdevToXkb);
  if (auto message = posix::KeyDownForKeysym(keysym)) connection_.windows.Post(focus_, *message);
}

void Keyboard::OnModifiers(uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group) {
  if (state_ == nullptr) return;
  // The masks replace the whole modifier state, so key presses are not fed into it. The zeros are
  // the depressed and latched layouts; the group goes in as the locked one.
  xkb_state_update_mask(state_, depressed, latched, locked, 0, 0, group);
  keys_ = KeyFlags(state_);
}

}  // namespace ui::platform::wayland
