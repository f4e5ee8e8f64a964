#pragma once
// The connection to the X server, shared by the window system and its windows so that it closes
// only when the last of them is gone: the display, the visual every window uses, the atoms, the
// extensions found, and our windows by X window id.
#include <X11/Xlib.h>

#include <memory>
#include <string>

#include "ui/platform/core/WindowRegistry.h"
#include "ui/platform/x11/Atoms.h"
#include "ui/platform/x11/PixelConversion.h"

namespace ui::platform::x11 {

class X11Window;

class ServerConnection {
 public:
  // Opens the display named by DISPLAY; throws ENoDisplay when there is none, EPlatformError when
  // it offers no visual that can show a picture.
  static std::shared_ptr<ServerConnection> Open();
  ~ServerConnection();
  ServerConnection(const ServerConnection&) = delete;
  ServerConnection& operator=(const ServerConnection&) = delete;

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

  core::WindowRegistry<::Window, X11Window> windows;

 private:
  ServerConnection() = default;
  void ChooseVisual();
  void QueryExtensions();

  bool lost_ = false;
  bool ownColormap_ = false;
};

}  // namespace ui::platform::x11
