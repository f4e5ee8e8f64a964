#pragma once
// The event loop of a backend that draws its own windows (X11, Wayland, the headless display),
// one turn at a time: an end request becomes WM_ENDSESSION; then the events the window system has
// queued become messages, what is posted is delivered, and what is damaged is painted; with
// nothing to do, the loop sleeps. A backend overrides only what is native to it: reading its
// events, and the wait.
#include <algorithm>
#include <chrono>
#include <concepts>
#include <optional>

#include "ui/platform/Platform.h"
#include "ui/platform/core/WindowRegistry.h"
#include "ui/platform/surface/BufferRetention.h"

namespace ui::platform::core {

// What the loop asks of a backend's window. Every window offers all of it, the trimming included
// where its image never holds more than it needs: a signature that drifts is then a compile error
// here, not a part of the loop that silently stops.
template <typename WindowT>
concept LoopWindow = requires(WindowT& window, const WindowT& shown, TMessage message,
                              BufferRetention::Clock::time_point now) {
  { shown.IsShown() } -> std::same_as<bool>;
  { window.PaintIfDamaged() } -> std::same_as<bool>;  // true when it sent a WM_PAINT
  window.Deliver(message);                             // to the sink, which may throw
  // When the image may give back what it holds beyond the last paint (none: never), and doing it.
  { shown.BufferTrimDue() } -> std::same_as<std::optional<BufferRetention::Clock::time_point>>;
  window.TrimBuffer(now);
};

// What asks the process to end from outside (posix::EndRequestSignals: SIGTERM, SIGHUP, SIGINT):
// a descriptor the wait watches, and whether a request came.
template <typename T>
concept EndRequestSource = requires(T& source) {
  { source.Fd() } -> std::same_as<int>;
  { source.Pending() } -> std::same_as<bool>;
  source.Clear();
};

// Where nothing outside the program asks it to end (the headless display of the tests).
struct NoEndRequests {
  int Fd() const { return -1; }
  bool Pending() const { return false; }
  void Clear() {}
};

template <typename Handle, LoopWindow WindowT, EndRequestSource EndRequests>
class EventLoop {
 public:
  using Registry = WindowRegistry<Handle, WindowT>;

  EventLoop() = default;
  virtual ~EventLoop() = default;
  EventLoop(const EventLoop&) = delete;
  EventLoop& operator=(const EventLoop&) = delete;

  // Blocks until something was handled; a sink's exception passes through. A request to end the
  // process (SIGTERM, SIGHUP, SIGINT) reaches each window as WM_ENDSESSION. False once the
  // session is over (the connection is gone).
  bool Turn() {
    for (;;) {
      if (Lost()) return false;
      if (signals_.Pending()) {
        signals_.Clear();
        WindowsRegistry().Broadcast(EndSessionMessage());
        return true;
      }
      if (DispatchQueued(nullptr)) return true;
      if (!Wait()) return false;
    }
  }

  // As Turn, with box modal: the other windows take no input and are not painted (what failed to
  // paint would fail again). False when the box must close unanswered: the connection is lost, or
  // an end request is pending, which is left for the main loop.
  bool ModalTurn(WindowT& box) {
    const typename Registry::ModalScope scope(WindowsRegistry(), box);
    for (;;) {
      if (Lost() || signals_.Pending()) return false;
      if (DispatchQueued(&box)) return true;
      if (!Wait()) return false;
    }
  }

  // The window that is on the screen, if any: the one a message box belongs to.
  WindowT* ShownWindow() {
    return WindowsRegistry().FindIf([](const WindowT& window) { return window.IsShown(); });
  }

 protected:
  // The backend's windows; the registry lives with its connection.
  virtual Registry& WindowsRegistry() = 0;
  // True once the connection is gone; no call on it may be made after that.
  virtual bool Lost() const = 0;
  // Turns the events the window system has queued now (not those that arrive meanwhile, so that
  // painting is not starved) into messages, dispatched through the registry or posted to it.
  // True when any event was handled.
  virtual bool DispatchEvents() = 0;
  // Between the events and the paint: the state the events of this turn changed, told.
  virtual void AfterEvents() {}
  // Sleeps until the window system or signalFd (-1: none) has something for us, or timeoutMs
  // (-1: no timeout) has passed. False when the connection is gone.
  virtual bool WaitForEvents(int signalFd, int timeoutMs) = 0;

 private:
  // Handles what is queued, then paints every window, or only the modal box while one is up (the
  // box found again: a message may have destroyed it). True when anything was handled or painted.
  bool DispatchQueued(const WindowT* modal) {
    bool handled = DispatchEvents();
    if (Lost()) return handled;
    AfterEvents();
    handled = WindowsRegistry().DeliverPosted() || handled;
    if (Lost()) return handled;
    bool painted = false;
    WindowsRegistry().ForEach([modal, &painted](WindowT& window) {
      if (modal == nullptr || &window == modal) painted = window.PaintIfDamaged() || painted;
    });
    return handled || painted;
  }

  // A settled program has no deadline and waits without a timeout, taking no processor time;
  // an image that holds more than it needs gives the excess back at its deadline.
  bool Wait() { return WaitForEvents(signals_.Fd(), TrimDueBuffers()); }

  // Gives back the excess of each image whose deadline has come, in the same walk that finds the
  // next deadline: the milliseconds to it, rounded up so that the wait never ends before it and
  // spins; -1 when no image holds more than it needs.
  int TrimDueBuffers() {
    const auto now = BufferRetention::Clock::now();
    std::optional<BufferRetention::Clock::time_point> next;
    WindowsRegistry().ForEach([now, &next](WindowT& window) {
      auto due = window.BufferTrimDue();
      if (due && *due <= now) {
        window.TrimBuffer(now);
        due = window.BufferTrimDue();
      }
      if (due && (!next || *due < *next)) next = due;
    });
    if (!next) return -1;
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*next - now);
    return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(wait.count(), 0, BufferRetention::kSettled.count()));
  }

  EndRequests signals_;
};

// A backend's window system on this loop: waiting and dispatching is one turn.
template <typename Handle, LoopWindow WindowT, EndRequestSource EndRequests>
class LoopWindowSystem : public WindowSystem, protected EventLoop<Handle, WindowT, EndRequests> {
 public:
  bool WaitAndDispatch() final { return this->Turn(); }
};

}  // namespace ui::platform::core
