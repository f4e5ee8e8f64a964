#pragma once
// Typed access to a stored value for property setters; a value of the wrong kind raises
// EReadError("Invalid property value").
#include <cstdint>
#include <optional>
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

// A set whose items must each be one of the given names; returns the bits of their indexes.
template <std::size_t N>
uint32_t StoredSetBits(const TLayoutValue& value, const char* const (&names)[N]);

[[noreturn]] void RaiseInvalidValue(const TLayoutValue& value);

template <std::size_t N>
std::optional<std::size_t> IndexOfName(const std::string& name, const char* const (&names)[N]) {
  for (std::size_t i = 0; i < N; ++i)
    if (name == names[i]) return i;
  return std::nullopt;
}

template <std::size_t N>
std::size_t StoredEnum(const TLayoutValue& value, const char* const (&names)[N]) {
  if (const auto index = IndexOfName(StoredIdentifier(value), names)) return *index;
  RaiseInvalidValue(value);
}

template <std::size_t N>
uint32_t StoredSetBits(const TLayoutValue& value, const char* const (&names)[N]) {
  static_assert(N <= 32);
  uint32_t bits = 0;
  for (const std::string& item : StoredSet(value)) {
    const auto index = IndexOfName(item, names);
    if (!index) RaiseInvalidValue(value);
    bits |= 1u << *index;
  }
  return bits;
}

}  // namespace ui
