// The JPEG decode at the first paint: arbitrary bytes whose header the picture accepts, decoded
// with the program's settings (full size, float IDCT, smooth upsampling, block smoothing) through
// the memory source and the error trap, straight into a 24-bit bitmap. A fault is a libjpeg
// message code, never a crash; a decode that succeeds fills a bitmap of the header's size.
//
// A header may claim up to 65500 x 65500 pixels. As under `ulimit`, the process may take only so
// much memory: a quarter of libFuzzer's -rss_limit_mb on top of what it holds at the start, so
// that a picture claiming more is the decoder's out-of-memory error, not the fuzzer's abort.
#include <sys/resource.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "ui/graphics/Bitmap.h"
#include "ui/jpeg/JpegCodec.h"

// A refused allocation returns null to the library (which reports JERR_OUT_OF_MEMORY) instead of
// ending the process inside the sanitizer's allocator; and freed blocks are held back only a
// little, so that the sanitizer's own bookkeeping is not what runs into the limit below.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1:quarantine_size_mb=16"; }

namespace {

long RssLimitMb(int argc, char** argv) {
  constexpr const char* kFlag = "-rss_limit_mb=";
  long limit = 2048;  // libFuzzer's default
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], kFlag, std::strlen(kFlag)) == 0) limit = std::atol(argv[i] + std::strlen(kFlag));
  return limit > 0 ? limit : 2048;
}

// The data segment and private mappings held now (the sanitizers' shadow included), in bytes.
rlim_t DataSizeNow() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmData:", 0) == 0) return static_cast<rlim_t>(std::stoull(line.substr(7))) * 1024;
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  const rlim_t budget = static_cast<rlim_t>(RssLimitMb(*argc, *argv)) / 4 * 1024 * 1024;
  const rlimit limit{DataSizeNow() + budget, RLIM_INFINITY};
  if (setrlimit(RLIMIT_DATA, &limit) != 0) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // A picture whose header cannot be read is refused while the layout is read: never decoded.
  ui::jpeg::HeaderInfo header;
  if (ui::jpeg::ReadHeader(data, size, &header) != 0) return 0;
  const ui::jpeg::DecodeOptions options;  // the program's settings
  ui::TBitmap bitmap;
  const int code = ui::jpeg::DecodeToBitmap(data, size, &options, &bitmap);
  if (code < 0) std::abort();
  if (code == 0 && (bitmap.Width() != header.Width || bitmap.Height() != header.Height)) std::abort();
  // Every row of what was decoded is there to draw, also after a fault part-way.
  unsigned sum = 0;
  for (int y = 0; y < bitmap.Height(); ++y) {
    const uint8_t* row = bitmap.ScanLine(y);
    sum += row[0] + row[bitmap.RowBytes() - 1];
  }
  return static_cast<int>(sum & 0);
}
