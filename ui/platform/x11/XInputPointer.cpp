#include "ui/platform/x11/XInputPointer.h"


#include <cmath>
#include <vector>

#include "ui/platform/x11/ErrorTrap.h"
#include "ui/platform/x11/EventMessages.h"
#include "ui/platform/x11/X11Window.h"

namespace ui::platform::x11 {

namespace {

// The scroll valuators among a device's classes, each with the value its valuator class holds.
std::vector<ScrollAxis> ScrollAxes(XIAnyClassInfo** classes, int count) {
  std::vector<ScrollAxis> axes;
  for (int i = 0; i < count; ++i) {
    if (classes[i]->type != XIScrollClass) continue;
    const auto* scroll = reinterpret_cast<const XIScrollClassInfo*>(classes[i]);
    axes.push_back({scroll->number, scroll->scroll_type == XIScrollTypeVertical, scroll->increment, 0});
  }
  for (int i = 0; i < count; ++i) {
    if (classes[i]->type != XIValuatorClass) continue;
    const auto* valuator = reinterpret_cast<const XIValuatorClassInfo*>(classes[i]);
    for (ScrollAxis& axis : axes) {
      if (axis.valuator == valuator->number) axis.value = valuator->value;
    }
  }
  return axes;
}

std::vector<ValuatorValue> ValuesSet(const XIValuatorState& state) {
  std::vector<ValuatorValue> values;
  const double* value = state.values;  // one for each bit set, in order
  for (int valuator = 0; valuator < state.mask_len * 8; ++valuator) {
    if (XIMaskIsSet(state.mask, valuator)) values.push_back({valuator, *value++});
  }
  return values;
}

// The core state word: modifiers, and buttons 1-5 as Button1Mask...
unsigned int CoreState(const XIDeviceEvent& event) {
  unsigned int state = static_cast<unsigned int>(event.mods.effective);
  for (int button = 1; button <= 5 && button < event.buttons.mask_len * 8; ++button) {
    if (XIMaskIsSet(event.buttons.mask, button)) state |= Button1Mask << (button - 1);
  }
  return state;
}

int Whole(double coordinate) { return static_cast<int>(std::floor(coordinate)); }

// The pointer event that the core protocol would have told.
PointerEvent PointerEventOf(const XIDeviceEvent& event) {
  return {event.evtype == XI_ButtonPress, static_cast<unsigned int>(event.evtype == XI_Motion ? 0 : event.detail),
          CoreState(event), {Whole(event.event_x), Whole(event.event_y)}, {Whole(event.root_x), Whole(event.root_y)}};
}

// The event's data, fetched from Xlib and given back on every path (a sink may throw).
class CookieData {
 public:
  CookieData(Display* display, XGenericEventCookie& cookie) : display_(display), cookie_(cookie) {
    fetched_ = XGetEventData(display, &cookie) == True;
  }
  ~CookieData() {
    if (fetched_) XFreeEventData(display_, &cookie_);
  }
  CookieData(const CookieData&) = delete;
  CookieData& operator=(const CookieData&) = delete;
  bool Fetched() const { return fetched_; }

