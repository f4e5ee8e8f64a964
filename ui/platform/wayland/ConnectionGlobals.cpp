// The compositor's globals, bound as it announces them (at the versions we speak) and let go as it
// withdraws them.
#include <algorithm>
#include <cstring>

#include "ui/platform/wayland/ConnectionListeners.h"
#include "ui/platform/wayland/WaylandWindow.h"

namespace ui::platform::wayland {

namespace {

void OnGlobal(void* data, wl_registry*, uint32_t name, const char* interface, uint32_t version) {
  ConnectionOf(data).OnGlobal(name, interface, version);
}
void OnGlobalRemove(void* data, wl_registry*, uint32_t name) { ConnectionOf(data).OnGlobalRemove(name); }
const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

// The pong must carry the ping's own serial, by which the compositor knows that this client still
// answers.
void OnPing(void*, xdg_wm_base* base, uint32_t serial) { xdg_wm_base_pong(base, serial); }
const xdg_wm_base_listener kWmBaseListener = {OnPing};

template <typename Proxy>
Proxy* Bind(wl_registry* registry, uint32_t name, const wl_interface& interface, uint32_t offered, uint32_t wanted) {
  // The lower of the two versions is bound: asking for more than the compositor offers is a
  // protocol error, and more than we want could bring events our listeners have no entry for. For
  // a wanted 8, an offer of 9 binds 8 and an offer of 5 binds 5.
  return static_cast<Proxy*>(wl_registry_bind(registry, name, &interface, std::min(offered, wanted)));
}

}  // namespace

void ListenToRegistry(Connection& connection) {
  wl_registry_add_listener(connection.registry, &kRegistryListener, &connection);
}

void Connection::OnGlobal(uint32_t name, const char* interface, uint32_t version) {
  // Globals are told apart by their protocol name; one that matches no branch below is left
  // unbound.
  const auto is = [interface](const wl_interface& candidate) { return std::strcmp(interface, candidate.name) == 0; };
  if (is(wl_compositor_interface)) {
    compositor = Bind<wl_compositor>(registry, name, wl_compositor_interface, version, 4);
  } else if (is(wl_shm_interface)) {
    shm = Bind<wl_shm>(registry, name, wl_shm_interface, version, 1);
  } else if (is(xdg_wm_base_interface)) {
    wmBase = Bind<xdg_wm_base>(registry, name, xdg_wm_base_interface, version, 2);
    // The listener goes on before control returns to the event loop, so that no ping can be
    // dispatched without it.
    xdg_wm_base_add_listener(wmBase, &kWmBaseListener, this);
  } else if (is(wl_seat_interface) && seat == nullptr) {
    // Version 8 brings axis_value120; earlier ones axis_discrete (5) or only axis.
    seat = Bind<wl_seat>(registry, name, wl_seat_interface, version, 8);
    ListenToSeat(*this);
  } else if (is(wl_output_interface)) {
    Output output;
    output.output = Bind<wl_output>(registry, name, wl_output_interface, version, 2);
    output.name = name;
    // Growing the vector may move the outputs already in it. That is why the listeners are given
    // the connection and look their output up by its proxy, instead of keeping an Output's
    // address.
    outputs.push_back(output);
    ListenToOutput(*this, outputs.back());
  } else if (is(xdg_toplevel_icon_manager_v1_interface)) {
    // Its icon_size events only suggest sizes: every image is given whatever they say.
    icons = Bind<xdg_toplevel_icon_manager_v1>(registry, name, xdg_toplevel_icon_manager_v1_interface, version, 1);
  } else if (is(zxdg_output_manager_v1_interface)) {
    xdgOutputs = Bind<zxdg_output_manager_v1>(registry, name, zxdg_output_manager_v1_interface, version, 3);
    // Catches up on the outputs announced before this manager; those announced later get theirs
    // through ListenToOutput.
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

// Only outputs are let go here: the name of any other global finds no entry and changes nothing.
void Connection::OnGlobalRemove(uint32_t name) {
  const auto removed = std::find_if(outputs.begin(), outputs.end(), [name](const Output& o) { return o.name == name; });
  if (removed == outputs.end()) return;
  wl_output* output = removed->output;
  if (removed->xdgOutput != nullptr) zxdg_output_v1_destroy(removed->xdgOutput);
  // The output leaves the list before the windows hear of it, so that a scale looked up from then
  // on no longer counts it. Its proxy is destroyed last, because the windows are still handed its
  // pointer; removed is invalid after the erase, hence the copy in output.
  outputs.erase(removed);
  windows.ForEach([output](WaylandWindow& window) { window.OnOutputRemoved(output); });
  wl_output_destroy(output);
}

}  // namespace ui::platform::wayland
