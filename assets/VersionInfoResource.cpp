// Registers the resource "VERSIONINFO": the version record as UTF-8 lines "Key=Value\n", the
// same keys as the Windows version resource, so that the program can read its own identity
// (ProgramID names it to the window system) on every platform.
#include <cstdint>
#include <span>
#include <string>

#include "ui/classes/Resources.h"
#include "wheelview/Version.h"

namespace {

std::string VersionInfoText() {
  std::string text;
  auto line = [&text](const char* key, const char* value) { text.append(key).append("=").append(value).append("\n"); };
  line("FileDescription", wheelview::FileDescription);
  line("FileVersion", wheelview::FileVersion);
  line("ProgramID", wheelview::ProgramId);
  line("ProductName", wheelview::ProductName);
  line("ProductVersion", wheelview::ProductVersion);
  return text;
}

// Defined before the registration below, so (within this file) it is built first; it lives until
// the process ends, as the registered span requires.
const std::string kVersionInfo = VersionInfoText();

[[maybe_unused]] const bool kVersionInfoRegistered = ui::RegisterResource(
    "VERSIONINFO", std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(kVersionInfo.data()), kVersionInfo.size()));

}  // namespace
