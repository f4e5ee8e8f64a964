#pragma once
// Rows of the 32-bit surface (native uint32_t 0xFFRRGGBB) written in the pixel format of the
// window's visual: TrueColor of any masks and 8 to 32 bits per pixel, or an indexed (PseudoColor,
// StaticColor, GrayScale, StaticGray) visual through a colour cube or grey ramp with ordered
// dithering. What the visual says (masks, colormap entries, byte order) is worked out here; the
// row loops are the processor-specific kernels of surface/ (TrueColorRows, IndexedRow). Pure
// functions of the format: no server is needed, so the tests run them directly.
#include <cstdint>
#include <optional>
#include <vector>

#include "ui/platform/surface/ConvertedImage.h"
#include "ui/platform/surface/IndexedRow.h"
#include "ui/platform/surface/TrueColorRows.h"

namespace ui::platform::x11 {

// How an image stores its pixels: what the server's pixmap format and the visual say.
struct PixelLayout {
  int bitsPerPixel = 32;  // 8, 16, 24 or 32
  bool msbFirst = false;  // the image's byte order (the server's, not ours)
};

struct ChannelMasks {
  uint32_t red = 0xFF0000;
  uint32_t green = 0xFF00;
  uint32_t blue = 0xFF;
};

// An 8-bit channel value widened or narrowed to `bits` bits: the top bits when narrowing, the
// bits repeated when widening, so that 0 and 255 stay black and full (255 -> 1023 at 10 bits).
uint32_t ScaleChannel(uint32_t value, int bits);

// The TrueColor pixel value of a 0x00RRGGBB colour.
uint32_t TrueColorPixel(uint32_t rgb, const ChannelMasks& masks);

class PixelConversion final : public RowConversion {
 public:
  static PixelConversion ForTrueColor(const ChannelMasks& masks, PixelLayout layout);
  // The same format always through the per-channel tables, to check the named loops against.
  static PixelConversion ForTrueColorByMasks(const ChannelMasks& masks, PixelLayout layout);
  // A colour cube of levels^3 entries, index (r * levels + g) * levels + b, each the pixel
  // value the colormap gave that colour.
  static PixelConversion ForColourCube(int levels, std::vector<uint32_t> pixels, PixelLayout layout);
  // A grey ramp of pixels.size() levels, darkest first.
  static PixelConversion ForGreyRamp(std::vector<uint32_t> pixels, PixelLayout layout);

  // The surface's own format in our byte order: the surface can be the image itself.
  bool IsIdentity() const;
  TrueColorPath Path() const { return path_; }
  int BytesPerPixel() const override { return layout_.bitsPerPixel / 8; }
  // Dithering depends on the pixel's place; TrueColor does not.
  bool DependsOnPlace() const override { return kind_ == Kind::Indexed; }

  // An 8-bit indexed visual's rows on the copy given (one of IndexedRowCopies) rather than the
  // fastest, which every conversion takes otherwise.
  void UseIndexedRows(InstructionSet copy) { indexedRows_ = copy; }
  // The same for TrueColor rows: the copy given, one of TrueColorRowCopies.
  void UseTrueColorRows(InstructionSet copy) { trueColorRows_ = copy; }

  // Writes `count` surface pixels, which lie at (x, y) of the window, to `out`, the place of
  // pixel x in the image row. Dithering depends on (x, y) only, so a repainted part matches
  // its surroundings.
  void ConvertRow(const uint32_t* source, int x, int y, int count, uint8_t* out) const override;

 private:
  enum class Kind { RgbMasks, Indexed };
  PixelConversion(Kind kind, PixelLayout layout) : kind_(kind), layout_(layout) {}
  void BuildChannelTables(const ChannelMasks& masks);

  Kind kind_;
  PixelLayout layout_;
  TrueColorPath path_ = TrueColorPath::Masks;
  ChannelTables channelTables_{};
  std::optional<IndexedRows> indexed_;  // the cube or ramp of an indexed visual
  InstructionSet indexedRows_ = IndexedRowCopies().Fastest();
  InstructionSet trueColorRows_ = TrueColorRowCopies().Fastest();
};

}  // namespace ui::platform::x11
