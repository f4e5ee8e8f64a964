/*
 * Maps class names to factories in one table shared by the whole process.
 */
#include "ui/classes/ClassRegistry.h"

#include <map>

namespace ui {

namespace {
std::map<std::string, ComponentFactory>& Classes() {
  // Built on first use, so registrations made during static initialisation find it ready.
  static std::map<std::string, ComponentFactory> classes;
  return classes;
}
}  // namespace

void RegisterComponentClass(const std::string& className, ComponentFactory factory) {
  Classes()[className] = std::move(factory);
}

std::optional<ComponentFactory> FindComponentClass(const std::string& className) {
  const auto it = Classes().find(className);
  if (it == Classes().end()) return std::nullopt;
  return it->second;
}

}  // namespace ui
