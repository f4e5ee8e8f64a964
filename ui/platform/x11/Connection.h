#pragma once
// The connection to the X server, shared by the window system and its windows so that it closes
// only when the last of them is gone: the display, the visual every window uses, the atoms, the
// extensions found, and the table from X window ids to our windows.
#include <X11/Xlib.h>

#include <memory>
#include <string>

#include "ui/platform/core/WindowTable.h"
#include "ui/platform/x11/Atoms.h"
#include "ui/platform/x11/PixelConversion.h"

namespace ui::platform::x11 {

class X11Window;

class Connection {
 public:
  // Opens the display named by DISPLAY; throws ENoDisplay when there is none, EPlatformError when
  // it offers no visual that can show a picture.
  static std::shared_ptr<Connection> Open();
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  Display* display = nullptr;
  int screen = 0;
  ::Window root = None;
  Visual* visual = nullptr;  // chosen once (VisualChoice.h); every window uses it
  int depth = 24;
  Colormap colormap = None;
  PixelConversion conversion = PixelConversion::ForTrueColor({}, {});  // from our surface to the visual
  Atoms atoms;
  bool hasShm = false;          // MIT-SHM; cleared when attaching a segment fails
  int shmCompletionType = -1;   // the event type of ShmCompletion
  bool hasMonitors = false;     // RandR 1.5 (XRRGetMonitors)

  std::string instanceName;  // WM_CLASS: the executable's name
  std::string className;     // WM_CLASS: the program id

  int Fd() const { return ConnectionNumber(display); }
  // True once the connection is gone; after that no Xlib call may be made on it.
  bool Lost() const { return lost_; }
  void MarkLost() { lost_ = true; }

  // The message box that alone takes input while it is up (ModalInput.h); null when none is.
  const X11Window* modal = nullptr;

  // Our windows by X id.
  void Register(::Window id, X11Window* window) { windows_.Add(id, window); }
  void Unregister(::Window id) { windows_.Remove(id); }
  X11Window* Find(::Window id) const { return windows_.Find(id); }
  const WindowTable<::Window, X11Window>& Windows() const { return windows_; }

 private:
  Connection() = default;
  void ChooseVisual();
  void QueryExtensions();

  bool lost_ = false;
  bool ownColormap_ = false;
  WindowTable<::Window, X11Window> windows_;
};

}  // namespace ui::platform::x11
