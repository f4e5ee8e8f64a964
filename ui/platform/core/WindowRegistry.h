#pragma once
// A backend's windows by their native handle (an X window id, a Wayland surface), the messages
// posted to them, and the one rule of a modal box: while the box is up, only it takes pointer and
// key input, as Windows disables a box's owner; every other message (paint, size, close, a DPI
// change) still reaches every window.
//
// A message may destroy any window, the one it is for included, so every walk looks each window
// up again by its handle just before it is used, and a window's posted messages go with it.
#include <deque>
#include <map>
#include <utility>
#include <vector>

#include "ui/classes/Messages.h"

namespace ui::platform::core {

// WindowT::Deliver(TMessage) hands a message to the window's sink, which may throw.
template <typename Handle, typename WindowT>
class WindowRegistry {
 public:
  void Add(Handle handle, WindowT* window) { windows_[handle] = window; }
  void Remove(Handle handle) {
    windows_.erase(handle);
    // A later window may get the same handle: what was posted to this one goes with it.
    std::erase_if(posted_, [handle](const auto& posted) { return posted.first == handle; });
  }

  WindowT* Find(Handle handle) const {
    const auto found = windows_.find(handle);
    return found != windows_.end() ? found->second : nullptr;
  }

  // Calls action(WindowT&) for each window that still exists when its turn comes.
  template <typename Action>
  void ForEach(Action action) const {
    for (Handle handle : Handles()) {
      if (WindowT* window = Find(handle)) action(*window);
    }
  }

  // The first window for which predicate(WindowT&) holds; null when none does.
  template <typename Predicate>
  WindowT* FindIf(Predicate predicate) const {
    for (const auto& [handle, window] : windows_) {
      if (predicate(*window)) return window;
    }
    return nullptr;
  }

  std::vector<Handle> Handles() const {
    std::vector<Handle> handles;
    for (const auto& [handle, window] : windows_) handles.push_back(handle);
    return handles;
  }

  // Makes box the modal one for the scope's life; a box opened from within this one's handling
  // hands the rule back when it closes.
  class ModalScope {
   public:
    ModalScope(WindowRegistry& registry, const WindowT& box) : registry_(registry), outer_(registry.modal_) {
      registry.modal_ = &box;
    }
    ~ModalScope() { registry_.modal_ = outer_; }
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

   private:
    WindowRegistry& registry_;
    const WindowT* outer_;
  };

  // Hands message to window now, unless the modal box holds it back. True when it was handed.
  bool DeliverUnlessHeld(WindowT& window, TMessage message) const {
    if (modal_ != nullptr && &window != modal_ && IsInputMessage(message.Msg)) return false;
    window.Deliver(message);
    return true;
  }

  // For listeners that must not call a sink (libwayland's callbacks are C, which an exception
  // must not cross) and for messages to every window: the message waits for DeliverPosted.
  void Post(Handle handle, TMessage message) { posted_.emplace_back(handle, message); }
  // Delivers the posted messages one at a time: a sink may destroy windows or throw, and what
  // is still posted waits for the next call. True when any reached its window.
  bool DeliverPosted() {
    bool delivered = false;
    while (!posted_.empty()) {
      const auto [handle, message] = posted_.front();
      posted_.pop_front();
      if (WindowT* window = Find(handle)) delivered = DeliverUnlessHeld(*window, message) || delivered;
    }
    return delivered;
  }
  // Posts message to every window and delivers it.
  void Broadcast(TMessage message) {
    for (Handle handle : Handles()) Post(handle, message);
    DeliverPosted();
  }

 private:
  std::map<Handle, WindowT*> windows_;
  std::deque<std::pair<Handle, TMessage>> posted_;
  const WindowT* modal_ = nullptr;
};

}  // namespace ui::platform::core
