#pragma once
// Component classes by name, so that a stored layout can create the components it names.
#include <functional>
#include <optional>
#include <string>

#include "ui/classes/Component.h"

namespace ui {

using ComponentFactory = std::function<TComponent*(TComponent* owner)>;

// Later registrations under the same name replace earlier ones.
void RegisterComponentClass(const std::string& className, ComponentFactory factory);
std::optional<ComponentFactory> FindComponentClass(const std::string& className);

template <class T>
ComponentFactory FactoryOf() {
  return [](TComponent* owner) -> TComponent* { return new T(owner); };
}

}  // namespace ui
