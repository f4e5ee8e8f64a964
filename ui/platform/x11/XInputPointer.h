#pragma once
// The pointer through XInput 2.1 where the server has it: scroll valuators become wheel messages
// with fine deltas, the button presses the server makes up from them are dropped, and every
// other button and motion goes on to its window as the core event it replaces. Without XI 2.1
// the windows keep the core events.
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include "ui/platform/x11/Connection.h"
#include "ui/platform/x11/ScrollValuators.h"

namespace ui::platform::x11 {

class X11Window;

class XInputPointer {
 public:
  explicit XInputPointer(Connection& connection);

  // Takes the pointer events of a new window through XInput 2.
  void Select(::Window window);
  // Handles an XInput event (a GenericEvent of the extension); false for every other event. Under
  // a modal window the others take no input (their valuators' values are still followed). The
  // window's sink may throw.
  bool Handle(XEvent& event, const X11Window* modal);

 private:
  void Describe(int sourceId);
  void OnMotion(const XIDeviceEvent& event, const X11Window* modal);
  void OnButton(const XIDeviceEvent& event, const X11Window* modal);

  Connection& connection_;
  int opcode_ = -1;  // the extension's major opcode; -1 without XI 2.1
  ScrollValuators scrolling_;
};

}  // namespace ui::platform::x11
