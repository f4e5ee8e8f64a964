// The version record's lines read one at a time, the first line with the key giving its value.
#include "ui/forms/VersionRecord.h"

#include "ui/classes/Resources.h"

namespace ui {

std::string VersionValue(const std::string& key) {
  const auto data = FindResource("VERSIONINFO");
  if (!data) return {};
  const std::string text(data->begin(), data->end());
  std::size_t line = 0;
  while (line < text.size()) {
    std::size_t end = text.find('\n', line);
    if (end == std::string::npos) end = text.size();
    if (text.compare(line, key.size() + 1, key + "=") == 0) return text.substr(line + key.size() + 1, end - line - key.size() - 1);
    line = end + 1;
  }
  return {};
}

}  // namespace ui
