// The Wayland floor for the start-up figures: the least a program can do to put a JPEG on a new
// Wayland window. It asks for an xdg-shell toplevel of the main window's size, decodes the file
// in-process straight into one wl_shm buffer while the compositor answers, and attaches and
// commits that buffer at the first configure. Then it answers pings until it is ended. No
// toolkit, no decorations, no scale handling, nothing else.
//   startup_floor_wayland FILE.jpg
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "FloorPicture.h"
#include "xdg-shell.h"

namespace {

using floor_picture::kHeight;
using floor_picture::kWidth;

struct Client {
  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  xdg_wm_base* wmBase = nullptr;
  uint32_t configureSerial = 0;
  bool configured = false;
};

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  auto* client = static_cast<Client*>(data);
  if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
    client->compositor = static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 1));
  } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
    client->shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
  } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
    client->wmBase = static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
  }
}
void OnGlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

void OnPing(void*, xdg_wm_base* base, uint32_t serial) { xdg_wm_base_pong(base, serial); }
const xdg_wm_base_listener kWmBaseListener = {OnPing};

void OnSurfaceConfigure(void* data, xdg_surface*, uint32_t serial) {
  auto* client = static_cast<Client*>(data);
  client->configureSerial = serial;
  client->configured = true;
}
const xdg_surface_listener kSurfaceListener = {OnSurfaceConfigure};

void OnToplevelConfigure(void*, xdg_toplevel*, int32_t, int32_t, wl_array*) {}
void OnToplevelClose(void*, xdg_toplevel*) {}
void OnConfigureBounds(void*, xdg_toplevel*, int32_t, int32_t) {}
void OnWmCapabilities(void*, xdg_toplevel*, wl_array*) {}
const xdg_toplevel_listener kToplevelListener = {OnToplevelConfigure, OnToplevelClose, OnConfigureBounds,
                                                 OnWmCapabilities};

int Fail(const char* why) {
  std::fprintf(stderr, "startup_floor_wayland: %s\n", why);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return Fail("usage: startup_floor_wayland FILE.jpg");
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return Fail("no compositor on WAYLAND_DISPLAY");
  Client client;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistryListener, &client);
  wl_display_roundtrip(display);
  if (client.compositor == nullptr || client.shm == nullptr || client.wmBase == nullptr)
    return Fail("the compositor lacks wl_compositor, wl_shm or xdg_wm_base");
  xdg_wm_base_add_listener(client.wmBase, &kWmBaseListener, &client);

  // The window first, so that the compositor works on it while we decode.
  wl_surface* surface = wl_compositor_create_surface(client.compositor);
  xdg_surface* shellSurface = xdg_wm_base_get_xdg_surface(client.wmBase, surface);
  xdg_surface_add_listener(shellSurface, &kSurfaceListener, &client);
  xdg_toplevel* toplevel = xdg_surface_get_toplevel(shellSurface);
  xdg_toplevel_add_listener(toplevel, &kToplevelListener, &client);
  xdg_toplevel_set_title(toplevel, "startup floor");
  xdg_toplevel_set_app_id(toplevel, "startup-floor");  // placed as the program is (floating in the tests' sway)
  wl_surface_commit(surface);
  wl_display_flush(display);

  constexpr int kStride = kWidth * 4;
  constexpr int kSize = kStride * kHeight;
  const int fd = memfd_create("startup-floor", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, kSize) != 0) return Fail("no shared memory");
  void* pixels = mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (pixels == MAP_FAILED) return Fail("no shared memory");
  floor_picture::DecodeIntoWindow(floor_picture::ReadFile(argv[1]), static_cast<uint32_t*>(pixels));
  wl_shm_pool* pool = wl_shm_create_pool(client.shm, fd, kSize);
  wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, kWidth, kHeight, kStride, WL_SHM_FORMAT_XRGB8888);

  while (!client.configured) {
    if (wl_display_dispatch(display) < 0) return Fail("the compositor went away");
  }
  xdg_surface_ack_configure(shellSurface, client.configureSerial);
  wl_surface_attach(surface, buffer, 0, 0);
  wl_surface_damage(surface, 0, 0, kWidth, kHeight);
  wl_surface_commit(surface);
  while (wl_display_dispatch(display) >= 0) {
  }
  return 0;
}
