#pragma once
// The window system of a backend over one connection to a display server (X11, Wayland): the
// loop's windows and its lost state are the connection's, end requests come as POSIX signals, no
// launcher tells a show command, and the error box is the one messagebox/ draws, run modally on
// the loop. What stays with the backend is native to it: its events, its wait, its dialogs.
#include <memory>
#include <string>
#include <utility>

#include "ui/platform/Platform.h"
#include "ui/platform/core/EventLoop.h"
#include "ui/platform/messagebox/MessageBox.h"
#include "ui/platform/posix/Signals.h"

namespace ui::platform::core {

// ConnectionT holds the registry (`windows`) and knows when it is gone (`Lost()`).
template <typename ConnectionT, typename Handle, LoopWindow WindowT>
class ConnectedWindowSystem : public LoopWindowSystem<Handle, WindowT, posix::EndRequestSignals>,
                              protected messagebox::BoxHost {
 public:
  ShowCommand StartupShowCommand() override { return ShowCommand::Normal; }
  void ShowMessageBox(const std::string& title, const std::string& text) final {
    messagebox::RunErrorBox(*this, title, text);
  }

 protected:
  using Registry = typename EventLoop<Handle, WindowT, posix::EndRequestSignals>::Registry;

  explicit ConnectedWindowSystem(std::shared_ptr<ConnectionT> connection) : connection_(std::move(connection)) {}

  bool DispatchModal(Window& dialog) override { return this->ModalTurn(static_cast<WindowT&>(dialog)); }
  Registry& WindowsRegistry() final { return connection_->windows; }
  bool Lost() const final { return connection_->Lost(); }

  const std::shared_ptr<ConnectionT> connection_;
};

}  // namespace ui::platform::core
