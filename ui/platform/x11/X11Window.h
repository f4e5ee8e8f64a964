#pragma once
// A top-level window: what the layer asks of it, handed to the parts that do each job (its frame's
// placement, its show, its deferred icon, its paint cycle), and the events that become its
// messages (input, size, close, paint).
#include <X11/Xlib.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "ui/platform/Platform.h"
#include "ui/platform/x11/Connection.h"
#include "ui/platform/x11/DeferredIcon.h"
#include "ui/platform/x11/FramePlacement.h"
#include "ui/platform/x11/PacedPaint.h"
#include "ui/platform/x11/WindowShow.h"

namespace ui::platform::x11 {

class X11Window final : public Window {
 public:
  X11Window(std::shared_ptr<Connection> connection, MessageSink& sink, int clientWidth, int clientHeight);
  ~X11Window() override;

  void SetTitle(const std::string& utf8) override;
  void SetIcon(const std::vector<IconImage>& images) override { icon_.Set(images, Shown(showing_)); }

  void SetClientSize(int width, int height) override;
  TRect ClientRect() const override { return {0, 0, width_, height_}; }
  FrameExtents Frame() override { return placement_.Frame(); }
  TRect FrameBounds() override { return placement_.FrameRect(ClientRect(), showing_); }
  void MoveFrameTo(int left, int top) override { placement_.MoveTo({left, top}, ClientRect()); }
  void CentreOnWorkArea(const TRect& workArea) override { placement_.CentreOn(workArea, ClientRect(), showing_); }
  TPoint ScreenToClient(TPoint screen) override;

  void Show(ShowCommand command) override;

  void Invalidate(const TRect& clientRect) override { paint_.Invalidate(clientRect, ClientRect()); }
  DrawingContext& BeginPaint(TRect& updateRect) override { return paint_.Begin(updateRect, width_, height_); }
  void EndPaint() override;

  // For the window system.
  // Before Show: a dialog of the owner (None: of nobody) that keeps its size; with no window
  // manager to give it the keyboard, it takes the keyboard itself when it maps.
  void MakeDialog(::Window owner);
  // A dialog back on top after the box opened over it went: with no window manager to give it the
  // keyboard again, the focus fell to the window under the pointer. Only a mapped window takes it.
  void RetakeFocus();
  ::Window Handle() const { return handle_; }
  bool IsShown() const { return Shown(showing_); }
  // A message reaching the sink, which may throw; the registry's DeliverUnlessHeld holds input
  // back while another window's box is up.
  void Deliver(TMessage message) { sink_.Dispatch(message); }
  // The message of a pointer event (core or XInput 2), with the positions the event told.
  void DispatchPointer(TMessage message, TPoint screen, TPoint client);
  // One core event for this window; the sink may throw.
  void HandleEvent(const XEvent& event);
  void OnPutCompleted() { paint_.OnPutCompleted(); }
  // When the window's image may give back what it holds beyond its last paint (none: never).
  std::optional<BufferRetention::Clock::time_point> BufferTrimDue() const { return paint_.TrimDue(); }
  void TrimBuffer(BufferRetention::Clock::time_point now) { paint_.Trim(now); }
  // Sends one WM_PAINT for all that was exposed or invalidated, if the window is on the screen
  // and the server has read the last put.
  bool PaintIfDamaged() { return paint_.PaintIfDamaged(OnScreen(showing_), sink_, StillThere()); }

 private:
  bool Usable() const { return !connection_->Lost(); }
  void OnConfigure(const XConfigureEvent& event);
  void DeliverUnlessHeld(TMessage message) { connection_->windows.DeliverUnlessHeld(*this, message); }
  // Whether this window still exists after a message, which may destroy it, and with it the
  // connection's last other owner: the registry asked, by handle, nothing of the window touched.
  struct Presence {
    std::shared_ptr<Connection> connection;
    ::Window handle;
    const X11Window* window;
    bool operator()() const { return connection->windows.Find(handle) == window; }
  };
  Presence StillThere() const { return {connection_, handle_, this}; }

  std::shared_ptr<Connection> connection_;
  MessageSink& sink_;
  ::Window handle_ = None;
  int width_;  // the client size as we know it, including one asked for by SetClientSize
  int height_;
  bool takesFocusOnMap_ = false;
  Showing showing_ = Showing::Hidden;
  DeferredIcon icon_;
  FramePlacement placement_;
  struct PointerAt {
    TPoint screen;
    TPoint client;
  };
  std::optional<PointerAt> eventPointer_;  // where the pointer event being handled is, both ways
  PacedPaint paint_;
};

}  // namespace ui::platform::x11
