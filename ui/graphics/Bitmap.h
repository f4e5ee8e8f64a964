#pragma once
// A 24-bit device-independent bitmap: each pixel stored as blue, green, red, rows top first, each
// row padded to a multiple of four bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace ui {

class TBitmap {
 public:
  void SetSize(int width, int height);  // contents are zero after a change of size
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }
  std::size_t RowBytes() const { return rowBytes_; }
  uint8_t* ScanLine(int y) { return pixels_.get() + static_cast<std::size_t>(y) * rowBytes_; }
  const uint8_t* ScanLine(int y) const { return pixels_.get() + static_cast<std::size_t>(y) * rowBytes_; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::size_t rowBytes_ = 0;
  struct Free {
    void operator()(uint8_t* p) const { std::free(p); }
  };
  // calloc: a large block comes zeroed from the system, so sizing a bitmap costs no pass over it.
  std::unique_ptr<uint8_t, Free> pixels_;
};

}  // namespace ui
