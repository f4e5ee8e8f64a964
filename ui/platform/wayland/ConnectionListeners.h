#pragma once
// The listeners the parts of the connection, each in a file of its own, put on the registry
// (ConnectionGlobals.cpp) and on the objects it binds: the outputs' (ConnectionOutputs.cpp) and the
// seat's (ConnectionSeat.cpp). Their data is the connection.
#include "ui/platform/wayland/Connection.h"

namespace ui::platform::wayland {

inline Connection& ConnectionOf(void* data) { return *static_cast<Connection*>(data); }

// The globals, as the compositor announces and withdraws them.
void ListenToRegistry(Connection& connection);
// A new output: its scale and mode, and its logical size where xdg-output is bound.
void ListenToOutput(Connection& connection, Output& output);
// The output's logical size, once xdg-output is bound (it may come after the outputs).
void WatchLogicalSize(Connection& connection, Output& output);
// The seat's capabilities, which bring the pointer and the keyboard.
void ListenToSeat(Connection& connection);

}  // namespace ui::platform::wayland
