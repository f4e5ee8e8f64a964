#pragma once
// Reading little-endian values from a byte block; running past its end raises EReadError.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "ui/classes/Exception.h"

namespace ui {

class TByteReader {
 public:
  explicit TByteReader(std::span<const uint8_t> data) : data_(data) {}

  uint8_t ReadByte();
  int32_t ReadInt32();
  std::string ReadString(std::size_t length);
  std::span<const uint8_t> ReadBytes(std::size_t length);
  std::size_t Remaining() const { return data_.size() - pos_; }
  bool AtEnd() const { return pos_ == data_.size(); }

 private:
  void Need(std::size_t count) const;
  std::span<const uint8_t> data_;
  std::size_t pos_ = 0;
};

}  // namespace ui
