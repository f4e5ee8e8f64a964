#pragma once
// Typed access to a stored value for property setters; a value of the wrong kind raises
// EReadError("Invalid property value").
#include <cstdint>
#include <string>
#include <vector>

#include "ui/classes/LayoutData.h"

namespace ui {

int32_t StoredInteger(const TLayoutValue& value);
bool StoredBoolean(const TLayoutValue& value);
const std::string& StoredString(const TLayoutValue& value);
const std::string& StoredIdentifier(const TLayoutValue& value);
const std::vector<std::string>& StoredSet(const TLayoutValue& value);

// An identifier that must be one of the given names; returns its index.
template <std::size_t N>
std::size_t StoredEnum(const TLayoutValue& value, const char* const (&names)[N]);

[[noreturn]] void RaiseInvalidValue(const TLayoutValue& value);

template <std::size_t N>
std::size_t StoredEnum(const TLayoutValue& value, const char* const (&names)[N]) {
  const std::string& id = StoredIdentifier(value);
  for (std::size_t i = 0; i < N; ++i)
    if (id == names[i]) return i;
  RaiseInvalidValue(value);
}

}  // namespace ui
