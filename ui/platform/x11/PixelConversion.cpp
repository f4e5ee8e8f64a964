// The conversion's tables worked out from the visual's format, and its rows handed to the kernel.
#include "ui/platform/x11/PixelConversion.h"

#include <bit>
#include <utility>

namespace ui::platform::x11 {

namespace {

// countr_zero gives 32 for an empty mask, and shifting a 32-bit value by that much is undefined,
// so an empty mask shifts by 0.
int Shift(uint32_t mask) { return mask == 0 ? 0 : std::countr_zero(mask); }
int Bits(uint32_t mask) { return std::popcount(mask); }

bool IsMasks(const ChannelMasks& masks, uint32_t red, uint32_t green, uint32_t blue) {
  return masks.red == red && masks.green == green && masks.blue == blue;
}

}  // namespace

// Narrowing 255 to 5 bits gives 255 >> 3 = 31. Widening 200 to 10 bits takes two rounds: 200 << 2
// = 800, then a shift of -6 adds 200 >> 6 = 3, making 803.
uint32_t ScaleChannel(uint32_t value, int bits) {
  if (bits <= 0) return 0;
  if (bits <= 8) return value >> (8 - bits);
  uint32_t result = 0;
  int filled = 0;
  while (filled < bits) {  // repeat the 8 bits downwards until the field is full
    const int shift = bits - filled - 8;
    result |= shift >= 0 ? value << shift : value >> -shift;
    filled += 8;
  }
  return result;
}

// With the masks F800, 07E0 and 001F, the colour FF8000 becomes 31 << 11 | 32 << 5 | 0 = FC00.
// Each mask must be one unbroken run of bits, since only its lowest bit and its bit count are
// used.
uint32_t TrueColorPixel(uint32_t rgb, const ChannelMasks& masks) {
  const auto place = [](uint32_t channel, uint32_t mask) { return ScaleChannel(channel, Bits(mask)) << Shift(mask); };
  return place((rgb >> 16) & 0xFF, masks.red) | place((rgb >> 8) & 0xFF, masks.green) | place(rgb & 0xFF, masks.blue);
}

// Starts from the table-driven conversion and only changes the path, so the channel tables are
// filled whichever path is chosen. Both the masks and the pixel size must match: the usual 8-bit
// masks at 24 bits per pixel stay on the tables.
PixelConversion PixelConversion::ForTrueColor(const ChannelMasks& masks, PixelLayout layout) {
  PixelConversion conversion = ForTrueColorByMasks(masks, layout);
  if (layout.bitsPerPixel == 32 && IsMasks(masks, 0xFF0000, 0xFF00, 0xFF)) {
    conversion.path_ = TrueColorPath::Xrgb8888;
  } else if (layout.bitsPerPixel == 16 && IsMasks(masks, 0xF800, 0x07E0, 0x001F)) {
    conversion.path_ = TrueColorPath::Rgb565;
  } else if (layout.bitsPerPixel == 16 && IsMasks(masks, 0x7C00, 0x03E0, 0x001F)) {
    conversion.path_ = TrueColorPath::Rgb555;
  } else if (layout.bitsPerPixel == 32 && IsMasks(masks, 0x3FF00000, 0xFFC00, 0x3FF)) {
    conversion.path_ = TrueColorPath::Xrgb2101010;
  }
  return conversion;
}

PixelConversion PixelConversion::ForTrueColorByMasks(const ChannelMasks& masks, PixelLayout layout) {
  PixelConversion conversion(Kind::RgbMasks, layout);
  conversion.BuildChannelTables(masks);
  return conversion;
}

PixelConversion PixelConversion::ForColourCube(int levels, std::vector<uint32_t> pixels, PixelLayout layout) {
  PixelConversion conversion(Kind::Indexed, layout);
  conversion.indexed_ = IndexedRows::ForCube(levels, std::move(pixels));
  return conversion;
}

PixelConversion PixelConversion::ForGreyRamp(std::vector<uint32_t> pixels, PixelLayout layout) {
  PixelConversion conversion(Kind::Indexed, layout);
  conversion.indexed_ = IndexedRows::ForRamp(std::move(pixels));
  return conversion;
}

// The path alone is not enough: with the other byte order the same masks still need each pixel's
// bytes swapped.
bool PixelConversion::IsIdentity() const {
  return kind_ == Kind::RgbMasks && path_ == TrueColorPath::Xrgb8888 && layout_.msbFirst == kNativeMsbFirst;
}

// Entries are stored already shifted into their field, so a pixel is the OR of three lookups, with
// no scaling left for the row loop.
void PixelConversion::BuildChannelTables(const ChannelMasks& masks) {
  const uint32_t channelMasks[3] = {masks.red, masks.green, masks.blue};
  for (int channel = 0; channel < 3; ++channel) {
    for (uint32_t value = 0; value < 256; ++value) {
      channelTables_[channel][value] = ScaleChannel(value, Bits(channelMasks[channel])) << Shift(channelMasks[channel]);
    }
  }
}

void PixelConversion::ConvertRow(const uint32_t* source, int x, int y, int count, uint8_t* out) const {
  if (count <= 0) return;
  if (kind_ == Kind::RgbMasks) {
    TrueColorRow({path_, layout_.bitsPerPixel, layout_.msbFirst, channelTables_}, trueColorRows_, source, count, out);
  } else {
    // indexed_ is dereferenced unchecked. The constructor is private, and both factories that pass
    // Kind::Indexed fill it before they return.
    indexed_->Convert(source, x, y, count, BytesPerPixel(), layout_.msbFirst, indexedRows_, out);
  }
}

}  // namespace ui::platform::x11
