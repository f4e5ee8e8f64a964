// The Wayland window's way to its frames on the screen, as a compositor drives it: what a window
// does after each run of events (hold the frame it painted, commit it, or neither), since no
// buffer may be attached before the first configure and a frame painted ahead of it is committed
// at it exactly once, where it still fits.
#include <gtest/gtest.h>

#include <initializer_list>

#include "ui/platform/wayland/FrameStage.h"

namespace {

using ui::platform::wayland::FrameEvent;
using ui::platform::wayland::FrameStage;

FrameStage After(std::initializer_list<FrameEvent> events) {
  FrameStage stage = FrameStage::Hidden;
  for (FrameEvent event : events) stage = ui::platform::wayland::Next(stage, event);
  return stage;
}

// A configure of the frame's own size is answered by a bare commit of the frame on the screen:
// that one has the client size from its commit until the sink learns another size, not before.
TEST(WaylandFrameStage, EachRunOfEventsLeavesTheWindowWhereItMustBe) {
  using E = FrameEvent;
  struct Case {
    const char* what;
    std::initializer_list<FrameEvent> events;
    bool shown;
    bool mayAttach;  // the first configure has come
    bool holding;    // a frame painted ahead waits to be committed
    bool onScreen;   // the last frame committed has the client size
  };
  const Case cases[] = {
      {"created: not shown, nothing to attach", {}, false, false, false, false},
      {"mapped: nothing may be attached yet", {E::Mapped}, true, false, false, false},
      {"painted before the first configure: held", {E::Mapped, E::PaintEnded}, true, false, true, false},
      {"painted again meanwhile (a new scale): still one held", {E::Mapped, E::PaintEnded, E::PaintEnded},
       true, false, true, false},
      {"the first configure, of the size painted: the held frame is to be committed",
       {E::Mapped, E::PaintEnded, E::Configured}, true, true, true, false},
      {"committed: the held frame is gone, once, and on the screen",
       {E::Mapped, E::PaintEnded, E::Configured, E::Committed}, true, true, false, true},
      {"a later configure holds nothing again",
       {E::Mapped, E::PaintEnded, E::Configured, E::Committed, E::Configured}, true, true, false, true},
      {"the first configure of another size drops the held frame", {E::Mapped, E::PaintEnded, E::Resized},
       true, true, false, false},
      {"a commit with nothing to attach drops it all the same",
       {E::Mapped, E::PaintEnded, E::Configured, E::NotCommitted}, true, true, false, false},
      {"configured before any paint: nothing held", {E::Mapped, E::Configured}, true, true, false, false},
      {"a paint after the first configure is committed, not held", {E::Mapped, E::Configured, E::PaintEnded},
       true, true, false, false},
      {"showing twice maps once", {E::Mapped, E::PaintEnded, E::Configured, E::Committed, E::Mapped},
       true, true, false, true},
      {"a new size posted: the frame on the screen still has the size the sink knows",
       {E::Mapped, E::Configured, E::Committed, E::Resized}, true, true, false, true},
      {"the new size delivered: it has not",
       {E::Mapped, E::Configured, E::Committed, E::Resized, E::SizeDelivered}, true, true, false, false},
      {"until a frame of it is committed",
       {E::Mapped, E::Configured, E::Committed, E::SizeDelivered, E::Committed}, true, true, false, true},
      {"a commit with nothing to attach keeps what is on the screen",
       {E::Mapped, E::Configured, E::Committed, E::NotCommitted}, true, true, false, true},
  };
  for (const Case& c : cases) {
    const FrameStage stage = After(c.events);
    EXPECT_EQ(ui::platform::wayland::IsShown(stage), c.shown) << c.what;
    EXPECT_EQ(ui::platform::wayland::IsConfigured(stage), c.mayAttach) << c.what;
    EXPECT_EQ(ui::platform::wayland::IsHolding(stage), c.holding) << c.what;
    EXPECT_EQ(stage == FrameStage::OnScreen, c.onScreen) << c.what;
  }
}

}  // namespace
