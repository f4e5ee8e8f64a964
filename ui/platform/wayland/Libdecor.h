#pragma once
// libdecor, loaded when a window first needs its title bar (the compositor draws none): an X11
// start, or one on a compositor with server-side decorations, maps none of it.
#include <libdecor.h>

namespace ui::platform::wayland {

// The functions of libdecor we call, under their own names.
#define WHEELVIEW_LIBDECOR_FUNCTIONS(X)                                                                     \
  X(libdecor_new) X(libdecor_unref) X(libdecor_decorate) X(libdecor_frame_unref) X(libdecor_frame_set_app_id) \
  X(libdecor_frame_set_title) X(libdecor_frame_set_maximized) X(libdecor_frame_set_min_content_size)         \
  X(libdecor_frame_set_max_content_size) X(libdecor_frame_get_xdg_toplevel) X(libdecor_frame_map)            \
  X(libdecor_frame_commit) X(libdecor_configuration_get_content_size) X(libdecor_state_new)                  \
  X(libdecor_state_free)

struct LibdecorFunctions {
#define WHEELVIEW_LIBDECOR_POINTER(name) decltype(&::name) name = nullptr;
  WHEELVIEW_LIBDECOR_FUNCTIONS(WHEELVIEW_LIBDECOR_POINTER)
#undef WHEELVIEW_LIBDECOR_POINTER
};

// Loads the library once; null when it is not installed or lacks a function (then windows go
// without a title bar, as when libdecor cannot start).
const LibdecorFunctions* LoadLibdecor();

}  // namespace ui::platform::wayland
