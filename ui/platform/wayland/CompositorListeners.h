#pragma once
// The listeners the parts of the connection, each in a file of its own, put on the registry
// (CompositorGlobals.cpp) and on the objects it binds: the outputs' (CompositorOutputs.cpp) and the
// seat's (CompositorSeat.cpp). Their data is the connection.
#include "ui/platform/wayland/CompositorConnection.h"

namespace ui::platform::wayland {

inline CompositorConnection& ConnectionOf(void* data) { return *static_cast<CompositorConnection*>(data); }

// The globals, as the compositor announces and withdraws them.
void ListenToRegistry(CompositorConnection& connection);
// A new output: its scale and mode, and its logical size where xdg-output is bound.
void ListenToOutput(CompositorConnection& connection, Output& output);
// The output's logical size, once xdg-output is bound (it may come after the outputs).
void WatchLogicalSize(CompositorConnection& connection, Output& output);
// The seat's capabilities, which bring the pointer and the keyboard.
void ListenToSeat(CompositorConnection& connection);

}  // namespace ui::platform::wayland
