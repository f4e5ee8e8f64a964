// Drives a headless GNOME compositor's pointer through its remote-desktop D-Bus interface, the way
// a remote-desktop server does, and has it cast its monitor to PipeWire for screenshots. The
// session lives as long as this process keeps its bus connection (the compositor closes it when
// its client leaves), so the tests keep one running and send it commands on stdin, one a line,
// each answered with "ok" once the compositor has taken the call:
//   move X Y                 the pointer to (X, Y) on the monitor (logical pixels)
//   wheel STEPS              STEPS notches of the vertical wheel (positive: towards the user)
//   button CODE down|up      a pointer button (a Linux input code: 272 is the left button)
// Prints "ready NODE" once the monitor's stream is up (NODE: its PipeWire node id); ends at the
// end of its input. Reaches the session bus of DBUS_SESSION_BUS_ADDRESS.
#include <systemd/sd-bus.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

namespace {

constexpr const char* kRemoteDesktop = "org.gnome.Mutter.RemoteDesktop";
constexpr const char* kScreenCast = "org.gnome.Mutter.ScreenCast";

[[noreturn]] void Fail(const char* what, const sd_bus_error* error, int code) {
  std::fprintf(stderr, "remote_desktop: %s: %s\n", what,
               error != nullptr && error->message != nullptr ? error->message : std::to_string(code).c_str());
  std::exit(1);
}

// Sends a method call built by fill() and returns its reply (which the caller unrefs).
template <typename Fill>
sd_bus_message* Call(sd_bus* bus, const char* service, const std::string& path, const std::string& interface,
                     const char* member, Fill fill) {
  sd_bus_message* call = nullptr;
  int r = sd_bus_message_new_method_call(bus, &call, service, path.c_str(), interface.c_str(), member);
  if (r < 0) Fail(member, nullptr, r);
  r = fill(call);
  if (r < 0) Fail(member, nullptr, r);
  sd_bus_error error = SD_BUS_ERROR_NULL;
  sd_bus_message* reply = nullptr;
  r = sd_bus_call(bus, call, 0, &error, &reply);
  sd_bus_message_unref(call);
  if (r < 0) Fail(member, &error, r);
  return reply;
}

std::string ReadObjectPath(sd_bus_message* reply, const char* what) {
  const char* path = nullptr;
  const int r = sd_bus_message_read(reply, "o", &path);
  if (r < 0) Fail(what, nullptr, r);
  std::string copy = path;
  sd_bus_message_unref(reply);
  return copy;
}

// One a{sv} entry whose value is a string or a uint32.
int AppendEntry(sd_bus_message* m, const char* key, const char* type, const void* value) {
  int r = sd_bus_message_open_container(m, 'e', "sv");
  if (r >= 0) r = sd_bus_message_append_basic(m, 's', key);
  if (r >= 0) r = sd_bus_message_open_container(m, 'v', type);
  if (r >= 0) r = sd_bus_message_append_basic(m, type[0], value);
  if (r >= 0) r = sd_bus_message_close_container(m);
  if (r >= 0) r = sd_bus_message_close_container(m);
  return r;
}

int OnStreamAdded(sd_bus_message* signal, void* data, sd_bus_error*) {
  return sd_bus_message_read(signal, "u", static_cast<uint32_t*>(data));
}

}  // namespace

