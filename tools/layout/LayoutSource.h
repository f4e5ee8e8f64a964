#pragma once
// The C++ source that links an encoded layout into the executable.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace layout {

// True for a C++ name, optionally qualified by namespaces: "Unit1Layout", "app::Unit1Layout".
bool IsValidSymbol(std::string_view symbol);

// A source file defining `extern const std::span<const std::uint8_t> <symbol>;` over a constant,
// 8-byte aligned array of the data. A qualified symbol is defined inside its namespaces.
// Raises std::invalid_argument for a symbol that IsValidSymbol refuses.
std::string MakeLayoutSource(std::span<const uint8_t> data, std::string_view symbol);

}  // namespace layout
