// The stored picture value: arbitrary bytes as img1's Picture.Data, read by the picture object
// (the tag, the byte count, the bytes) and the JPEG header read that follows. A value that cannot
// be read raises EReadError or EJPEG; one that can leaves a picture that reports the header's
// size and has decoded nothing.
#include <cstdint>
#include <cstdlib>

#include "ui/classes/Exception.h"
#include "ui/graphics/Picture.h"
#include "ui/jpeg/JPEGImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  ui::TPicture picture;
  try {
    picture.ReadData({data, size});
  } catch (const ui::EReadError&) {
    return 0;
  } catch (const ui::EJPEG&) {
    return 0;
  }
  if (picture.Graphic() == nullptr) return 0;  // a tag that names no kind
  const auto* jpeg = dynamic_cast<const ui::TJPEGImage*>(picture.Graphic());
  if (jpeg == nullptr || jpeg->HasDecodedBitmap()) std::abort();
  // libjpeg refuses dimensions past 65500, and no bytes at all read as an empty picture.
  if (jpeg->Width() < 0 || jpeg->Width() > 65500 || jpeg->Height() < 0 || jpeg->Height() > 65500) std::abort();
  if (jpeg->Empty() != (jpeg->Width() == 0 || jpeg->Height() == 0)) std::abort();
  return 0;
}
