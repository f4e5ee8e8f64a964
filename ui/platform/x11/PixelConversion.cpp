// The conversion's tables worked out from the visual's format, and the choice of row loop.
#include "ui/platform/x11/PixelConversion.h"

#include <bit>
#include <utility>

namespace ui::platform::x11 {

namespace {

// The 8 x 8 ordered-dither matrix: each threshold 0..63 once, neighbours far apart.
constexpr uint8_t kBayer[64] = {
    0,  32, 8,  40, 2,  34, 10, 42,  //
    48, 16, 56, 24, 50, 18, 58, 26,  //
    12, 44, 4,  36, 14, 46, 6,  38,  //
    60, 28, 52, 20, 62, 30, 54, 22,  //
    3,  35, 11, 43, 1,  33, 9,  41,  //
    51, 19, 59, 27, 49, 17, 57, 25,  //
    15, 47, 7,  39, 13, 45, 5,  37,  //
    63, 31, 55, 23, 61, 29, 53, 21,
};

int Shift(uint32_t mask) { return mask == 0 ? 0 : std::countr_zero(mask); }
int Bits(uint32_t mask) { return std::popcount(mask); }

bool IsMasks(const ChannelMasks& masks, uint32_t red, uint32_t green, uint32_t blue) {
  return masks.red == red && masks.green == green && masks.blue == blue;
}

}  // namespace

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

uint32_t TrueColorPixel(uint32_t rgb, const ChannelMasks& masks) {
  const auto place = [](uint32_t channel, uint32_t mask) { return ScaleChannel(channel, Bits(mask)) << Shift(mask); };
  return place((rgb >> 16) & 0xFF, masks.red) | place((rgb >> 8) & 0xFF, masks.green) | place(rgb & 0xFF, masks.blue);
}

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
  PixelConversion conversion(Kind::Cube, layout);
  conversion.pixels_ = std::move(pixels);
  conversion.BuildDitherTable(levels);
  return conversion;
}

PixelConversion PixelConversion::ForGreyRamp(std::vector<uint32_t> pixels, PixelLayout layout) {
  PixelConversion conversion(Kind::Grey, layout);
  const int levels = static_cast<int>(pixels.size());
  conversion.pixels_ = std::move(pixels);
  conversion.BuildDitherTable(levels);
  return conversion;
}

bool PixelConversion::IsIdentity() const {
  return kind_ == Kind::RgbMasks && path_ == TrueColorPath::Xrgb8888 && layout_.msbFirst == kNativeMsbFirst;
}

void PixelConversion::BuildChannelTables(const ChannelMasks& masks) {
  const uint32_t channelMasks[3] = {masks.red, masks.green, masks.blue};
  for (int channel = 0; channel < 3; ++channel) {
    for (uint32_t value = 0; value < 256; ++value) {
      channelTables_[channel][value] = ScaleChannel(value, Bits(channelMasks[channel])) << Shift(channelMasks[channel]);
    }
  }
}

// Level of value v at threshold b: floor(v * (levels - 1) / 255 + (b + 0.5) / 64), in integers.
// Each output level is within one step (255 / (levels - 1)) of v, and over the 64 thresholds
// the levels average to v.
void PixelConversion::BuildDitherTable(int levels) {
  levels_ = levels;
  for (std::size_t i = 0; i < pixels_.size() && i < pixelBytes_.size(); ++i) pixelBytes_[i] = static_cast<uint8_t>(pixels_[i]);
  ditherLevels_.resize(64 * 256);
  const uint32_t steps = static_cast<uint32_t>(levels > 1 ? levels - 1 : 0);
  for (int place = 0; place < 64; ++place) {
    const uint32_t threshold = (2u * kBayer[place] + 1) * 255;
    for (uint32_t value = 0; value < 256; ++value) {
      ditherLevels_[static_cast<std::size_t>(place) * 256 + value] =
          static_cast<uint8_t>((value * steps * 128 + threshold) / (255 * 128));
    }
  }
}

void PixelConversion::ConvertRow(const uint32_t* source, int x, int y, int count, uint8_t* out) const {
  if (count <= 0) return;
  if (kind_ == Kind::RgbMasks) {
    TrueColorRow({path_, layout_.bitsPerPixel, layout_.msbFirst, channelTables_}, trueColorRows_, source, count, out);
  } else {
    ConvertIndexed(source, x, y, count, out);
  }
}

// The vector rows handle a byte a pixel and up to 256 entries: every 8-bit indexed visual.
bool PixelConversion::UsesVectorIndexedRows() const {
  return indexedRows_ != InstructionSet::Plain && layout_.bitsPerPixel == 8 && levels_ >= 1 && levels_ <= 256 &&
         pixels_.size() <= 256;
}

void PixelConversion::ConvertIndexed(const uint32_t* source, int x, int y, int count, uint8_t* out) const {
  if (UsesVectorIndexedRows()) {
    IndexedRowFormat format{pixels_.data(), pixelBytes_.data(), static_cast<uint32_t>(levels_), kind_ == Kind::Cube, {}};
    for (int k = 0; k < 8; ++k) format.offsets[k] = (2u * kBayer[(y & 7) * 8 + ((x + k) & 7)] + 1) * 255 / 128;
    // The whole row, or a multiple of 8 pixels: the table's loop below then starts on the same
    // place of the matrix.
    const int done = IndexedRow(format, indexedRows_, source, count, out);
    source += done, out += done, x += done, count -= done;
  }
  const uint8_t* matrixRow = ditherLevels_.data() + static_cast<std::size_t>((y & 7) * 8) * 256;
  const auto levels = static_cast<uint32_t>(levels_);
  const bool cube = kind_ == Kind::Cube;
  const auto indexAt = [&](int i) {
    const uint8_t* level = matrixRow + static_cast<std::size_t>((x + i) & 7) * 256;
    const uint32_t p = source[i];
    const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    if (cube) return (level[r] * levels + level[g]) * levels + level[b];
    return static_cast<uint32_t>(level[(77 * r + 150 * g + 29 * b + 128) >> 8]);  // luma, weights summing to 256
  };
  if (layout_.bitsPerPixel == 8) {  // the usual case: a byte a pixel
    for (int i = 0; i < count; ++i) out[i] = static_cast<uint8_t>(pixels_[indexAt(i)]);
    return;
  }
  const int bytes = BytesPerPixel();
  for (int i = 0; i < count; ++i) StorePixel(pixels_[indexAt(i)], bytes, layout_.msbFirst, out + i * bytes);
}

}  // namespace ui::platform::x11
