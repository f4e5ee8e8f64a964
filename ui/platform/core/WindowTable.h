#pragma once
// A backend's windows by their native handle (an X window id, a Wayland surface). A message may
// destroy any window, the one it is for included, so every walk over the table looks each window
// up again by its handle just before it is used.
#include <map>
#include <vector>

namespace ui::platform {

template <typename Handle, typename Window>
class WindowTable {
 public:
  void Add(Handle handle, Window* window) { windows_[handle] = window; }
  void Remove(Handle handle) { windows_.erase(handle); }

  Window* Find(Handle handle) const {
    const auto found = windows_.find(handle);
    return found != windows_.end() ? found->second : nullptr;
  }

  // Calls action(Window&) for each window that still exists when its turn comes.
  template <typename Action>
  void ForEach(Action action) const {
    for (Handle handle : Handles()) {
      if (Window* window = Find(handle)) action(*window);
    }
  }

  // The first window for which predicate(Window&) holds; null when none does.
  template <typename Predicate>
  Window* FindIf(Predicate predicate) const {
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

 private:
  std::map<Handle, Window*> windows_;
};

}  // namespace ui::platform
