// The stretch of the decoded 1920 x 1200 picture into XRGB surfaces of three window sizes, each
// beside a memcpy of the same number of destination bytes: the floor any full repaint pays.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PictureBytes.h"
#include "ui/classes/Stream.h"
#include "ui/graphics/Canvas.h"
#include "ui/jpeg/JPEGImage.h"
#include "ui/platform/surface/Stretch.h"
#include "ui/platform/surface/SurfaceDrawing.h"

namespace {

struct Size {
  int width, height;
};
const Size kSizes[] = {{948, 587}, {1920, 1200}, {3840, 2400}};

const ui::TBitmap& DecodedPicture() {
  static const std::unique_ptr<ui::TJPEGImage> image = [] {
    auto decoded = std::make_unique<ui::TJPEGImage>();
    ui::TByteReader reader(bench::PictureBlock());
    decoded->ReadData(reader);
    uint32_t pixel = 0;
    ui::platform::SurfaceDrawing drawing({&pixel, 1, 1, 1});
    ui::TCanvas canvas(drawing, {0, 0}, {0, 0, 1, 1});
    decoded->Draw(canvas, {0, 0, 1, 1});
    return decoded;
  }();
  return *image->DecodedBitmap();
}

// The stretch as the program paints it (the fastest path), or on the path given.
void Stretch(benchmark::State& state, Size size, std::optional<ui::platform::InstructionSet> path) {
  const ui::platform::BitmapView source = DecodedPicture().View();
  std::vector<uint32_t> pixels(static_cast<std::size_t>(size.width) * size.height);
  const ui::platform::Surface surface{pixels.data(), size.width, size.height, size.width};
  const ui::TRect all{0, 0, size.width, size.height};
  for (auto _ : state) {
    if (path) {
      ui::platform::StretchBitmap(source, surface, all, all, *path);
    } else {
      ui::platform::StretchBitmap(source, surface, all, all);
    }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(pixels.size() * 4));
}

void Memcpy(benchmark::State& state, Size size) {
  const std::size_t bytes = static_cast<std::size_t>(size.width) * size.height * 4;
  std::vector<uint8_t> from(bytes, 0x5A), to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

const bool kRegistered = [] {
  const std::vector<ui::platform::InstructionSet>& paths = ui::platform::StretchCopies().OfThisCpu();
  for (const Size size : kSizes) {
    const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
    benchmark::RegisterBenchmark(("Stretch/" + name).c_str(), Stretch, size, std::nullopt)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("Memcpy/" + name).c_str(), Memcpy, size)->Unit(benchmark::kMicrosecond);
    // The slower paths, as a CPU without the fastest one paints.
    for (std::size_t i = 0; i + 1 < paths.size(); ++i) {
      benchmark::RegisterBenchmark(("Stretch/" + name + "/" + ui::platform::InstructionSetName(paths[i])).c_str(), Stretch, size,
                                   paths[i])
          ->Unit(benchmark::kMicrosecond);
    }
  }
  return true;
}();

}  // namespace
