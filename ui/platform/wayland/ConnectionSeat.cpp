// The seat: its pointer while it has one, and its keyboard once taken (Connection.h says when).
#include "ui/platform/wayland/ConnectionListeners.h"
#include "ui/platform/wayland/Keyboard.h"
#include "ui/platform/wayland/Pointer.h"

namespace ui::platform::wayland {

namespace {

void OnSeatCapabilities(void* data, wl_seat*, uint32_t capabilities) {
  ConnectionOf(data).OnSeatCapabilities(capabilities);
}
void OnSeatName(void*, wl_seat*, const char*) {}
const wl_seat_listener kSeatListener = {OnSeatCapabilities, OnSeatName};

}  // namespace

void ListenToSeat(Connection& connection) { wl_seat_add_listener(connection.seat, &kSeatListener, &connection); }

// Runs whenever the seat's capabilities change. A device that stays keeps its object and state;
// one that goes has its object destroyed.
void Connection::OnSeatCapabilities(uint32_t capabilities) {
  const bool hasPointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
  if (hasPointer && !pointer) pointer = std::make_unique<Pointer>(*this);
  if (!hasPointer) pointer.reset();
  seatHasKeyboard_ = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
  if (!seatHasKeyboard_) keyboard.reset();
  // Brings back a keyboard that was taken before and has returned; it must follow the update of
  // seatHasKeyboard_, which TakeKeyboard reads.
  if (keyboardTaken_) TakeKeyboard();
}

// The wish is remembered even while the seat has no keyboard, and a repeated call changes nothing.
void Connection::TakeKeyboard() {
  keyboardTaken_ = true;
  if (seatHasKeyboard_ && !keyboard) keyboard = std::make_unique<Keyboard>(*this);
}

}  // namespace ui::platform::wayland
