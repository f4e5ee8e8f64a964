// Gives a headless compositor's seat a pointer (it has none without input devices) and scrolls it
// on request: the end-to-end tests' mouse. Reads commands from stdin, one a line, and answers
// each with "ok" once the compositor has taken it:
//   scroll wheel|finger|continuous v|h VALUE [DISCRETE]
// Prints "ready" when the pointer exists; ends at the end of its input.
#include <wayland-client.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include "wlr-virtual-pointer-unstable-v1.h"

namespace {

// Filled by OnGlobal while main waits in its first roundtrip; a member stays null when the
// compositor doesn't announce that interface.
struct Globals {
  wl_seat* seat = nullptr;
  zwlr_virtual_pointer_manager_v1* manager = nullptr;
};

// Runs once for each global the compositor announces, and data is main's Globals. The first seat
// is kept when there are several.
void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  auto* globals = static_cast<Globals*>(data);
  if (std::strcmp(interface, wl_seat_interface.name) == 0 && globals->seat == nullptr) {
    globals->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  } else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
    globals->manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
  }
}
// Nothing to do, but the listener needs a function here: libwayland can't dispatch an event to a
// null entry.
void OnGlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

// Checks both names before sending a request, so a false return leaves no half-built frame on the
// pointer.
bool Scroll(zwlr_virtual_pointer_v1* pointer, const std::string& source, const std::string& axisName, double value,
            int discrete, bool hasDiscrete) {
  uint32_t sourceCode = 0;
  if (source == "wheel") sourceCode = WL_POINTER_AXIS_SOURCE_WHEEL;
  else if (source == "finger") sourceCode = WL_POINTER_AXIS_SOURCE_FINGER;
  else if (source == "continuous") sourceCode = WL_POINTER_AXIS_SOURCE_CONTINUOUS;
  else return false;
  if (axisName != "v" && axisName != "h") return false;
  const uint32_t axis = axisName == "v" ? WL_POINTER_AXIS_VERTICAL_SCROLL : WL_POINTER_AXIS_HORIZONTAL_SCROLL;
  // The source, the axis motion and the closing frame belong together: the compositor takes what
  // comes before the frame as one scroll event.
  zwlr_virtual_pointer_v1_axis_source(pointer, sourceCode);
  if (hasDiscrete) {
    // Carries the distance and the step count in one request, so the plain axis request is sent
    // only without a count. The value becomes 24.8 fixed point: 1.5 is sent as 384.
    zwlr_virtual_pointer_v1_axis_discrete(pointer, 0, axis, wl_fixed_from_double(value), discrete);
  } else {
    zwlr_virtual_pointer_v1_axis(pointer, 0, axis, wl_fixed_from_double(value));
  }
  zwlr_virtual_pointer_v1_frame(pointer);
  return true;
}

}  // namespace

int main() {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "virtual_pointer: no compositor on WAYLAND_DISPLAY\n");
    return 1;
  }
  Globals globals;
  wl_registry* registry = wl_display_get_registry(display);
  // Must be added before the roundtrip, which is where the announcements are dispatched and
  // globals gets filled.
  wl_registry_add_listener(registry, &kRegistryListener, &globals);
  wl_display_roundtrip(display);
  if (globals.manager == nullptr) {
    std::fprintf(stderr, "virtual_pointer: the compositor offers no zwlr_virtual_pointer_manager_v1\n");
    return 1;
  }
  zwlr_virtual_pointer_v1* pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.manager, globals.seat);
  // The creation request is only queued until now; after this roundtrip the compositor has handled
  // it, so "ready" holds true.
  if (wl_display_roundtrip(display) < 0) return 1;
  std::cout << "ready" << std::endl;

  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream words(line);
    std::string command, source, axis;
    double value = 0;
    words >> command >> source >> axis >> value;
    int discrete = 0;
    // The count is optional: "scroll wheel v 15 1" sets hasDiscrete, while "scroll finger v 15"
    // leaves the read failing and the flag false.
    const bool hasDiscrete = static_cast<bool>(words >> discrete);
    if (command != "scroll" || !Scroll(pointer, source, axis, value, discrete, hasDiscrete)) {
      // A rejected line gets an answer too, so the caller isn't left waiting, and the loop goes on
      // with the next one.
      std::cout << "bad command: " << line << std::endl;
      continue;
    }
    // Sends the queued requests and waits until the compositor has processed them, which is what
    // "ok" promises; a lost connection ends the program with 1.
    if (wl_display_roundtrip(display) < 0) return 1;
    std::cout << "ok" << std::endl;
  }
  zwlr_virtual_pointer_v1_destroy(pointer);
  // Makes sure the destroy request is handled before the connection closes.
  wl_display_roundtrip(display);
  wl_display_disconnect(display);
  return 0;
}
