#pragma once
// The window system over one X connection: creating windows, the monitors, the message box, and
// the X side of the event loop (core/EventLoop.h): X events, XInput 2 pointer events and a
// changed Xft.dpi turned into messages, and the wait on the connection.
#include <X11/Xlib.h>

#include <memory>
#include <optional>
#include <string>

#include "ui/platform/Platform.h"
#include "ui/platform/core/ConnectedWindowSystem.h"
#include "ui/platform/x11/ServerConnection.h"
#include "ui/platform/x11/X11Window.h"
#include "ui/platform/x11/XInputPointer.h"

namespace ui::platform::x11 {

class X11WindowSystem final : public core::ConnectedWindowSystem<ServerConnection, ::Window, X11Window> {
 public:
  X11WindowSystem();

  void SetApplicationId(const std::string& programId) override { connection_->className = programId; }
  std::unique_ptr<Window> CreateWindow(MessageSink& sink, int clientWidth, int clientHeight) override;
  int DpiForRect(const TRect& screenRect) override;
  TRect WorkAreaForRect(const TRect& screenRect) override;

 private:
  // The message box's window and modal loop.
  std::optional<int> DialogDpi() override;
  std::unique_ptr<Window> CreateDialog(MessageSink& sink, int clientWidth, int clientHeight) override;
  bool DispatchModal(Window& dialog) override;

  // The event loop's X side.
  bool DispatchEvents() override;
  void AfterEvents() override;
  bool WaitForEvents(int signalFd, int timeoutMs) override;
  void HandleEvent(const XEvent& event);

  XInputPointer pointer_;  // scroll valuators, where the server has XInput 2.1
  int dpi_;                        // the last Xft.dpi announced
  bool resourcesChanged_ = false;  // RESOURCE_MANAGER changed since the last look at Xft.dpi
  ::Window modalBox_ = None;       // the box whose loop ran last
};

}  // namespace ui::platform::x11
