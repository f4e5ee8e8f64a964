#pragma once
// A JPEG data source over bytes already in memory. Data that ends before its EOI marker is
// finished with a fake EOI, so that a cut-short picture decodes as far as it goes; no bytes at
// all is a fatal JERR_INPUT_EMPTY.
#include <cstddef>
#include <cstdint>
#include <cstdio>  // jpeglib.h needs FILE

#include <jpeglib.h>

namespace ui::jpeg {

struct MemorySource {
  jpeg_source_mgr manager;  // first, so that the library's src pointer is also ours
  const uint8_t* data;
  std::size_t size;
};

// Points cinfo at source, which must outlive the decompressor's use of it.
void UseMemorySource(j_decompress_ptr cinfo, MemorySource* source, const uint8_t* data, std::size_t size);

}  // namespace ui::jpeg
