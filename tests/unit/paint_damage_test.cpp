// When a window paints, as every pixel backend (and the headless display) decides it: damage
// gathers into one WM_PAINT; BeginPaint takes what arrived meanwhile too; what a paint did not take
// is dropped, whether the handler skipped BeginPaint or threw.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "ProgramHarness.h"
#include "ui/platform/surface/PaintDamage.h"

namespace {

using ui::TRect;
using ui::platform::PaintDamage;

// The window that holds the damage outlives the paint (but in the test of a window destroyed).
constexpr auto kStillThere = [] { return true; };

TEST(PaintDamage, OnePaintForAllTheDamageAndWhatArrivesBeforeBeginPaint) {
  PaintDamage damage;
  damage.Add({0, 0, 10, 10});
  damage.Add({20, 20, 30, 30});
  int paints = 0;
  TRect taken;
  damage.SendPaint(
      [&] {
        ++paints;
        damage.Add({40, 0, 50, 5});  // arrives during the paint, before BeginPaint
        taken = damage.Take({0, 0, 45, 100});
      },
      kStillThere);
  EXPECT_EQ(paints, 1);
  EXPECT_EQ(taken, (TRect{0, 0, 45, 30}));  // everything, within the client area
  EXPECT_TRUE(damage.Empty());
}

TEST(PaintDamage, DamageAfterBeginPaintWaitsForTheNextPaint) {
  PaintDamage damage;
  damage.Add({0, 0, 10, 10});
  damage.SendPaint(
      [&] {
        damage.Take({0, 0, 100, 100});
        damage.Add({5, 5, 8, 8});  // the paint itself invalidated a part again
      },
      kStillThere);
  ASSERT_FALSE(damage.Empty());
  EXPECT_EQ(damage.Take({0, 0, 100, 100}), (TRect{5, 5, 8, 8}));
}

TEST(PaintDamage, WhatAPaintDidNotTakeIsDropped) {
  struct Case {
    const char* what;
    bool throws;
  };
  for (const Case c : {Case{"skips BeginPaint", false}, Case{"throws before BeginPaint", true}}) {
    SCOPED_TRACE(c.what);
    PaintDamage damage;
    damage.Add({0, 0, 10, 10});
    const auto handler = [&] {
      if (c.throws) throw std::runtime_error("the handler failed");
    };
    if (c.throws) {
      EXPECT_THROW(damage.SendPaint(handler, kStillThere), std::runtime_error);
    } else {
      damage.SendPaint(handler, kStillThere);
    }
    EXPECT_TRUE(damage.Empty()) << "no second WM_PAINT for the same damage";
    EXPECT_EQ(damage.Take({0, 0, 100, 100}), TRect{}) << "nothing pending for a later BeginPaint";
  }
}

TEST(PaintDamage, AWindowDestroyedByItsPaintIsNotTouchedAfterwards) {
  // The damage lives in its window, which the handler destroys; a write to it afterwards shows
  // under AddressSanitizer. Whether the window is still there is asked once, after the message.
  auto window = std::make_unique<PaintDamage>();
  window->Add({0, 0, 10, 10});
  int asked = 0;
  window->SendPaint([&] { window.reset(); },
                    [&] {
                      ++asked;
                      return window != nullptr;
                    });
  EXPECT_EQ(asked, 1);
}

// The headless display paints as the real backends do: a part invalidated is all that is
// repainted and presented.
TEST(PaintDamage, TheHeadlessWindowRepaintsOnlyWhatWasInvalidated) {
  harness::HeadlessProgram program;
  program.Run();
  auto& window = program.MainWindow();
  const int paints = window.PaintCount();
  window.Invalidate({10, 20, 110, 70});
  window.Invalidate({50, 60, 120, 90});
  while (program.Display().WaitAndDispatch()) {
  }
  EXPECT_EQ(window.PaintCount(), paints + 1) << "one paint for both parts";
  EXPECT_EQ(window.LastPresented(), (TRect{10, 20, 120, 90}));
}

}  // namespace
