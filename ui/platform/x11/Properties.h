#pragma once
// Reading and writing window properties, and the properties every top-level window of ours
// carries (WM_CLASS, _NET_WM_PID, WM_PROTOCOLS, the window type, the title).
#include <X11/Xlib.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "ui/platform/Platform.h"
#include "ui/platform/x11/ServerConnection.h"

namespace ui::platform::x11 {

// A format-32 property as longs (Xlib's representation); empty when absent or of another type.
std::vector<long> ReadLongs(Display* display, ::Window window, Atom property, Atom type);
// A format-8 property as bytes; empty when absent or of another type.
std::string ReadBytes(Display* display, ::Window window, Atom property, Atom type);

void WriteLongs(Display* display, ::Window window, Atom property, Atom type, const std::vector<long>& values);
void WriteAtoms(Display* display, ::Window window, Atom property, std::initializer_list<Atom> atoms);

// _NET_WM_NAME and WM_NAME, both as UTF8_STRING: exact bytes whatever the locale.
void WriteTitle(ServerConnection& connection, ::Window window, const std::string& utf8);

// WM_CLASS, WM_CLIENT_MACHINE, _NET_WM_PID, WM_PROTOCOLS (delete, ping) and _NET_WM_WINDOW_TYPE.
void WriteStandardProperties(ServerConnection& connection, ::Window window, Atom windowType);

// Answers a WM_PROTOCOLS message: true for WM_DELETE_WINDOW; a _NET_WM_PING is echoed to the root.
bool IsDeleteRequest(ServerConnection& connection, const XClientMessageEvent& message);

// _NET_FRAME_EXTENTS as the window manager last published it.
std::optional<FrameExtents> ReadFrameExtents(ServerConnection& connection, ::Window window);

// True when an EWMH window manager is running: _NET_SUPPORTING_WM_CHECK names a live window
// that names itself (a window manager that has gone leaves a stale root property behind).
bool WindowManagerRunning(ServerConnection& connection);

}  // namespace ui::platform::x11
