#pragma once
// The error box of the backends that draw their own: an ordinary window of the backend, made a
// dialog, showing the box picture and run modally until its button, Return, Escape, Space or a
// close request dismisses it. The backend gives the window and the event loop (BoxHost); what the
// box shows and which input answers it are decided here, the same on every such backend.
#include <memory>
#include <optional>
#include <string>

#include "ui/platform/Platform.h"

namespace ui::platform::messagebox {

class BoxHost {
 public:
  // The DPI a new dialog opens at; nothing once the display is gone (no box can show).
  virtual std::optional<int> DialogDpi() = 0;
  // A hidden dialog with this client size, which keeps that size and belongs to the main window
  // when one is shown; null once the display is gone.
  virtual std::unique_ptr<Window> CreateDialog(MessageSink& sink, int clientWidth, int clientHeight) = 0;
  // Waits for the next events and handles them while the dialog is modal: the other windows get
  // no pointer or key input and are not painted (what failed to paint would fail again). False
  // when the box must close unanswered: the connection is lost, or an end request is pending
  // (left for the main loop).
  virtual bool DispatchModal(Window& dialog) = 0;

 protected:
  ~BoxHost() = default;
};

// Returns when the box is dismissed or DispatchModal() gives up. Without fontconfig and FreeType
// the box cannot show its text: the message goes to stderr, where a user starting the program
// from a terminal sees it.
void RunErrorBox(BoxHost& host, const std::string& title, const std::string& text);

}  // namespace ui::platform::messagebox
