// A full paint as the X11 backend does it on each kind of screen: the stretch of the decoded
// picture straight into the image where the screen is 0x00RRGGBB in 32 bits, and otherwise into
// the image through the visual's conversion, each row converted as it is stretched. The 24-bit
// paint is the peer of the others.
#include <benchmark/benchmark.h>

#include <numeric>
#include <string>
#include <vector>

#include "DecodedPicture.h"
#include "ui/platform/surface/Stretch.h"
#include "ui/platform/x11/PixelConversion.h"

namespace {

using ui::platform::x11::PixelConversion;

struct Size {
  int width, height;
};
const Size kSizes[] = {{948, 587}, {1920, 1200}};

struct Screen {
  const char* name;
  PixelConversion (*make)();
};

PixelConversion Cube() {
  std::vector<uint32_t> pixels(216);
  std::iota(pixels.begin(), pixels.end(), 0u);
  return PixelConversion::ForColourCube(6, pixels, {8, false});
}

const Screen kScreens[] = {
    {"XRGB8888", [] { return PixelConversion::ForTrueColor({0xFF0000, 0xFF00, 0xFF}, {32, false}); }},
    {"RGB565", [] { return PixelConversion::ForTrueColor({0xF800, 0x07E0, 0x001F}, {16, false}); }},
    {"XRGB2101010", [] { return PixelConversion::ForTrueColor({0x3FF00000, 0xFFC00, 0x3FF}, {32, false}); }},
    {"RGB555", [] { return PixelConversion::ForTrueColor({0x7C00, 0x03E0, 0x001F}, {16, false}); }},
    {"PseudoColor", Cube},
};

void Paint(benchmark::State& state, Size size, const Screen* screen) {
  const PixelConversion conversion = screen->make();
  const ui::platform::BitmapView source = bench::DecodedPicture().View();
  const std::size_t rowBytes = static_cast<std::size_t>(size.width) * conversion.BytesPerPixel();
  std::vector<uint8_t> image(rowBytes * size.height);
  const ui::platform::Surface surface{reinterpret_cast<uint32_t*>(image.data()), size.width, size.height, size.width};
  const ui::platform::ConvertedImage converted{image.data(), size.width, size.height,
                                               static_cast<std::ptrdiff_t>(rowBytes), &conversion};
  const ui::TRect all{0, 0, size.width, size.height};
  for (auto _ : state) {
    if (conversion.IsIdentity()) {
      ui::platform::StretchBitmap(source, surface, all, all);
    } else {
      ui::platform::StretchBitmap(source, converted, all, all);
    }
    benchmark::ClobberMemory();
  }
}

const bool kRegistered = [] {
  for (const Size size : kSizes) {
    for (const Screen& screen : kScreens) {
      const std::string name = "Paint/" + std::to_string(size.width) + "x" + std::to_string(size.height) + "/" +
                               screen.name;
      benchmark::RegisterBenchmark(name.c_str(), Paint, size, &screen)->Unit(benchmark::kMicrosecond);
    }
  }
  return true;
}();

}  // namespace
