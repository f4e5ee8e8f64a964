#pragma once
// The window system over one X connection: creating windows, the monitors, the message box, and
// the event loop that turns X events, signals and a lost connection into messages.
#include <X11/Xlib.h>

#include <memory>
#include <optional>
#include <string>

#include "ui/platform/Platform.h"
#include "ui/platform/messagebox/MessageBox.h"
#include "ui/platform/x11/Connection.h"
#include "ui/platform/x11/XInputPointer.h"
#include "ui/platform/posix/Signals.h"

namespace ui::platform::x11 {

class X11Window;

class X11WindowSystem final : public WindowSystem, private messagebox::BoxHost {
 public:
  X11WindowSystem();

  void SetApplicationId(const std::string& programId) override { connection_->className = programId; }
  std::unique_ptr<Window> CreateWindow(MessageSink& sink, int clientWidth, int clientHeight) override;
  int DpiForRect(const TRect& screenRect) override;
  TRect WorkAreaForRect(const TRect& screenRect) override;
  // X has no launcher show command: always Normal.
  ShowCommand StartupShowCommand() override { return ShowCommand::Normal; }
  void ShowMessageBox(const std::string& title, const std::string& text) override;
  bool WaitAndDispatch() override;

 private:
  // The message box's window and modal loop.
  std::optional<int> DialogDpi() override;
  std::unique_ptr<Window> CreateDialog(MessageSink& sink, int clientWidth, int clientHeight) override;
  bool DispatchModal(Window& dialog) override;
  X11Window* ShownWindow();

  // modal: the box that alone is painted, while one is open (it alone takes input: ModalInput.h).
  bool DispatchQueued(X11Window* modal = nullptr);
  void HandleEvent(const XEvent& event);
  void DispatchDpiChange();
  bool PaintDamaged();
  void EndSession();
  bool WaitForInput();
  int MillisecondsToNextTrim();
  void TrimBuffersDue();

  std::shared_ptr<Connection> connection_;
  XInputPointer pointer_;  // scroll valuators, where the server has XInput 2.1
  posix::EndRequestSignals signals_;
  int dpi_;                        // the last Xft.dpi announced
  bool resourcesChanged_ = false;  // RESOURCE_MANAGER changed since the last look at Xft.dpi
};

}  // namespace ui::platform::x11
