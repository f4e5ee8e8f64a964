#pragma once
// The window system over one compositor connection: creating windows, the scale that gives the
// DPI, the message box, and the Wayland side of the event loop (core/EventLoop.h): the events
// libwayland dispatches to our listeners, which post messages, and the wait on the connection.
#include <memory>
#include <optional>
#include <string>

#include "ui/platform/Platform.h"
#include "ui/platform/core/EventLoop.h"
#include "ui/platform/messagebox/MessageBox.h"
#include "ui/platform/posix/Signals.h"
#include "ui/platform/wayland/Connection.h"
#include "ui/platform/wayland/WaylandWindow.h"

namespace ui::platform::wayland {

class WaylandWindowSystem final : public core::LoopWindowSystem<wl_surface*, WaylandWindow, posix::EndRequestSignals>,
                                  private messagebox::BoxHost {
 public:
  // Null, with the reason in whyNot, when WAYLAND_DISPLAY names no compositor that answers.
  static std::unique_ptr<WaylandWindowSystem> TryOpen(std::string& whyNot);
  explicit WaylandWindowSystem(std::shared_ptr<Connection> connection) : connection_(std::move(connection)) {}

  void SetApplicationId(const std::string& programId) override { connection_->appId = programId; }
  std::unique_ptr<Window> CreateWindow(MessageSink& sink, int clientWidth, int clientHeight) override;
  // Before a window is on an output, its DPI is that of the most finely scaled one.
  int DpiForRect(const TRect& screenRect) override;
  // Wayland tells a client no work area: the compositor places windows itself.
  TRect WorkAreaForRect(const TRect& screenRect) override { return screenRect; }
  ShowCommand StartupShowCommand() override { return ShowCommand::Normal; }
  void ShowMessageBox(const std::string& title, const std::string& text) override;

 private:
  // The message box's window and modal loop.
  std::optional<int> DialogDpi() override;
  std::unique_ptr<Window> CreateDialog(MessageSink& sink, int clientWidth, int clientHeight) override;
  bool DispatchModal(Window& dialog) override;

  // The event loop's Wayland side.
  Registry& WindowsRegistry() override { return connection_->windows; }
  bool Lost() const override { return connection_->Lost(); }
  bool DispatchEvents() override;
  bool WaitForEvents(int signalFd, int timeoutMs) override;

  std::shared_ptr<Connection> connection_;
};

}  // namespace ui::platform::wayland
