#include "ui/jpeg/JpegCodec.h"

#include <jerror.h>

#include <new>

#include "ui/graphics/Bitmap.h"
#include "ui/jpeg/JpegErrorTrap.h"
#include "ui/jpeg/JpegMemorySource.h"

namespace ui::jpeg {
namespace {

// The most output rows the library ever asks for in one call is its max vertical sampling factor.
constexpr int kMaxRowsPerCall = 16;

// Kept out of the setjmp frame: TBitmap may throw std::bad_alloc, which must not cross it.
bool SizeBitmap(TBitmap* bitmap, int width, int height) noexcept {
  try {
    bitmap->SetSize(width, height);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// The decompressor and what it points at live in the caller of Trapped: a local of the function
// that calls setjmp is indeterminate after the jump if it changed in between, and the library
// changes all three.
struct Decompressor {
  jpeg_decompress_struct cinfo{};
  ErrorTrap trap;
  MemorySource source;
};

// Reads the header, runs steps on the decompressor and destroys it: 0, or the library's message
// code for a fatal error. Nothing here has a destructor, because longjmp skips destructors.
template <typename Steps>
int Trapped(Decompressor& d, const uint8_t* data, std::size_t size, const Steps& steps) noexcept {
  d.cinfo.err = InstallErrorTrap(&d.trap);
  if (setjmp(d.trap.jump)) {
    jpeg_destroy_decompress(&d.cinfo);
    return d.trap.manager.msg_code;
  }
  jpeg_create_decompress(&d.cinfo);
  UseMemorySource(&d.cinfo, &d.source, data, size);
  jpeg_read_header(&d.cinfo, TRUE);
  steps(d.cinfo);
  jpeg_destroy_decompress(&d.cinfo);
  return 0;
}

}  // namespace

int ReadHeader(const uint8_t* data, std::size_t size, HeaderInfo* info) noexcept {
  Decompressor d;
  return Trapped(d, data, size, [info](jpeg_decompress_struct& cinfo) {
    info->Width = static_cast<int>(cinfo.image_width);
    info->Height = static_cast<int>(cinfo.image_height);
    info->Grayscale = cinfo.jpeg_color_space == JCS_GRAYSCALE;
    info->MultipleScans = jpeg_has_multiple_scans(&cinfo) != 0;
  });
}

int DecodeToBitmap(const uint8_t* data, std::size_t size, const DecodeOptions* options, TBitmap* bitmap) noexcept {
  Decompressor d;
  return Trapped(d, data, size, [options, bitmap](jpeg_decompress_struct& cinfo) {
    cinfo.scale_num = 1;
    cinfo.scale_denom = options->ScaleDenominator;
    // The bitmap stores blue, green, red; the library's extended colour space writes that order
    // itself, so the rows need no reordering pass afterwards.
    cinfo.out_color_space = JCS_EXT_BGR;
    cinfo.dct_method = options->DctMethod;
    cinfo.do_fancy_upsampling = options->FancyUpsampling ? TRUE : FALSE;
    cinfo.do_block_smoothing = options->BlockSmoothing ? TRUE : FALSE;
    cinfo.quantize_colors = FALSE;
    cinfo.buffered_image = FALSE;
    jpeg_start_decompress(&cinfo);

    if (!SizeBitmap(bitmap, static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height)))
      ERREXIT1(&cinfo, JERR_OUT_OF_MEMORY, 0);
    const JDIMENSION rowsPerCall =
        cinfo.rec_outbuf_height < kMaxRowsPerCall ? static_cast<JDIMENSION>(cinfo.rec_outbuf_height) : kMaxRowsPerCall;
    JSAMPROW rows[kMaxRowsPerCall];
    while (cinfo.output_scanline < cinfo.output_height) {
      const JDIMENSION left = cinfo.output_height - cinfo.output_scanline;
      const JDIMENSION count = left < rowsPerCall ? left : rowsPerCall;
      for (JDIMENSION i = 0; i < count; ++i) rows[i] = bitmap->ScanLine(static_cast<int>(cinfo.output_scanline + i));
      jpeg_read_scanlines(&cinfo, rows, count);
    }
    jpeg_finish_decompress(&cinfo);
  });
}

}  // namespace ui::jpeg
