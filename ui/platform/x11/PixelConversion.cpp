#include "ui/platform/x11/PixelConversion.h"

#include <bit>
#include <cstring>
#include <utility>

#include "ui/platform/surface/InstructionSets.h"

namespace ui::platform::x11 {

namespace {

constexpr bool kNativeMsbFirst = std::endian::native == std::endian::big;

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

uint16_t Swapped(uint16_t value) { return __builtin_bswap16(value); }
uint32_t Swapped(uint32_t value) { return __builtin_bswap32(value); }

int Shift(uint32_t mask) { return mask == 0 ? 0 : std::countr_zero(mask); }
int Bits(uint32_t mask) { return std::popcount(mask); }

bool IsMasks(const ChannelMasks& masks, uint32_t red, uint32_t green, uint32_t blue) {
  return masks.red == red && masks.green == green && masks.blue == blue;
}

// The named loops: one pixel at a time from the 0xFFRRGGBB word, which the compiler vectorises.
template <bool Swap>
[[gnu::always_inline]] inline void Xrgb8888Row(const uint32_t* __restrict source, int count, uint8_t* __restrict out) {
  if constexpr (!Swap) {
    std::memcpy(out, source, static_cast<std::size_t>(count) * 4);
  } else {
    for (int i = 0; i < count; ++i) {
      const uint32_t value = Swapped(source[i]);
      std::memcpy(out + 4 * i, &value, 4);
    }
  }
}

template <bool Swap>
[[gnu::always_inline]] inline void Rgb565Row(const uint32_t* __restrict source, int count, uint8_t* __restrict out) {
  for (int i = 0; i < count; ++i) {
    const uint32_t p = source[i];
    auto value = static_cast<uint16_t>(((p >> 8) & 0xF800) | ((p >> 5) & 0x07E0) | ((p >> 3) & 0x001F));
    if constexpr (Swap) value = Swapped(value);
    std::memcpy(out + 2 * i, &value, 2);
  }
}

template <bool Swap>
[[gnu::always_inline]] inline void Rgb555Row(const uint32_t* __restrict source, int count, uint8_t* __restrict out) {
  for (int i = 0; i < count; ++i) {
    const uint32_t p = source[i];
    auto value = static_cast<uint16_t>(((p >> 9) & 0x7C00) | ((p >> 6) & 0x03E0) | ((p >> 3) & 0x001F));
    if constexpr (Swap) value = Swapped(value);
    std::memcpy(out + 2 * i, &value, 2);
  }
}

template <bool Swap>
[[gnu::always_inline]] inline void Xrgb2101010Row(const uint32_t* __restrict source, int count, uint8_t* __restrict out) {
  for (int i = 0; i < count; ++i) {
    const uint32_t p = source[i];
    // Each 8-bit channel c becomes c << 2 | c >> 6: its top two bits repeated below it. Shifted
    // down by 8, each channel's top two bits land on its field's lowest two.
    const uint32_t high = (p & 0xFF0000) << 6 | (p & 0xFF00) << 4 | (p & 0xFF) << 2;
    uint32_t value = high | ((high >> 8) & 0x00300C03);
    if constexpr (Swap) value = Swapped(value);
    std::memcpy(out + 4 * i, &value, 4);
  }
}

using ChannelTables = std::array<std::array<uint32_t, 256>, 3>;

// Any masks: one table per channel holds each 8-bit value already scaled and shifted.
template <typename Pixel, bool Swap>
[[gnu::always_inline]] inline void MasksRow(const ChannelTables& tables, const uint32_t* source, int count,
                                            uint8_t* out) {
  for (int i = 0; i < count; ++i) {
    const uint32_t p = source[i];
    auto value = static_cast<Pixel>(tables[0][(p >> 16) & 0xFF] | tables[1][(p >> 8) & 0xFF] | tables[2][p & 0xFF]);
    if constexpr (Swap) value = Swapped(value);
    std::memcpy(out + i * sizeof(Pixel), &value, sizeof(Pixel));
  }
}

// A pixel of `bytes` bytes in the image's byte order.
void StorePixel(uint32_t pixel, int bytes, bool msbFirst, uint8_t* out) {
  for (int i = 0; i < bytes; ++i) {
    const int shift = msbFirst ? 8 * (bytes - 1 - i) : 8 * i;
    out[i] = static_cast<uint8_t>(pixel >> shift);
  }
}

// What a TrueColor row needs of its conversion.
struct TrueColorFormat {
  TrueColorPath path;
  PixelLayout layout;
  const ChannelTables& tables;
};

// A TrueColor row through its format's loop, inlined into each copy below.
[[gnu::always_inline]] inline void TrueColorRow(const TrueColorFormat& format, const uint32_t* source, int count,
                                                uint8_t* out) {
  const bool swap = format.layout.msbFirst != kNativeMsbFirst;
  switch (format.path) {
    case TrueColorPath::Xrgb8888:
      return swap ? Xrgb8888Row<true>(source, count, out) : Xrgb8888Row<false>(source, count, out);
    case TrueColorPath::Rgb565:
      return swap ? Rgb565Row<true>(source, count, out) : Rgb565Row<false>(source, count, out);
    case TrueColorPath::Rgb555:
      return swap ? Rgb555Row<true>(source, count, out) : Rgb555Row<false>(source, count, out);
    case TrueColorPath::Xrgb2101010:
      return swap ? Xrgb2101010Row<true>(source, count, out) : Xrgb2101010Row<false>(source, count, out);
    case TrueColorPath::Masks:
      break;
  }
  const ChannelTables& tables = format.tables;
  switch (format.layout.bitsPerPixel) {
    case 8:
      return MasksRow<uint8_t, false>(tables, source, count, out);
    case 16:
      return swap ? MasksRow<uint16_t, true>(tables, source, count, out)
                  : MasksRow<uint16_t, false>(tables, source, count, out);
    case 32:
      return swap ? MasksRow<uint32_t, true>(tables, source, count, out)
                  : MasksRow<uint32_t, false>(tables, source, count, out);
    default:  // 24 bits, three bytes a pixel
      for (int i = 0; i < count; ++i) {
        const uint32_t p = source[i];
        StorePixel(tables[0][(p >> 16) & 0xFF] | tables[1][(p >> 8) & 0xFF] | tables[2][p & 0xFF], 3,
                   format.layout.msbFirst, out + i * 3);
      }
  }
}

// The copies: the loops above vectorised for each instruction set. On an x86 processor with AVX2
// the second does twice the pixels per instruction of the first, and with AVX-512 the third four
// times.
void TrueColorRowBaseline(const TrueColorFormat& format, const uint32_t* source, int count, uint8_t* out) {
  TrueColorRow(format, source, count, out);
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) void TrueColorRowAvx2(const TrueColorFormat& format, const uint32_t* source,
                                                      int count, uint8_t* out) {
  TrueColorRow(format, source, count, out);
}

__attribute__((target("arch=x86-64-v4"))) void TrueColorRowX86_64V4(const TrueColorFormat& format,
                                                                    const uint32_t* source, int count, uint8_t* out) {
  TrueColorRow(format, source, count, out);
}
#endif

}  // namespace

std::vector<TrueColorCopy> TrueColorCopiesOfThisCpu() {
  std::vector<TrueColorCopy> copies{TrueColorCopy::Baseline};
#if defined(__x86_64__)
  const InstructionSets& cpu = ThisCpu();
  if (cpu.Avx2) copies.push_back(TrueColorCopy::Avx2);
  if (cpu.X86_64V4) copies.push_back(TrueColorCopy::X86_64V4);
#endif
  return copies;
}

TrueColorCopy FastestTrueColorCopy() {
  static const TrueColorCopy fastest = TrueColorCopiesOfThisCpu().back();
  return fastest;
}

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
    const TrueColorFormat format{path_, layout_, channelTables_};
    switch (trueColorCopy_) {
#if defined(__x86_64__)
      case TrueColorCopy::Avx2: return TrueColorRowAvx2(format, source, count, out);
      case TrueColorCopy::X86_64V4: return TrueColorRowX86_64V4(format, source, count, out);
#endif
      default: return TrueColorRowBaseline(format, source, count, out);
    }
  } else {
    ConvertIndexed(source, x, y, count, out);
  }
}

// The vector rows handle a byte a pixel and up to 256 entries: every 8-bit indexed visual.
bool PixelConversion::UsesVectorIndexedRows() const {
  return indexedRows_ != IndexedRowPath::Table && layout_.bitsPerPixel == 8 && levels_ >= 1 && levels_ <= 256 &&
         pixels_.size() <= 256;
}

void PixelConversion::ConvertIndexed(const uint32_t* source, int x, int y, int count, uint8_t* out) const {
  if (UsesVectorIndexedRows()) {
    IndexedRowFormat format{pixels_.data(), pixelBytes_.data(), static_cast<uint32_t>(levels_), kind_ == Kind::Cube, {}};
    for (int k = 0; k < 8; ++k) format.offsets[k] = (2u * kBayer[(y & 7) * 8 + ((x + k) & 7)] + 1) * 255 / 128;
    // The whole row, or a multiple of 8 pixels: the table's loop below then starts on the same
    // place of the matrix.
    const int done = indexedRows_ == IndexedRowPath::Vbmi ? IndexedRowVbmi(format, source, count, out)
                                                          : IndexedRowAvx2(format, source, count, out);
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
