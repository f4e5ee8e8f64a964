#pragma once
// Stored layouts written by tests: a small window like the program's, with a picture value and
// extra image properties of the test's choosing.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/classes/LayoutData.h"
#include "ui/controls/Image.h"
#include "ui/forms/Form.h"

namespace test_layouts {

using Bytes = std::vector<uint8_t>;

// The picture the program carries, read from the source tree.
Bytes PictureFile();

ui::TLayoutProperty Property(const std::string& name, ui::TLayoutValue::Kind kind, const std::string& text);

// The stored picture value: any tag and byte count in front of the given bytes.
Bytes PictureValue(const std::string& tag, int32_t count, const Bytes& bytes);

// A 300 x 200 form of class TLayoutForm whose img1 (TImage, client-aligned, stretched) holds
// pictureValue and then the extra properties.
Bytes LayoutWithPicture(const Bytes& pictureValue, std::vector<ui::TLayoutProperty> extra = {});

// A window like the program's whose stored layout is set before it is created. Its img1 is the
// layer's own TImage.
struct TLayoutForm : ui::TForm {
  static inline Bytes layout;
  ui::TImage* img1 = nullptr;
  explicit TLayoutForm(ui::TComponent* owner);
};

}  // namespace test_layouts
