#pragma once
// The modal message box: a second toplevel, fixed in size, with the main window as its parent,
// showing the shared box picture; its own messages go to the sink here.
#include "ui/platform/messagebox/MessageBoxPicture.h"
#include "ui/platform/wayland/WaylandWindow.h"

namespace ui::platform::wayland {

class MessageBoxSink final : public MessageSink {
 public:
  explicit MessageBoxSink(messagebox::MessageBoxPicture& picture) : picture_(picture) {}

  void Attach(WaylandWindow& window) { window_ = &window; }
  // Dismissed by the button or a close request.
  bool Done() const { return done_; }

  void Dispatch(TMessage& message) override;

 private:
  void Paint();
  bool InButton(const TMessage& message) const { return picture_.Button().Contains(LParamToPoint(message.LParam)); }

  messagebox::MessageBoxPicture& picture_;
  WaylandWindow* window_ = nullptr;
  bool pressed_ = false;
  bool done_ = false;
};

}  // namespace ui::platform::wayland
