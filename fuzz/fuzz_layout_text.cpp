// The layout text compiler: arbitrary text parsed as a layout. Text that is not a layout raises
// ELayoutTextError; a layout encodes, decodes back to what re-encodes to the same bytes, and
// becomes a C++ source. Graphic file paths are read from a folder the build fills with a small
// picture (assets/picture.jpg).
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tools/layout/LayoutSource.h"
#include "tools/layout/LayoutText.h"
#include "ui/classes/LayoutData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ui::TLayoutObject root;
  try {
    root = layout::ParseLayoutText(text, "fuzz.layout", WHEELVIEW_FUZZ_BASE_DIR);
  } catch (const layout::ELayoutTextError&) {
    return 0;
  }
  const std::vector<uint8_t> encoded = ui::EncodeLayout(root);
  const ui::TLayoutObject decoded = ui::DecodeLayout(encoded);
  if (ui::EncodeLayout(decoded) != encoded) std::abort();
  if (layout::MakeLayoutSource(encoded, "fuzz::Layout").empty()) std::abort();
  return 0;
}
