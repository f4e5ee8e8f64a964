#pragma once
// A top-level window's life on the screen, and how it asks to be shown: the first show's hints
// (the initial state, maximised, not focused) and map, and the later changes of state.
#include <X11/Xlib.h>

#include "ui/platform/Platform.h"
#include "ui/platform/x11/Connection.h"

namespace ui::platform::x11 {

enum class Showing {
  Hidden,    // not shown yet
  MapAsked,  // shown and not yet mapped: an iconic start stays here until it is restored
  Mapped,    // on the screen
  Unmapped,  // mapped once, off the screen now (iconified, or withdrawn)
};

enum class ShowEvent { ShowAsked, MapSeen, UnmapSeen };  // Show, and the server's MapNotify and UnmapNotify

// The one place where the state moves on.
constexpr Showing After(Showing state, ShowEvent event) {
  switch (event) {
    case ShowEvent::ShowAsked:
      return state == Showing::Hidden ? Showing::MapAsked : state;
    case ShowEvent::MapSeen:
      return Showing::Mapped;
    case ShowEvent::UnmapSeen:
      return state == Showing::Mapped ? Showing::Unmapped : state;
  }
  return state;
}

constexpr bool Shown(Showing state) { return state != Showing::Hidden; }
constexpr bool OnScreen(Showing state) { return state == Showing::Mapped; }
// Once mapped, the window manager has placed the window: its place is read from the server.
constexpr bool EverMapped(Showing state) { return state == Showing::Mapped || state == Showing::Unmapped; }

// Asks for the show: the first one with its hints and the map, later ones as a change of state.
// Iconic windows get no MapNotify; nothing here waits for one.
void RequestShow(Connection& connection, ::Window window, ShowCommand command, Showing state);

}  // namespace ui::platform::x11
