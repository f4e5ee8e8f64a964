/*
 * Walks a byte block with one position that moves only after Need has confirmed the bytes are
 * there, so a failed read leaves it unchanged.
 */
#include "ui/classes/Stream.h"

namespace ui {

void TByteReader::Need(std::size_t count) const {
  if (count > Remaining()) throw EReadError("Stream read error: " + std::to_string(count) + " bytes wanted, " +
                                            std::to_string(Remaining()) + " left");
}

uint8_t TByteReader::ReadByte() {
  Need(1);
  return data_[pos_++];
}

int32_t TByteReader::ReadInt32() {
  Need(4);
  uint32_t v = 0;
  // Lowest byte first: 01 02 00 00 gives 1 + 2 * 256 = 513.
  for (int i = 0; i < 4; ++i) v |= uint32_t(data_[pos_ + i]) << (8 * i);
  pos_ += 4;
  return static_cast<int32_t>(v);
}

std::string TByteReader::ReadString(std::size_t length) {
  const auto bytes = ReadBytes(length);
  return std::string(bytes.begin(), bytes.end());
}

// Returns a view, so the underlying block must outlive it.
std::span<const uint8_t> TByteReader::ReadBytes(std::size_t length) {
  Need(length);
  const auto bytes = data_.subspan(pos_, length);
  pos_ += length;
  return bytes;
}

}  // namespace ui
