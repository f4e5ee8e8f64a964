#pragma once
// The state of the modifier keys and mouse buttons that comes with a mouse event: a set over
// eleven items, held in 16 bits.
#include <cstdint>
#include <initializer_list>

namespace ui {

enum class TShiftStateItem : uint8_t {
  ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble, ssTouch, ssPen, ssCommand, ssHorizontal
};

class TShiftState {
 public:
  constexpr TShiftState() = default;
  constexpr TShiftState(std::initializer_list<TShiftStateItem> items) {
    for (auto item : items) Include(item);
  }
  constexpr void Include(TShiftStateItem item) { bits_ = uint16_t(bits_ | Bit(item)); }
  constexpr bool Contains(TShiftStateItem item) const { return (bits_ & Bit(item)) != 0; }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr uint16_t Bits() const { return bits_; }
  friend constexpr bool operator==(TShiftState, TShiftState) = default;

 private:
  static constexpr uint16_t Bit(TShiftStateItem item) { return uint16_t(1u << static_cast<unsigned>(item)); }
  uint16_t bits_ = 0;
};

// The shift state that the MK_* key and button flags of a mouse message describe.
TShiftState KeysToShiftState(uint16_t keys);

}  // namespace ui
