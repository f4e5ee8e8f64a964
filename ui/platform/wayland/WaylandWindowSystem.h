#pragma once
// The window system over one compositor connection: creating windows, the scale that gives the
// DPI, and the event loop that turns Wayland events, signals and a lost connection into messages.
#include <memory>
#include <optional>
#include <string>

#include "ui/platform/Platform.h"
#include "ui/platform/messagebox/MessageBox.h"
#include "ui/platform/posix/Signals.h"
#include "ui/platform/wayland/Connection.h"

namespace ui::platform::wayland {

class WaylandWindowSystem final : public WindowSystem, private messagebox::BoxHost {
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
  bool WaitAndDispatch() override;

 private:
  // The message box's window and modal loop.
  std::optional<int> DialogDpi() override;
  std::unique_ptr<Window> CreateDialog(MessageSink& sink, int clientWidth, int clientHeight) override;
  bool DispatchModal(Window& dialog) override;

  bool DeliverPosted(wl_surface* modalBox = nullptr);
  WaylandWindow* ShownWindow();
  bool PaintDamaged();
  void EndSession();
  bool WaitForEvents();
  bool DispatchPending();

  std::shared_ptr<Connection> connection_;
  posix::EndRequestSignals signals_;
};

}  // namespace ui::platform::wayland