 private:
  Display* display_;
  XGenericEventCookie& cookie_;
  bool fetched_ = false;
};

}  // namespace

XInputPointer::XInputPointer(ServerConnection& connection) : connection_(connection) {
  int event = 0, error = 0;
  if (!XQueryExtension(connection.display, "XInputExtension", &opcode_, &event, &error)) {
    opcode_ = -1;
    return;
  }
  // Announcing 2.1 is what makes the server report scroll valuators and flag the buttons it
  // makes up from them.
  int major = 2, minor = 1;
  if (XIQueryVersion(connection.display, &major, &minor) != Success || major < 2 || (major == 2 && minor < 1))
    opcode_ = -1;
}

void XInputPointer::Select(::Window window) {
  if (opcode_ < 0 || connection_.Lost()) return;
  unsigned char pointer[XIMaskLen(XI_LASTEVENT)] = {};
  XISetMask(pointer, XI_Motion);
  XISetMask(pointer, XI_ButtonPress);
  XISetMask(pointer, XI_ButtonRelease);
  XISetMask(pointer, XI_Enter);
  // A device change is told on the device itself; a switch of the pointer to another device on
  // the master pointer.
  unsigned char changes[XIMaskLen(XI_LASTEVENT)] = {};
  XISetMask(changes, XI_DeviceChanged);
  XIEventMask masks[] = {{XIAllMasterDevices, sizeof pointer, pointer}, {XIAllDevices, sizeof changes, changes}};
  XISelectEvents(connection_.display, window, masks, 2);
}

bool XInputPointer::Handle(XEvent& event) {
  if (opcode_ < 0 || event.type != GenericEvent || event.xcookie.extension != opcode_) return false;
  CookieData data(connection_.display, event.xcookie);
  if (!data.Fetched()) return true;
  switch (event.xcookie.evtype) {
    case XI_Enter:
      // The valuators moved while the pointer was elsewhere: their values now are the baseline.
      QueryScrollAxes(static_cast<const XIEnterEvent*>(event.xcookie.data)->sourceid);
      break;
    case XI_DeviceChanged: {
      const auto* changed = static_cast<const XIDeviceChangedEvent*>(event.xcookie.data);
      const std::vector<ScrollAxis> axes = ScrollAxes(changed->classes, changed->num_classes);
      scrolling_.SetDevice(changed->sourceid, axes);
      break;
    }
    case XI_Motion:
      OnMotion(*static_cast<const XIDeviceEvent*>(event.xcookie.data));
      break;
    case XI_ButtonPress:
    case XI_ButtonRelease:
      OnButton(*static_cast<const XIDeviceEvent*>(event.xcookie.data));
      break;
    default:
      break;
  }
  return true;
}

void XInputPointer::QueryScrollAxes(int sourceId) {
  int count = 0;
  const ErrorTrap trap(connection_.display);  // a device may be gone meanwhile: no fault of ours
  XIDeviceInfo* info = XIQueryDevice(connection_.display, sourceId, &count);
  if (info == nullptr) return;
  if (count > 0) {
    const std::vector<ScrollAxis> axes = ScrollAxes(info->classes, info->num_classes);
    scrolling_.SetDevice(sourceId, axes);
  }
  XIFreeDeviceInfo(info);
}

void XInputPointer::OnMotion(const XIDeviceEvent& event) {
  X11Window* window = connection_.windows.Find(event.event);
  if (window == nullptr) return;
  const std::vector<ValuatorValue> values = ValuesSet(event.valuators);
  if (!scrolling_.Knows(event.sourceid)) {
    // Unknown until now: this motion is its baseline.
    QueryScrollAxes(event.sourceid);
    scrolling_.Motion(event.sourceid, values);
  }
  const std::vector<WheelStep> steps = scrolling_.Motion(event.sourceid, values);
  const PointerEvent pointer = PointerEventOf(event);
  if (steps.empty()) {
    window->DispatchPointer(MotionMessage(pointer), pointer.screen, pointer.client);
    return;
  }
  const uint16_t flags = KeyFlags(pointer.state);
  for (const WheelStep& step : steps) {
    const uint32_t msg = step.vertical ? WM_MOUSEWHEEL : WM_MOUSEHWHEEL;
    window->DispatchPointer(WheelMessage(msg, step.delta, flags, pointer.screen), pointer.screen, pointer.client);
    if (connection_.windows.Find(event.event) != window) return;  // the sink destroyed the window
  }
}

void XInputPointer::OnButton(const XIDeviceEvent& event) {
  // Made up from a valuator's motion, which was the step already.
  if (IsEmulatedWheelButton(event.detail, event.flags)) return;
  X11Window* window = connection_.windows.Find(event.event);
  if (window == nullptr) return;
  const PointerEvent pointer = PointerEventOf(event);
  if (auto message = ButtonMessage(pointer)) window->DispatchPointer(*message, pointer.screen, pointer.client);
}

}  // namespace ui::platform::x11
