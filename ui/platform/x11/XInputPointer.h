#pragma once
// The pointer through XInput 2.1 where the server has it: scroll valuators become wheel messages
// with fine deltas, the button presses the server makes up from them are dropped, and every
// other button and motion becomes its message as the core event it replaces would (Input.h).
// Without XI 2.1 the windows keep the core events.
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include "ui/platform/x11/ServerConnection.h"
#include "ui/platform/x11/ScrollValuators.h"

namespace ui::platform::x11 {

class X11Window;

class XInputPointer {
 public:
  explicit XInputPointer(ServerConnection& connection);

  // Takes the pointer events of a new window through XInput 2.
  void Select(::Window window);
  // Handles an XInput event (a GenericEvent of the extension); false for every other event. The
  // valuators' values are followed also while a box holds the window's input back. The window's
  // sink may throw.
  bool Handle(XEvent& event);

 private:
  // Asks the server for the device's scroll axes and their values now (a round trip).
  void QueryScrollAxes(int sourceId);
  void OnMotion(const XIDeviceEvent& event);
  void OnButton(const XIDeviceEvent& event);

  ServerConnection& connection_;
  int opcode_ = -1;  // the extension's major opcode; -1 without XI 2.1
  ScrollValuators scrolling_;
};

}  // namespace ui::platform::x11