int main() {
  sd_bus* bus = nullptr;
  int r = sd_bus_open_user(&bus);
  if (r < 0) Fail("the session bus", nullptr, r);

  const std::string session = ReadObjectPath(
      Call(bus, kRemoteDesktop, "/org/gnome/Mutter/RemoteDesktop", kRemoteDesktop, "CreateSession",
           [](sd_bus_message*) { return 0; }),
      "CreateSession");
  const std::string sessionInterface = std::string(kRemoteDesktop) + ".Session";
  sd_bus_error error = SD_BUS_ERROR_NULL;
  char* sessionId = nullptr;
  r = sd_bus_get_property_string(bus, kRemoteDesktop, session.c_str(), sessionInterface.c_str(), "SessionId", &error,
                                 &sessionId);
  if (r < 0) Fail("SessionId", &error, r);

  // A screen cast tied to the remote-desktop session: absolute motion is given in its stream's
  // coordinates, and its PipeWire stream is what the tests take screenshots from.
  const std::string cast = ReadObjectPath(
      Call(bus, kScreenCast, "/org/gnome/Mutter/ScreenCast", kScreenCast, "CreateSession",
           [&](sd_bus_message* m) {
             int rr = sd_bus_message_open_container(m, 'a', "{sv}");
             if (rr >= 0) rr = AppendEntry(m, "remote-desktop-session-id", "s", sessionId);
             if (rr >= 0) rr = sd_bus_message_close_container(m);
             return rr;
           }),
      "ScreenCast.CreateSession");
  std::free(sessionId);
  const std::string stream = ReadObjectPath(
      Call(bus, kScreenCast, cast, std::string(kScreenCast) + ".Session", "RecordMonitor",
           [](sd_bus_message* m) {
             const uint32_t hidden = 0;  // cursor-mode: the cursor is left out of the picture
             int rr = sd_bus_message_append(m, "s", "");  // the primary monitor
             if (rr >= 0) rr = sd_bus_message_open_container(m, 'a', "{sv}");
             if (rr >= 0) rr = AppendEntry(m, "cursor-mode", "u", &hidden);
             if (rr >= 0) rr = sd_bus_message_close_container(m);
             return rr;
           }),
      "RecordMonitor");

  uint32_t node = UINT32_MAX;
  r = sd_bus_match_signal(bus, nullptr, nullptr, stream.c_str(), (std::string(kScreenCast) + ".Stream").c_str(),
                          "PipeWireStreamAdded", OnStreamAdded, &node);
  if (r < 0) Fail("PipeWireStreamAdded's match", nullptr, r);
  sd_bus_message_unref(
      Call(bus, kRemoteDesktop, session, sessionInterface, "Start", [](sd_bus_message*) { return 0; }));
  while (node == UINT32_MAX) {
    r = sd_bus_process(bus, nullptr);
    if (r < 0) Fail("the bus", nullptr, r);
    if (r == 0 && (r = sd_bus_wait(bus, UINT64_MAX)) < 0) Fail("the bus", nullptr, r);
  }
  std::cout << "ready " << node << std::endl;

  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    double x = 0, y = 0;
    int32_t number = 0;
    std::string state;
    const auto bad = [&] {
      std::cerr << "remote_desktop: not a command: " << line << std::endl;
      return 2;
    };
    if (command == "move") {
      if (!(words >> x >> y)) return bad();
      sd_bus_message_unref(Call(bus, kRemoteDesktop, session, sessionInterface, "NotifyPointerMotionAbsolute",
                                [&](sd_bus_message* m) { return sd_bus_message_append(m, "sdd", stream.c_str(), x, y); }));
    } else if (command == "wheel") {
      if (!(words >> number)) return bad();
      sd_bus_message_unref(Call(bus, kRemoteDesktop, session, sessionInterface, "NotifyPointerAxisDiscrete",
                                [&](sd_bus_message* m) { return sd_bus_message_append(m, "ui", 0u, number); }));
    } else if (command == "button") {
      if (!(words >> number >> state) || (state != "down" && state != "up")) return bad();
      const int pressed = state == "down";
      sd_bus_message_unref(Call(bus, kRemoteDesktop, session, sessionInterface, "NotifyPointerButton",
                                [&](sd_bus_message* m) { return sd_bus_message_append(m, "ib", number, pressed); }));
    } else {
      return bad();
    }
    std::cout << "ok" << std::endl;
  }
  sd_bus_unref(bus);
  return 0;
}
