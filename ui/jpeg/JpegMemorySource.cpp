#include "ui/jpeg/JpegMemorySource.h"

#include <jerror.h>

namespace ui::jpeg {
namespace {

const JOCTET kFakeEoi[2] = {0xFF, JPEG_EOI};

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

// Only called once every byte has been handed over, since all of them are given at the start.
boolean FillInputBuffer(j_decompress_ptr cinfo) {
  auto* source = reinterpret_cast<MemorySource*>(cinfo->src);
  if (source->size == 0) ERREXIT(cinfo, JERR_INPUT_EMPTY);
  WARNMS(cinfo, JWRN_JPEG_EOF);
  source->manager.next_input_byte = kFakeEoi;
  source->manager.bytes_in_buffer = sizeof kFakeEoi;
  return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count) {
  if (count <= 0) return;
  jpeg_source_mgr* manager = cinfo->src;
  if (static_cast<std::size_t>(count) > manager->bytes_in_buffer) {
    // Skipping past the end: what follows is the fake EOI.
    manager->bytes_in_buffer = 0;
    FillInputBuffer(cinfo);
    return;
  }
  manager->next_input_byte += count;
  manager->bytes_in_buffer -= static_cast<std::size_t>(count);
}

}  // namespace

void UseMemorySource(j_decompress_ptr cinfo, MemorySource* source, const uint8_t* data, std::size_t size) {
  source->data = data;
  source->size = size;
  source->manager.init_source = InitSource;
  source->manager.fill_input_buffer = FillInputBuffer;
  source->manager.skip_input_data = SkipInputData;
  source->manager.resync_to_restart = jpeg_resync_to_restart;
  source->manager.term_source = TermSource;
  source->manager.next_input_byte = data;
  source->manager.bytes_in_buffer = size;
  cinfo->src = &source->manager;
}

}  // namespace ui::jpeg
