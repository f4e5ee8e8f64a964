/*
 * Loads the stored block into a graphic held in a function-local static and forces its decode with
 * a throwaway draw; later calls return the same bitmap.
 */
#include "DecodedPicture.h"

#include <memory>

#include "PictureBytes.h"
#include "ui/classes/Stream.h"
#include "ui/graphics/Canvas.h"
#include "ui/jpeg/JPEGImage.h"
#include "ui/platform/surface/SurfaceDrawing.h"

namespace bench {

const ui::TBitmap& DecodedPicture() {
  static const std::unique_ptr<ui::TJPEGImage> image = [] {
    auto decoded = std::make_unique<ui::TJPEGImage>();
    ui::TByteReader reader(PictureBlock());
    decoded->ReadData(reader);
    // One pixel is target enough, since the draw's output is discarded.
    uint32_t pixel = 0;
    ui::platform::SurfaceDrawing drawing({&pixel, 1, 1, 1});
    ui::TCanvas canvas(drawing, {0, 0}, {0, 0, 1, 1});
    decoded->Draw(canvas, {0, 0, 1, 1});  // the first draw decodes
    return decoded;
  }();
  return *image->DecodedBitmap();
}

}  // namespace bench
