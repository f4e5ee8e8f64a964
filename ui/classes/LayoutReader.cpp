/*
 * Turns stored layout bytes into a component tree. Read decodes everything first, so malformed
 * data raises before the root is touched. ReadObject then sets a component's values and recurses
 * into the children that CreateChild makes. Loaded runs once, on the root alone, after the last
 * child.
 */
#include "ui/classes/LayoutReader.h"

#include "ui/classes/Exception.h"

namespace ui {

TLayoutReader::TLayoutReader(TComponent& root, ClassResolver resolver) : root_(root), resolver_(std::move(resolver)) {}

void TLayoutReader::Read(std::span<const uint8_t> data) {
  const TLayoutObject tree = DecodeLayout(data);
  root_.SetName(tree.Name);
  ReadObject(root_, tree);
  root_.Loaded();
}

void TLayoutReader::ReadObject(TComponent& target, const TLayoutObject& object) {
  for (const TLayoutProperty& property : object.Properties) {
    const std::string where = "Error reading " + object.Name + "." + property.Name + ": ";
    bool known = false;
    try {
      known = target.SetStoredProperty(property.Name, property.Value);
    } catch (const Exception& e) {
      throw EReadError(where + e.Message());
    }
    if (!known) throw EReadError(where + "Property " + property.Name + " does not exist");
  }
  // Outside the try, so a child's error keeps its own prefix and gains no second one; DecodeLayout
  // has already limited the depth to kMaxLayoutDepth.
  for (const TLayoutObject& child : object.Children) ReadObject(*CreateChild(target, child), child);
}

TComponent* TLayoutReader::CreateChild(TComponent& parent, const TLayoutObject& object) {
  // The resolver wins over the registry; an empty one is skipped, since calling it would throw.
  std::optional<ComponentFactory> factory = resolver_ ? resolver_(object.ClassName) : std::nullopt;
  if (!factory) factory = FindComponentClass(object.ClassName);
  if (!factory) throw EReadError("Error reading " + object.Name + ": Class " + object.ClassName + " not found");
  TComponent* child = (*factory)(&root_);
  child->SetName(object.Name);
  parent.AdoptLayoutChild(child);
  return child;
}

}  // namespace ui
