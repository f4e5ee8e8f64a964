#pragma once
// The two things the picture asks of the JPEG library, each one C-style function that drives the
// library from start to end inside a single setjmp frame. They return 0, or the library's message
// code for a fatal error (after the library's object is destroyed); the caller turns that into an
// exception, so that no exception ever unwinds through the library's frames.
#include <cstddef>
#include <cstdint>
#include <cstdio>  // jpeglib.h needs FILE

#include <jpeglib.h>

namespace ui {
class TBitmap;
}

namespace ui::jpeg {

struct HeaderInfo {
  int Width = 0;
  int Height = 0;
  bool Grayscale = false;
  bool MultipleScans = false;
};

struct DecodeOptions {
  unsigned ScaleDenominator = 1;  // 1, 2, 4 or 8
  J_DCT_METHOD DctMethod = JDCT_FLOAT;
  bool FancyUpsampling = true;
  bool BlockSmoothing = true;
};

// Reads the markers up to the first scan and nothing of the picture data.
int ReadHeader(const uint8_t* data, std::size_t size, HeaderInfo* info) noexcept;

// Decodes the whole picture into bitmap, sizing it to the output size first, rows written straight
// into the bitmap's rows. On an error the bitmap keeps what was written before it.
int DecodeToBitmap(const uint8_t* data, std::size_t size, const DecodeOptions* options, TBitmap* bitmap) noexcept;

}  // namespace ui::jpeg
