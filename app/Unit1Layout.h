#pragma once
// The main window's stored layout, compiled from Unit1.layout at build time.
#include <cstdint>
#include <span>

extern const std::span<const std::uint8_t> Unit1Layout;
