// The stretch's path for 64-bit ARM processors, all of which have NEON: no check at run time.
#include "ui/platform/surface/StretchRows.h"

#if defined(__aarch64__)
#include <arm_neon.h>

namespace ui::platform::stretch {
namespace {

// Eight pixels from 64 bytes (up to about 2.9:1): the window loaded into four registers at once,
// and two table lookups over all four, each giving four pixels. Each pixel's fourth byte looks
// past the table, which gives zero, and is then made opaque.
struct NeonGroups {
  static constexpr int kColumns = 8;
  static constexpr int kLanes = 1;
  static constexpr uint32_t kWindow = 64;
  struct alignas(16) Pick {
    uint8_t byte[32];  // per output byte: its place in the window, or 0xFF for zero
  };
  static void SetPick(Pick& pick, int pixel, uint32_t at) {
    for (int b = 0; b < 4; ++b) pick.byte[4 * pixel + b] = static_cast<uint8_t>(b < 3 ? at + static_cast<uint32_t>(b) : 0xFF);
  }
  static void Convert(const uint8_t* in, const uint8_t* next, const ColumnTable& table, const Pick* picks, int groups,
                      uint32_t* out) {
    const uint8x16_t opaque = vreinterpretq_u8_u32(vdupq_n_u32(kOpaque));
    for (int g = 0; g < groups; ++g) {
      __builtin_prefetch(next + table.offsets[g * kColumns]);
      const uint8x16x4_t window = vld1q_u8_x4(in + table.offsets[g * kColumns]);
      const uint8x16x2_t pick = vld1q_u8_x2(picks[g].byte);
      // Two stores, not one of a register pair: g++ 12 passes such a pair through the stack.
      uint8_t* pixels = reinterpret_cast<uint8_t*>(out + g * kColumns);
      vst1q_u8(pixels, vorrq_u8(vqtbl4q_u8(window, pick.val[0]), opaque));
      vst1q_u8(pixels + 16, vorrq_u8(vqtbl4q_u8(window, pick.val[1]), opaque));
    }
  }
};

// Sixteen pixels per pair of structure load and store: 48 source bytes split into their blue,
// green and red bytes, and written back interleaved with a fourth, opaque, byte.
void ConvertRunNeon(const uint8_t* in, std::size_t available, int count, uint32_t* out) {
  const uint8x16_t opaque = vdupq_n_u8(0xFF);
  int i = 0;
  for (; i + 16 <= count && std::size_t(i) * 3 + 48 <= available; i += 16) {
    const uint8x16x3_t bgr = vld3q_u8(in + i * 3);
    vst4q_u8(reinterpret_cast<uint8_t*>(out + i), uint8x16x4_t{{bgr.val[0], bgr.val[1], bgr.val[2], opaque}});
  }
  ConvertRunPlain(in + i * 3, available - std::size_t(i) * 3, count - i, out + i);
}

}  // namespace

void PaintNeon(const BitmapView& source, RowTarget& target, const TRect& dest, const TRect& area) {
  if (dest.Width() == source.Width) return PaintOneToOne(source, target, dest, area, ConvertRunNeon);
  PaintByGroups<NeonGroups>(source, target, dest, area);
}

}  // namespace ui::platform::stretch
#endif
