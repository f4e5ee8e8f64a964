/*
 * Keeps one process-wide map from names to views of resource bytes, which are not copied and so
 * must outlive their use.
 */
#include "ui/classes/Resources.h"

#include <functional>
#include <map>

namespace ui {

namespace {
std::map<std::string, std::span<const uint8_t>>& Table() {
  // Built on the first call, so static initializers in other files can register in any order.
  static std::map<std::string, std::span<const uint8_t>> table;  // filled before main, read after
  return table;
}
}  // namespace

bool RegisterResource(const std::string& name, std::span<const uint8_t> data) {
  // A repeated name replaces the earlier entry.
  Table()[name] = data;
  return true;
}

std::optional<std::span<const uint8_t>> FindResource(const std::string& name) {
  const auto it = Table().find(name);
  if (it == Table().end()) return std::nullopt;
  return it->second;
}

bool IsResourceData(std::span<const uint8_t> bytes) {
  if (bytes.empty()) return false;
  const std::less<const uint8_t*> before;  // a total order, also between unrelated arrays
  for (const auto& [name, data] : Table()) {
    if (data.empty()) continue;
    // With data at 100 to 110, end exclusive, bytes at 104 to 110 pass and 104 to 111 do not.
    if (!before(bytes.data(), data.data()) && !before(data.data() + data.size(), bytes.data() + bytes.size()))
      return true;
  }
  return false;
}

}  // namespace ui
