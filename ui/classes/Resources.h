#pragma once
// Build-time resources linked into the executable, found by name ("MAINICON", "VERSIONINFO", a
// form's layout). Generated sources register theirs before main runs.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace ui {

bool RegisterResource(const std::string& name, std::span<const uint8_t> data);
std::optional<std::span<const uint8_t>> FindResource(const std::string& name);
// True when every byte of `bytes` lies in one registered resource: bytes that live as long as the
// program, in its read-only data, which a reader may view instead of copying.
bool IsResourceData(std::span<const uint8_t> bytes);

}  // namespace ui
