#include "ui/platform/wayland/Connection.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ui/platform/wayland/Keyboard.h"
#include "ui/platform/wayland/Libdecor.h"
#include "ui/platform/wayland/Pointer.h"
#include "ui/platform/wayland/Scale.h"
#include "ui/platform/wayland/WaylandWindow.h"

namespace ui::platform::wayland {

namespace {

Connection& Of(void* data) { return *static_cast<Connection*>(data); }

void OnGlobal(void* data, wl_registry*, uint32_t name, const char* interface, uint32_t version) {
  Of(data).OnGlobal(name, interface, version);
}
void OnGlobalRemove(void* data, wl_registry*, uint32_t name) { Of(data).OnGlobalRemove(name); }
const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

void OnPing(void*, xdg_wm_base* base, uint32_t serial) { xdg_wm_base_pong(base, serial); }
const xdg_wm_base_listener kWmBaseListener = {OnPing};

void OnSeatCapabilities(void* data, wl_seat*, uint32_t capabilities) { Of(data).OnSeatCapabilities(capabilities); }
void OnSeatName(void*, wl_seat*, const char*) {}
const wl_seat_listener kSeatListener = {OnSeatCapabilities, OnSeatName};

Output* FindOutput(Connection& connection, wl_output* output) {
  for (Output& candidate : connection.outputs) {
    if (candidate.output == output) return &candidate;
  }
  return nullptr;
}
void OnOutputGeometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*, int32_t) {}
void OnOutputMode(void* data, wl_output* output, uint32_t flags, int32_t width, int32_t height, int32_t) {
  Output* found = FindOutput(Of(data), output);
  if (found == nullptr || (flags & WL_OUTPUT_MODE_CURRENT) == 0) return;
  found->modeWidth = width;
  found->modeHeight = height;
}
void OnOutputDone(void* data, wl_output* output) {
  Output* found = FindOutput(Of(data), output);
  if (found == nullptr || found->scale == found->pendingScale) return;
  found->scale = found->pendingScale;
  Of(data).OnOutputsChanged();
}
void OnOutputScale(void* data, wl_output* output, int32_t scale) {
  if (Output* found = FindOutput(Of(data), output)) found->pendingScale = std::max(scale, 1);
}
void OnOutputName(void*, wl_output*, const char*) {}
void OnOutputDescription(void*, wl_output*, const char*) {}
const wl_output_listener kOutputListener = {OnOutputGeometry, OnOutputMode,  OnOutputDone,
                                            OnOutputScale,    OnOutputName, OnOutputDescription};

void OnLibdecorError(libdecor*, libdecor_error, const char* message) {
  // The title bar cannot work: the window would be one nobody can move or close.
  std::fprintf(stderr, "libdecor: %s\n", message);
}
libdecor_interface MakeLibdecorInterface() {
  libdecor_interface callbacks = {};  // the reserved ones stay null
  callbacks.error = OnLibdecorError;
  return callbacks;
}
libdecor_interface kLibdecorInterface = MakeLibdecorInterface();

Output* FindXdgOutput(Connection& connection, zxdg_output_v1* xdgOutput) {
  for (Output& candidate : connection.outputs) {
    if (candidate.xdgOutput == xdgOutput) return &candidate;
  }
  return nullptr;
}
void OnXdgOutputPosition(void*, zxdg_output_v1*, int32_t, int32_t) {}
void OnXdgOutputSize(void* data, zxdg_output_v1* xdgOutput, int32_t width, int32_t height) {
  if (Output* found = FindXdgOutput(Of(data), xdgOutput)) {
    found->logicalWidth = width;
    found->logicalHeight = height;
  }
}
void OnXdgOutputDone(void* data, zxdg_output_v1*) { Of(data).OnOutputsChanged(); }
void OnXdgOutputName(void*, zxdg_output_v1*, const char*) {}
void OnXdgOutputDescription(void*, zxdg_output_v1*, const char*) {}
const zxdg_output_v1_listener kXdgOutputListener = {OnXdgOutputPosition, OnXdgOutputSize, OnXdgOutputDone,
                                                    OnXdgOutputName, OnXdgOutputDescription};

void WatchLogicalSize(Connection& connection, Output& output) {
  if (connection.xdgOutputs == nullptr || output.xdgOutput != nullptr) return;
  output.xdgOutput = zxdg_output_manager_v1_get_xdg_output(connection.xdgOutputs, output.output);
  zxdg_output_v1_add_listener(output.xdgOutput, &kXdgOutputListener, &connection);
}

template <typename Proxy>
Proxy* Bind(wl_registry* registry, uint32_t name, const wl_interface& interface, uint32_t offered, uint32_t wanted) {
  return static_cast<Proxy*>(wl_registry_bind(registry, name, &interface, std::min(offered, wanted)));
}

}  // namespace

