#include "tools/icon/IconDrawing.h"

#include <algorithm>
#include <cmath>

namespace icon {

namespace {

struct Rgb {
  int R, G, B;
};

constexpr Rgb kSkyTop{0x5A, 0xA6, 0xF0};
constexpr Rgb kSkyBottom{0x1C, 0x5A, 0xC2};
constexpr Rgb kFrame{0x10, 0x3C, 0x88};
constexpr Rgb kCross{0xE8, 0x1C, 0x28};

// Edges sit on whole pixels and the cross is an even number of pixels thick around the centre
// line, so that the small sizes stay sharp instead of smearing across two pixels.
struct Geometry {
  double Left, Top, Right, Bottom, Radius, FrameWidth, Centre, CrossHalfThickness, CrossHalfLength;

  explicit Geometry(int size) {
    const double s = size;
    Left = std::round(s / 16);
    Top = std::round(s / 8);
    Right = s - Left;
    Bottom = s - Top;
    Radius = s * 0.15;
    FrameWidth = std::max(1.0, std::round(s / 24));
    Centre = s / 2;
    CrossHalfThickness = std::max(1.0, std::round(s / 28));
    CrossHalfLength = std::round(s / 4);
  }

  // Signed distance to the rounded picture's edge: negative inside.
  double EdgeDistance(double x, double y) const {
    const double halfWidth = (Right - Left) / 2, halfHeight = (Bottom - Top) / 2;
    const double qx = std::abs(x - (Left + Right) / 2) - (halfWidth - Radius);
    const double qy = std::abs(y - (Top + Bottom) / 2) - (halfHeight - Radius);
    const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - Radius;
  }

  bool OnCross(double x, double y) const {
    const double dx = std::abs(x - Centre), dy = std::abs(y - Centre);
    return (dx <= CrossHalfThickness && dy <= CrossHalfLength) || (dy <= CrossHalfThickness && dx <= CrossHalfLength);
  }

  Rgb Sky(double y) const {
    const double t = std::clamp((y - Top) / (Bottom - Top), 0.0, 1.0);
    auto mix = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
    return {mix(kSkyTop.R, kSkyBottom.R), mix(kSkyTop.G, kSkyBottom.G), mix(kSkyTop.B, kSkyBottom.B)};
  }
};

// Samples per pixel along each axis: 256 samples give 256 coverage steps, as many as alpha has.
constexpr int kSamples = 16;

}  // namespace

RgbaImage DrawIcon(int size) {
  const Geometry geometry(size);
  RgbaImage image{size, size, std::vector<uint8_t>(static_cast<size_t>(size) * size * 4, 0)};
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      int covered = 0;
      long sumR = 0, sumG = 0, sumB = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const double x = px + (sx + 0.5) / kSamples, y = py + (sy + 0.5) / kSamples;
          const double distance = geometry.EdgeDistance(x, y);
          if (distance > 0) continue;
          const Rgb colour = geometry.OnCross(x, y)                 ? kCross
                             : distance > -geometry.FrameWidth ? kFrame
                                                               : geometry.Sky(y);
          ++covered;
          sumR += colour.R;
          sumG += colour.G;
          sumB += colour.B;
        }
      }
      if (covered == 0) continue;  // fully transparent: colour stays black, alpha 0
      uint8_t* pixel = image.Pixel(px, py);
      // Colour is the mean of the covered samples (straight alpha); alpha is the coverage.
      pixel[0] = static_cast<uint8_t>((sumR + covered / 2) / covered);
      pixel[1] = static_cast<uint8_t>((sumG + covered / 2) / covered);
      pixel[2] = static_cast<uint8_t>((sumB + covered / 2) / covered);
      pixel[3] = static_cast<uint8_t>((covered * 255 + kSamples * kSamples / 2) / (kSamples * kSamples));
    }
  }
  return image;
}

}  // namespace icon
