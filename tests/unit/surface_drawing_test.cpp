// A fill drawn into an image in another pixel format: every pixel of the rectangle inside the
// image converted at its own place, nothing outside it touched, the rows' padding included.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ui/platform/surface/SurfaceDrawing.h"

namespace ui {
namespace {

// Two bytes a pixel: the colour's red, and the place's x + 16 y.
class RedAndPlace final : public platform::RowConversion {
 public:
  int BytesPerPixel() const override { return 2; }
  bool DependsOnPlace() const override { return true; }
  void ConvertRow(const uint32_t* source, int x, int y, int count, uint8_t* out) const override {
    for (int i = 0; i < count; ++i) {
      out[2 * i] = static_cast<uint8_t>(source[i] >> 16);
      out[2 * i + 1] = static_cast<uint8_t>(x + i + 16 * y);
    }
  }
};

TEST(SurfaceDrawing, AFillIntoAConvertedImageConvertsEachPixelAtItsPlace) {
  constexpr int kWidth = 9, kHeight = 6, kBytesPerLine = 2 * kWidth + 3;
  const RedAndPlace conversion;
  // (rectangle, the part of it inside the image), worked out by hand.
  const std::pair<TRect, TRect> cases[] = {{{2, 1, 7, 4}, {2, 1, 7, 4}},
                                           {{-3, 4, 20, 9}, {0, 4, 9, 6}},
                                           {{9, 0, 12, 6}, {0, 0, 0, 0}}};
  for (const auto& [rect, inside] : cases) {
    std::vector<uint8_t> bytes(kBytesPerLine * kHeight, 0xEE);
    const platform::ConvertedImage image{bytes.data(), kWidth, kHeight, kBytesPerLine, &conversion};
    platform::SurfaceDrawing drawing(image);
    drawing.FillRect(rect, 0x7B3C1D);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const uint8_t* pixel = image.At(x, y);
        const std::string where = std::to_string(x) + "," + std::to_string(y);
        if (inside.Contains({x, y})) {
          ASSERT_EQ(pixel[0], 0x7B) << where;
          ASSERT_EQ(pixel[1], x + 16 * y) << where;
        } else {
          ASSERT_EQ(pixel[0], 0xEE) << where;
          ASSERT_EQ(pixel[1], 0xEE) << where;
        }
      }
    for (int y = 0; y < kHeight; ++y)  // nor the padding after each row's last pixel
      for (int b = 2 * kWidth; b < kBytesPerLine; ++b) ASSERT_EQ(image.Row(y)[b], 0xEE) << "row " << y << ", byte " << b;
  }
}

}  // namespace
}  // namespace ui
