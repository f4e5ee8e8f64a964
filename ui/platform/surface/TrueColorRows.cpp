// The TrueColor row loops, compiled once per instruction set and with the vectoriser asked for
// (CMakeLists.txt says why).
#include "ui/platform/surface/TrueColorRows.h"

#include <cstring>

namespace ui::platform {

namespace {

uint16_t Swapped(uint16_t value) { return __builtin_bswap16(value); }
uint32_t Swapped(uint32_t value) { return __builtin_bswap32(value); }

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

// RGB565 and RGB555: blue in the low five bits, green in the GreenBits above it, red in the five
// above that, each the channel's top bits.
template <int GreenBits, bool Swap>
[[gnu::always_inline]] inline void Rgb16Row(const uint32_t* __restrict source, int count, uint8_t* __restrict out) {
  constexpr uint32_t kRed = 0x1Fu << (5 + GreenBits), kGreen = ((1u << GreenBits) - 1) << 5;
  for (int i = 0; i < count; ++i) {
    const uint32_t p = source[i];
    auto value =
        static_cast<uint16_t>(((p >> (14 - GreenBits)) & kRed) | ((p >> (11 - GreenBits)) & kGreen) | ((p >> 3) & 0x001F));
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

// A TrueColor row through its format's loop, inlined into each copy below.
[[gnu::always_inline]] inline void FormatRow(const TrueColorFormat& format, const uint32_t* source, int count,
                                                uint8_t* out) {
  const bool swap = format.msbFirst != kNativeMsbFirst;
  switch (format.path) {
    case TrueColorPath::Xrgb8888:
      return swap ? Xrgb8888Row<true>(source, count, out) : Xrgb8888Row<false>(source, count, out);
    case TrueColorPath::Rgb565:
      return swap ? Rgb16Row<6, true>(source, count, out) : Rgb16Row<6, false>(source, count, out);
    case TrueColorPath::Rgb555:
      return swap ? Rgb16Row<5, true>(source, count, out) : Rgb16Row<5, false>(source, count, out);
    case TrueColorPath::Xrgb2101010:
      return swap ? Xrgb2101010Row<true>(source, count, out) : Xrgb2101010Row<false>(source, count, out);
    case TrueColorPath::Masks:
      break;
  }
  const ChannelTables& tables = format.tables;
  switch (format.bitsPerPixel) {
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
                   format.msbFirst, out + i * 3);
      }
  }
}

// The copies: the loops above vectorised for each instruction set. On an x86 processor with AVX2
// the second does twice the pixels per instruction of the first, and with AVX-512 the third four
// times.
void PlainRow(const TrueColorFormat& format, const uint32_t* source, int count, uint8_t* out) {
  FormatRow(format, source, count, out);
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) void Avx2Row(const TrueColorFormat& format, const uint32_t* source, int count,
                                             uint8_t* out) {
  FormatRow(format, source, count, out);
}

__attribute__((target("arch=x86-64-v4"))) void X86_64V4Row(const TrueColorFormat& format, const uint32_t* source,
                                                           int count, uint8_t* out) {
  FormatRow(format, source, count, out);
}
#endif

}  // namespace

const KernelCopies& TrueColorRowCopies() {
  static const KernelCopies copies{
      InstructionSet::Plain,
#if defined(__x86_64__)
      InstructionSet::Avx2, InstructionSet::X86_64V4,
#endif
  };
  return copies;
}

void TrueColorRow(const TrueColorFormat& format, InstructionSet copy, const uint32_t* source, int count, uint8_t* out) {
  switch (copy) {
#if defined(__x86_64__)
    case InstructionSet::Avx2: return Avx2Row(format, source, count, out);
    case InstructionSet::X86_64V4: return X86_64V4Row(format, source, count, out);
#endif
    default: return PlainRow(format, source, count, out);
  }
}

}  // namespace ui::platform
