/*
 * Maps each registered tag to a factory and builds a stored picture's graphic from the tag it
 * begins with.
 */
#include "ui/graphics/Picture.h"

#include <map>

#include "ui/classes/Stream.h"

namespace ui {

namespace {
std::map<std::string, TPicture::GraphicFactory>& GraphicClasses() {
  // Built on first call, so registrations run by other files' static initialisers find it ready.
  static std::map<std::string, TPicture::GraphicFactory> classes;
  return classes;
}
}  // namespace

bool TPicture::RegisterGraphicClass(const std::string& tag, GraphicFactory factory) {
  GraphicClasses()[tag] = std::move(factory);
  return true;
}

void TPicture::ReadData(std::span<const uint8_t> data) {
  TByteReader reader(data);
  const std::string tag = reader.ReadString(reader.ReadByte());
  const auto kind = GraphicClasses().find(tag);  // exact match: the tag's letter case counts
  if (kind == GraphicClasses().end()) {
    graphic_.reset();
    return;
  }
  std::unique_ptr<TGraphic> graphic = kind->second();
  graphic->ReadData(reader);
  // Replaced only after a full read: if that throws, the former graphic stays.
  graphic_ = std::move(graphic);
}

}  // namespace ui