std::shared_ptr<Connection> Connection::Open(std::string& whyNot) {
  // libwayland would try "wayland-0" without the variable; a session that does not name a
  // compositor is an X11 one.
  const char* name = std::getenv("WAYLAND_DISPLAY");
  if (name == nullptr || *name == '\0') {
    whyNot = "WAYLAND_DISPLAY is not set";
    return nullptr;
  }
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    whyNot = std::string("cannot connect to the Wayland compositor \"") + name + "\"";
    return nullptr;
  }
  std::shared_ptr<Connection> connection(new Connection);
  connection->display = display;
  connection->registry = wl_display_get_registry(display);
  wl_registry_add_listener(connection->registry, &kRegistryListener, connection.get());
  // The first round trip brings the globals; the second the outputs' scales and logical sizes
  // and the seat's capabilities, so that the first window is sized for its DPI.
  if (wl_display_roundtrip(display) < 0 || wl_display_roundtrip(display) < 0) {
    whyNot = std::string("the Wayland compositor \"") + name + "\" broke off the connection";
    return nullptr;
  }
  if (connection->compositor == nullptr || connection->shm == nullptr || connection->wmBase == nullptr) {
    whyNot = std::string("the Wayland compositor \"") + name + "\" offers no wl_shm or xdg-shell";
    return nullptr;
  }
  return connection;
}

Connection::~Connection() {
  pointer.reset();
  keyboard.reset();
  if (libdecor_ != nullptr) LoadLibdecor()->libdecor_unref(libdecor_);
  for (Output& output : outputs) {
    if (output.xdgOutput != nullptr) zxdg_output_v1_destroy(output.xdgOutput);
    wl_output_destroy(output.output);
  }
  if (xdgOutputs != nullptr) zxdg_output_manager_v1_destroy(xdgOutputs);
  if (icons != nullptr) xdg_toplevel_icon_manager_v1_destroy(icons);
  if (fractionalScale != nullptr) wp_fractional_scale_manager_v1_destroy(fractionalScale);
  if (viewporter != nullptr) wp_viewporter_destroy(viewporter);
  if (decorations != nullptr) zxdg_decoration_manager_v1_destroy(decorations);
  if (seat != nullptr) wl_seat_destroy(seat);
  if (wmBase != nullptr) xdg_wm_base_destroy(wmBase);
  if (shm != nullptr) wl_shm_destroy(shm);
  if (compositor != nullptr) wl_compositor_destroy(compositor);
  if (registry != nullptr) wl_registry_destroy(registry);
  if (!lost_) wl_display_flush(display);
  wl_display_disconnect(display);
}

void Connection::OnGlobal(uint32_t name, const char* interface, uint32_t version) {
  const auto is = [interface](const wl_interface& candidate) { return std::strcmp(interface, candidate.name) == 0; };
  if (is(wl_compositor_interface)) {
    compositor = Bind<wl_compositor>(registry, name, wl_compositor_interface, version, 4);
  } else if (is(wl_shm_interface)) {
    shm = Bind<wl_shm>(registry, name, wl_shm_interface, version, 1);
  } else if (is(xdg_wm_base_interface)) {
    wmBase = Bind<xdg_wm_base>(registry, name, xdg_wm_base_interface, version, 2);
    xdg_wm_base_add_listener(wmBase, &kWmBaseListener, this);
  } else if (is(wl_seat_interface) && seat == nullptr) {
    // Version 8 brings axis_value120; earlier ones axis_discrete (5) or only axis.
    seat = Bind<wl_seat>(registry, name, wl_seat_interface, version, 8);
    wl_seat_add_listener(seat, &kSeatListener, this);
  } else if (is(wl_output_interface)) {
    Output output;
    output.output = Bind<wl_output>(registry, name, wl_output_interface, version, 2);
    output.name = name;
    outputs.push_back(output);
    wl_output_add_listener(output.output, &kOutputListener, this);
    WatchLogicalSize(*this, outputs.back());
  } else if (is(xdg_toplevel_icon_manager_v1_interface)) {
    // Its icon_size events only suggest sizes: every image is given whatever they say.
    icons = Bind<xdg_toplevel_icon_manager_v1>(registry, name, xdg_toplevel_icon_manager_v1_interface, version, 1);
  } else if (is(zxdg_output_manager_v1_interface)) {
    xdgOutputs = Bind<zxdg_output_manager_v1>(registry, name, zxdg_output_manager_v1_interface, version, 3);
    for (Output& output : outputs) WatchLogicalSize(*this, output);
  } else if (is(zxdg_decoration_manager_v1_interface)) {
    decorations = Bind<zxdg_decoration_manager_v1>(registry, name, zxdg_decoration_manager_v1_interface, version, 1);
  } else if (is(wp_viewporter_interface)) {
    viewporter = Bind<wp_viewporter>(registry, name, wp_viewporter_interface, version, 1);
  } else if (is(wp_fractional_scale_manager_v1_interface)) {
    fractionalScale = Bind<wp_fractional_scale_manager_v1>(registry, name, wp_fractional_scale_manager_v1_interface,
                                                           version, 1);
  }
}

