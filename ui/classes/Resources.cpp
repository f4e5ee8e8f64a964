#include "ui/classes/Resources.h"

#include <map>

namespace ui {

namespace {
std::map<std::string, std::span<const uint8_t>>& Table() {
  static std::map<std::string, std::span<const uint8_t>> table;  // filled before main, read after
  return table;
}
}  // namespace

bool RegisterResource(const std::string& name, std::span<const uint8_t> data) {
  Table()[name] = data;
  return true;
}

std::optional<std::span<const uint8_t>> FindResource(const std::string& name) {
  const auto it = Table().find(name);
  if (it == Table().end()) return std::nullopt;
  return it->second;
}

}  // namespace ui
