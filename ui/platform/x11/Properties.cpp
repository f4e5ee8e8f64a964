/*
 * Reads and writes window properties, and answers the window manager messages that go with them.
 * The readers share one fetch that checks the type, then check the format themselves and return an
 * empty result on a mismatch, so callers test the size and not an error code. The writers replace
 * the old value and do not wait for the server. Frame extents and the check for a running window
 * manager are built on the same readers.
 */
#include "ui/platform/x11/Properties.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include "ui/platform/x11/ErrorTrap.h"

namespace ui::platform::x11 {

namespace {

// The whole property, however long; XGetWindowProperty counts its length in 32-bit units.
struct RawProperty {
  // Xlib allocates this buffer and the destructor frees it, which covers the early returns in the
  // readers, where data of an unwanted format may already be held.
  unsigned char* data = nullptr;
  unsigned long items = 0;
  int format = 0;
  Atom type = None;
  ~RawProperty() {
    if (data != nullptr) XFree(data);
  }
};

bool Read(Display* display, ::Window window, Atom property, Atom type, RawProperty& raw) {
  unsigned long bytesAfter = 0;
  // The length limit of 0x1FFFFFFF units is 2147483644 bytes, the largest multiple of four that
  // fits a signed 32-bit count, so one request is enough and bytesAfter goes unused.
  const int status = XGetWindowProperty(display, window, property, 0, 0x1FFFFFFF, False, type, &raw.type,
                                        &raw.format, &raw.items, &bytesAfter, &raw.data);
  // Success alone does not mean a value: an absent property reports type None, and one of another
  // type reports its real type without its data.
  return status == Success && raw.data != nullptr && raw.type == type;
}

}  // namespace

std::vector<long> ReadLongs(Display* display, ::Window window, Atom property, Atom type) {
  RawProperty raw;
  if (!Read(display, window, property, type, raw) || raw.format != 32) return {};
  // Xlib hands format-32 items over as C longs, eight bytes each on 64-bit systems, and items
  // counts values, not bytes. Reading them as 32-bit integers would give wrong values there.
  const long* values = reinterpret_cast<const long*>(raw.data);
  return std::vector<long>(values, values + raw.items);
}

std::string ReadBytes(Display* display, ::Window window, Atom property, Atom type) {
  RawProperty raw;
  if (!Read(display, window, property, type, raw) || raw.format != 8) return {};
  // The length is passed explicitly, so zero bytes inside the value are kept.
  return std::string(reinterpret_cast<const char*>(raw.data), raw.items);
}

// The values must be longs even where a long has 64 bits, because Xlib takes format 32 in that
// form. An empty vector leaves the property present with no items.
void WriteLongs(Display* display, ::Window window, Atom property, Atom type, const std::vector<long>& values) {
  XChangeProperty(display, window, property, type, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(values.data()), static_cast<int>(values.size()));
}

void WriteAtoms(Display* display, ::Window window, Atom property, std::initializer_list<Atom> atoms) {
  std::vector<long> values;
  for (Atom atom : atoms) values.push_back(static_cast<long>(atom));
  WriteLongs(display, window, property, XA_ATOM, values);
}

void WriteTitle(ServerConnection& connection, ::Window window, const std::string& utf8) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
  const int length = static_cast<int>(utf8.size());
  for (Atom property : {connection.atoms.NET_WM_NAME, static_cast<Atom>(XA_WM_NAME)}) {
    XChangeProperty(connection.display, window, property, connection.atoms.UTF8_STRING, 8, PropModeReplace, bytes,
                    length);
  }
}

void WriteStandardProperties(ServerConnection& connection, ::Window window, Atom windowType) {
  Display* display = connection.display;
  const Atoms& atoms = connection.atoms;

  // XClassHint wants writable char pointers, hence the local copies, which must outlive the
  // XSetClassHint call.
  std::string instance = connection.instanceName;
  std::string klass = connection.className.empty() ? instance : connection.className;
  XClassHint classHint = {instance.data(), klass.data()};
  XSetClassHint(display, window, &classHint);

  // _NET_WM_PID is only meaningful together with WM_CLIENT_MACHINE.
  char host[256] = {};
  // One byte is held back so that the zeroed array still ends the string if the host name fills
  // the rest.
  if (gethostname(host, sizeof host - 1) == 0) {
    XChangeProperty(display, window, XA_WM_CLIENT_MACHINE, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(host), static_cast<int>(std::string(host).size()));
  }
  WriteLongs(display, window, atoms.NET_WM_PID, XA_CARDINAL, {static_cast<long>(getpid())});

  // Both protocols announced here are handled in IsDeleteRequest; one added to this list needs its
  // handling there too.
  Atom protocols[] = {atoms.WM_DELETE_WINDOW, atoms.NET_WM_PING};
  XSetWMProtocols(display, window, protocols, 2);
  WriteAtoms(display, window, atoms.NET_WM_WINDOW_TYPE, {windowType});
}

// Also answers pings as a side effect, so client messages have to pass through here even when no
// close is expected. A ping returns false, as it asks nothing more of the caller.
bool IsDeleteRequest(ServerConnection& connection, const XClientMessageEvent& message) {
  if (message.message_type != connection.atoms.WM_PROTOCOLS || message.format != 32) return false;
  const auto protocol = static_cast<Atom>(message.data.l[0]);
  if (protocol == connection.atoms.NET_WM_PING) {
    XClientMessageEvent reply = message;
    // The reply is the same message sent back with only the window changed to the root; its data
    // must stay as received for the window manager to match it to its ping.
    reply.window = connection.root;
    XSendEvent(connection.display, connection.root, False, SubstructureNotifyMask | SubstructureRedirectMask,
               reinterpret_cast<XEvent*>(&reply));
    // Without the flush the reply could sit in the output buffer while the program waits, and the
    // window would look hung.
    XFlush(connection.display);
    return false;
  }
  return protocol == connection.atoms.WM_DELETE_WINDOW;
}

// An empty optional means no frame has been told, which differs from a told frame of four zeros.
// Property values 1, 2, 24, 3 are passed on as 1, 24, 2, 3.
std::optional<FrameExtents> ReadFrameExtents(ServerConnection& connection, ::Window window) {
  const std::vector<long> values =
      ReadLongs(connection.display, window, connection.atoms.NET_FRAME_EXTENTS, XA_CARDINAL);
  if (values.size() < 4) return std::nullopt;
  // Stored as left, right, top, bottom; sizes, held to the range of every size we keep.
  return FrameExtents{ClampSize(values[0]), ClampSize(values[2]), ClampSize(values[1]), ClampSize(values[3])};
}

// The root names a child window, and that child must name itself in the same property. The second
// look is needed because the root's value can outlast the window manager that wrote it.
bool WindowManagerRunning(ServerConnection& connection) {
  const Atom check = connection.atoms.NET_SUPPORTING_WM_CHECK;
  const std::vector<long> child = ReadLongs(connection.display, connection.root, check, XA_WINDOW);
  if (child.empty()) return false;
  // A BadWindow here (a stale id) is expected, and reads as empty.
  ErrorTrap staleWindow(connection.display);
  const std::vector<long> self = ReadLongs(connection.display, static_cast<::Window>(child[0]), check, XA_WINDOW);
  return !self.empty() && self[0] == child[0];
}

}  // namespace ui::platform::x11
