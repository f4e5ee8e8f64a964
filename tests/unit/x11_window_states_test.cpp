// The X11 window's two lives as tables, every state against every event: its show (a minimised
// start waits for its map; only an unmap of a mapped window takes it off the screen) and its
// placement (only a centring done before the frame was known waits for the frame, and it ends at
// the frame, at a maximised or minimised start, or at a move by someone else).
#include <gtest/gtest.h>

#include <initializer_list>

#include "ui/platform/x11/FramePlacement.h"
#include "ui/platform/x11/WindowShow.h"

namespace {

namespace x11 = ui::platform::x11;

template <typename State, typename Event>
struct Transition {
  State from;
  Event event;
  State to;
};

template <typename State, typename Event>
void ExpectTransitions(std::initializer_list<Transition<State, Event>> table) {
  // After is found beside the enums it takes.
  for (const auto& t : table)
    EXPECT_EQ(int(After(t.from, t.event)), int(t.to)) << "from " << int(t.from) << " on " << int(t.event);
}

TEST(X11WindowStates, ShowingMovesOnOnlyAsTheServerTells) {
  using S = x11::Showing;
  using E = x11::ShowEvent;
  ExpectTransitions<S, E>({
      {S::Hidden, E::ShowAsked, S::MapAsked},     {S::Hidden, E::MapSeen, S::Mapped},
      {S::Hidden, E::UnmapSeen, S::Hidden},       {S::MapAsked, E::ShowAsked, S::MapAsked},
      {S::MapAsked, E::MapSeen, S::Mapped},       {S::MapAsked, E::UnmapSeen, S::MapAsked},
      {S::Mapped, E::ShowAsked, S::Mapped},       {S::Mapped, E::MapSeen, S::Mapped},
      {S::Mapped, E::UnmapSeen, S::Unmapped},     {S::Unmapped, E::ShowAsked, S::Unmapped},
      {S::Unmapped, E::MapSeen, S::Mapped},       {S::Unmapped, E::UnmapSeen, S::Unmapped},
  });
}

TEST(X11WindowStates, OnlyACentringBeforeTheFrameWaitsForIt) {
  using P = x11::Placement;
  using E = x11::PlacementEvent;
  ExpectTransitions<P, E>({
      {P::Unplaced, E::CornerAsked, P::Placed},
      {P::Unplaced, E::CentredWithoutFrame, P::CentredBeforeFrame},
      {P::Unplaced, E::LeftToWindowManager, P::Unplaced},
      {P::Unplaced, E::FrameChanged, P::Unplaced},
      {P::Unplaced, E::MovedByOthers, P::Unplaced},
      {P::Placed, E::CornerAsked, P::Placed},
      {P::Placed, E::CentredWithoutFrame, P::CentredBeforeFrame},
      {P::Placed, E::LeftToWindowManager, P::Placed},
      {P::Placed, E::FrameChanged, P::Placed},
      {P::Placed, E::MovedByOthers, P::Placed},
      {P::CentredBeforeFrame, E::CornerAsked, P::Placed},
      {P::CentredBeforeFrame, E::CentredWithoutFrame, P::CentredBeforeFrame},
      {P::CentredBeforeFrame, E::LeftToWindowManager, P::Placed},
      {P::CentredBeforeFrame, E::FrameChanged, P::Placed},
      {P::CentredBeforeFrame, E::MovedByOthers, P::Placed},
  });
}

}  // namespace
