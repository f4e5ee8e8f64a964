/*
 * Turns picture bytes into a stored form: they get a tag and a count in front, go into an image's
 * properties, and the encoded result is what a test assigns to the static layout for the form's
 * constructor to read.
 */
#include "TestLayouts.h"

#include <fstream>
#include <iterator>

namespace test_layouts {

Bytes PictureFile() {
  // A file that cannot be opened gives empty bytes, not an error.
  std::ifstream in(std::string(WHEELVIEW_SOURCE_DIR) + "/assets/picture.jpg", std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

ui::TLayoutProperty Property(const std::string& name, ui::TLayoutValue::Kind kind, const std::string& text) {
  ui::TLayoutProperty p{name, {}};
  p.Value.Type = kind;
  p.Value.Text = text;
  if (kind == ui::TLayoutValue::Kind::Boolean) p.Value.Boolean = text == "True";
  // Throws std::invalid_argument when the text does not start with a number.
  if (kind == ui::TLayoutValue::Kind::Integer) p.Value.Integer = std::stoll(text);
  return p;
}

Bytes PictureValue(const std::string& tag, int32_t count, const Bytes& bytes) {
  Bytes value;
  value.reserve(5 + tag.size() + bytes.size());
  // One byte holds the length, so tags must stay within 255 characters.
  value.push_back(static_cast<uint8_t>(tag.size()));
  for (char ch : tag) value.push_back(static_cast<uint8_t>(ch));
  // Low byte first: 300 becomes 2C 01 00 00. The count is not compared with bytes.size(), so a
  // test can store a mismatch.
  for (int i = 0; i < 4; ++i) value.push_back(static_cast<uint8_t>(static_cast<uint32_t>(count) >> (8 * i)));
  value.insert(value.end(), bytes.begin(), bytes.end());
  return value;
}

Bytes LayoutWithPicture(const Bytes& pictureValue, std::vector<ui::TLayoutProperty> extra) {
  using Kind = ui::TLayoutValue::Kind;
  ui::TLayoutObject form{"Form1", "TLayoutForm",
                         {Property("ClientWidth", Kind::Integer, "300"), Property("ClientHeight", Kind::Integer, "200")},
                         {}};
  ui::TLayoutObject image{"img1", "TImage", {Property("Align", Kind::Identifier, "alClient")}, {}};
  ui::TLayoutProperty data{"Picture.Data", {}};
  data.Value.Type = Kind::Binary;
  data.Value.OwnedBytes = pictureValue;
  image.Properties.push_back(data);
  image.Properties.push_back(Property("Stretch", Kind::Boolean, "True"));
  for (auto& p : extra) image.Properties.push_back(std::move(p));
  form.Children.push_back(image);
  return ui::EncodeLayout(form);
}

TLayoutForm::TLayoutForm(ui::TComponent* owner) : ui::TForm(owner) {
  // Published first, so the name is registered before the layout is read.
  PublishField("img1", img1);
  ReadLayout(layout);
}

}  // namespace test_layouts
