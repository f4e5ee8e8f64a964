// The registry of the resources built into the program: what counts as their bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>

#include "ui/classes/Resources.h"

namespace ui {
namespace {

// A range counts only if it is non-empty and every byte of it lies inside the registered span.
TEST(Resources, DataIsTheirsOnlyWhenWhollyInsideOne) {
  static const uint8_t kBlock[16] = {};
  static const uint8_t kElsewhere[4] = {};
  // Registers bytes 4 to 11 of the block, leaving four unregistered bytes on each side, so a range
  // can stray over either edge and still lie within the array.
  RegisterResource("Resources test block", std::span<const uint8_t>(kBlock).subspan(4, 8));
  const std::span<const uint8_t> block(kBlock);
  struct Case {
    const char* name;
    std::span<const uint8_t> bytes;
    bool expected;
  };
  // For example, subspan(10, 3) covers bytes 10 to 12, one past the last registered byte, 11.
  for (const Case& c : {Case{"all of it", block.subspan(4, 8), true}, Case{"a middle part", block.subspan(6, 3), true},
                        Case{"its last byte", block.subspan(11, 1), true},
                        Case{"starting before it", block.subspan(3, 4), false},
                        Case{"running past its end", block.subspan(10, 3), false},
                        Case{"just past its end", block.subspan(12, 1), false},
                        Case{"nothing", block.subspan(6, 0), false}, Case{"another array", kElsewhere, false}}) {
    EXPECT_EQ(IsResourceData(c.bytes), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace ui
