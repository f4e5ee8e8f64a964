#pragma once
// A JPEG picture: keeps its bytes, reads only the header when loaded, and decodes once, at the
// first draw, into a bitmap that every later draw reuses (also when that decode failed part-way).
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "ui/graphics/Bitmap.h"
#include "ui/graphics/Graphic.h"

namespace ui {

enum TJPEGScale { jsFullSize, jsHalf, jsQuarter, jsEighth };
enum TJPEGPerformance { jpBestQuality, jpBestSpeed };
enum TJPEGPixelFormat { jf24Bit, jf8Bit };

// How the picture is decoded. A stored picture carries none of these, so every picture decodes
// with the defaults: full size, float IDCT with smooth upsampling, 24-bit colour.
struct TJPEGSettings {
  TJPEGScale Scale = jsFullSize;
  TJPEGPerformance Performance = jpBestQuality;
  TJPEGPixelFormat PixelFormat = jf24Bit;
  bool Grayscale = false;
  bool Smoothing = true;
  bool ProgressiveDisplay = false;
};

class TJPEGImage : public TGraphic {
 public:
  TJPEGImage() = default;
  TJPEGImage(const TJPEGImage&) = delete;  // bytes_ may point into ownedBytes_
  TJPEGImage& operator=(const TJPEGImage&) = delete;
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  bool Empty() const override { return width_ == 0 || height_ == 0; }

  // The stored value: a signed 32-bit little-endian byte count, then that many JPEG bytes.
  void ReadData(TByteReader& reader) override;
  void Draw(TCanvas& canvas, const TRect& rect) override;

  const TJPEGSettings& Settings() const { return settings_; }
  bool IsGrayscale() const { return grayscale_; }
  bool HasMultipleScans() const { return multipleScans_; }
  bool HasDecodedBitmap() const { return decoded_ != nullptr; }
  const TBitmap* DecodedBitmap() const { return decoded_.get(); }

 private:
  void Decode();

  TJPEGSettings settings_;
  std::span<const uint8_t> bytes_;       // the picture: in ownedBytes_, or built into the program
  std::vector<uint8_t> ownedBytes_;
  int width_ = 0;
  int height_ = 0;
  bool grayscale_ = false;
  bool multipleScans_ = false;
  std::unique_ptr<TBitmap> decoded_;
};

}  // namespace ui
