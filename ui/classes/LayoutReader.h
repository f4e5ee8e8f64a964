#pragma once
// Applies a stored layout to a component: its own values in stored order, then each child
// object created by class name, owned by the root, with its values. Any fault is raised as
// EReadError naming the component and the property.
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "ui/classes/ClassRegistry.h"
#include "ui/classes/Component.h"
#include "ui/classes/LayoutData.h"

namespace ui {

class TLayoutReader {
 public:
  // Resolves a class name the root knows better than the global registry (its fields' classes).
  using ClassResolver = std::function<std::optional<ComponentFactory>(const std::string& className)>;

  TLayoutReader(TComponent& root, ClassResolver resolver);
  void Read(std::span<const uint8_t> data);

 private:
  void ReadObject(TComponent& target, const TLayoutObject& object);
  TComponent* CreateChild(TComponent& parent, const TLayoutObject& object);

  TComponent& root_;
  ClassResolver resolver_;
};

}  // namespace ui
