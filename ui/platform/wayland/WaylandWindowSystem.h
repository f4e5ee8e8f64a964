#pragma once
// The window system over one compositor connection: creating windows, the scale that gives the
// DPI, the message box, and the Wayland side of the event loop (core/EventLoop.h): the events
// libwayland dispatches to our listeners, which post messages, and the wait on the connection.
#include <memory>
#include <optional>
#include <string>

#include "ui/platform/Platform.h"
#include "ui/platform/core/ConnectedWindowSystem.h"
#include "ui/platform/wayland/CompositorConnection.h"
#include "ui/platform/wayland/WaylandWindow.h"

namespace ui::platform::wayland {

class WaylandWindowSystem final
    : public core::ConnectedWindowSystem<CompositorConnection, wl_surface*, WaylandWindow> {
 public:
  // Null, with the reason in whyNot, when WAYLAND_DISPLAY names no compositor that answers.
  static std::unique_ptr<WaylandWindowSystem> TryOpen(std::string& whyNot);
  explicit WaylandWindowSystem(std::shared_ptr<CompositorConnection> connection)
      : ConnectedWindowSystem(std::move(connection)) {}

  void SetApplicationId(const std::string& programId) override { connection_->appId = programId; }
  std::unique_ptr<Window> CreateWindow(MessageSink& sink, int clientWidth, int clientHeight) override;
  // Before a window is on an output, its DPI is that of the most finely scaled one.
  int DpiForRect(const TRect& screenRect) override;
  // Wayland tells a client no work area: the compositor places windows itself.
  TRect WorkAreaForRect(const TRect& screenRect) override { return screenRect; }

 private:
  // The message box's window and modal loop.
  std::optional<int> DialogDpi() override;
  std::unique_ptr<Window> CreateDialog(MessageSink& sink, int clientWidth, int clientHeight) override;

  // The event loop's Wayland side.
  bool DispatchEvents() override;
  bool WaitForEvents(int signalFd, int timeoutMs) override;
};

}  // namespace ui::platform::wayland