void Connection::OnGlobalRemove(uint32_t name) {
  const auto removed = std::find_if(outputs.begin(), outputs.end(), [name](const Output& o) { return o.name == name; });
  if (removed == outputs.end()) return;
  wl_output* output = removed->output;
  if (removed->xdgOutput != nullptr) zxdg_output_v1_destroy(removed->xdgOutput);
  outputs.erase(removed);
  windows.ForEach([output](WaylandWindow& window) { window.OnOutputRemoved(output); });
  wl_output_destroy(output);
}

void Connection::OnOutputsChanged() {
  windows.ForEach([](WaylandWindow& window) { window.OnScaleSourcesChanged(); });
}

void Connection::OnSeatCapabilities(uint32_t capabilities) {
  const bool hasPointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
  if (hasPointer && !pointer) pointer = std::make_unique<Pointer>(*this);
  if (!hasPointer) pointer.reset();
  seatHasKeyboard_ = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
  if (!seatHasKeyboard_) keyboard.reset();
  if (keyboardTaken_) TakeKeyboard();
}

void Connection::TakeKeyboard() {
  keyboardTaken_ = true;
  if (seatHasKeyboard_ && !keyboard) keyboard = std::make_unique<Keyboard>(*this);
}

libdecor* Connection::Libdecor() {
  if (libdecor_ != nullptr) return libdecor_;
  if (const LibdecorFunctions* api = LoadLibdecor()) libdecor_ = api->libdecor_new(display, &kLibdecorInterface);
  return libdecor_;
}

int Connection::HighestOutputScale() const {
  int scale = 1;
  for (const Output& output : outputs) scale = std::max(scale, output.scale);
  return scale;
}

int Connection::ScaleOf(wl_output* output) const {
  for (const Output& candidate : outputs) {
    if (candidate.output == output) return candidate.scale;
  }
  return 0;
}

uint32_t Output::Scale120() const {
  // The longer sides, so that a rotated output (its mode unrotated) gives the same ratio.
  const int physical = std::max(modeWidth, modeHeight);
  const int logical = std::max(logicalWidth, logicalHeight);
  if (physical <= 0 || logical <= 0) return 0;
  return static_cast<uint32_t>((120LL * physical + logical / 2) / logical);
}

uint32_t Connection::Scale120Of(wl_output* output) const {
  for (const Output& candidate : outputs) {
    if (candidate.output != output) continue;
    const uint32_t fractional = candidate.Scale120();
    return fractional != 0 ? fractional : static_cast<uint32_t>(120 * candidate.scale);
  }
  return 0;
}

uint32_t Connection::HighestOutputScale120() const {
  uint32_t scale120 = 120;
  for (const Output& output : outputs) scale120 = std::max(scale120, Scale120Of(output.output));
  return scale120;
}

bool Connection::OutputScalesExact() const {
  return std::all_of(outputs.begin(), outputs.end(), [](const Output& output) { return output.Scale120() != 0; });
}

int Connection::NewWindowDpi() const {
  return Fractional() ? DpiForScale120(HighestOutputScale120()) : DpiForScale(HighestOutputScale());
}

void Connection::Unregister(wl_surface* surface) {
  windows.Remove(surface);
  if (pointer) pointer->Forget(surface);
  if (keyboard) keyboard->Forget(surface);
}

}  // namespace ui::platform::wayland
