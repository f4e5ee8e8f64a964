// Decoding the picture: through TJPEGImage exactly as the first paint does it (load the stored
// value, draw), beside the library driven directly with the same settings into a plain buffer.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include <jpeglib.h>

#include "PictureBytes.h"
#include "ui/classes/Stream.h"
#include "ui/graphics/Canvas.h"
#include "ui/jpeg/JPEGImage.h"
#include "ui/platform/surface/SurfaceDrawing.h"

namespace {

void DecodeThroughJPEGImage(benchmark::State& state) {
  const std::vector<uint8_t>& block = bench::PictureBlock();
  // A small target, so that the draw costs next to nothing beside the decode.
  std::vector<uint32_t> pixels(16 * 10);
  ui::platform::SurfaceDrawing drawing({pixels.data(), 16, 10, 16});
  for (auto _ : state) {
    ui::TJPEGImage image;
    ui::TByteReader reader(block);
    image.ReadData(reader);
    ui::TCanvas canvas(drawing, {0, 0}, {0, 0, 16, 10});
    image.Draw(canvas, {0, 0, 16, 10});
    benchmark::DoNotOptimize(image.DecodedBitmap()->ScanLine(0));
  }
}

// The least any program pays: header, float IDCT with fancy upsampling straight to blue-green-red
// rows of a fresh buffer, nothing else.
void DecodeDirectly(benchmark::State& state) {
  const std::vector<uint8_t>& jpeg = bench::PictureJpeg();
  for (auto _ : state) {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_EXT_BGR;
    cinfo.dct_method = JDCT_FLOAT;
    cinfo.do_fancy_upsampling = TRUE;
    cinfo.do_block_smoothing = TRUE;
    jpeg_start_decompress(&cinfo);
    const std::size_t rowBytes = (static_cast<std::size_t>(cinfo.output_width) * 3 + 3) & ~std::size_t{3};
    std::unique_ptr<uint8_t[]> pixels(new uint8_t[rowBytes * cinfo.output_height]);
    while (cinfo.output_scanline < cinfo.output_height) {
      JSAMPROW row = pixels.get() + cinfo.output_scanline * rowBytes;
      jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    benchmark::DoNotOptimize(pixels.get());
  }
}

// The part of the first one that is not decoding: a bitmap of the picture's size, zeroed.
void SizeBitmap(benchmark::State& state) {
  for (auto _ : state) {
    ui::TBitmap bitmap;
    bitmap.SetSize(1920, 1200);
    benchmark::DoNotOptimize(bitmap.ScanLine(0));
  }
}

BENCHMARK(DecodeThroughJPEGImage)->Name("Decode/TJPEGImage")->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeDirectly)->Name("Decode/Direct")->Unit(benchmark::kMillisecond);
BENCHMARK(SizeBitmap)->Name("Decode/BitmapSetSize")->Unit(benchmark::kMillisecond);

}  // namespace
