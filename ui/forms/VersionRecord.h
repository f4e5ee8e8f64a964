#pragma once
// The program's version record, a resource of "Key=Value" lines: where the application finds the
// program's name and id, beside the record the Windows build carries in its own format.
#include <string>

namespace ui {

// The value of `key` in the version record; empty when the record or the key is missing.
std::string VersionValue(const std::string& key);

}  // namespace ui
