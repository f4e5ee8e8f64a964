/*
 * Puts a window's surface into a libdecor frame and passes the frame's events on to the window. A
 * configure settles the content size, commits it to the frame and then tells the window; a size
 * the window picks itself is committed without a configuration. All calls go through the loaded
 * function table, and the frame lives exactly as long as the object.
 */
#include "ui/platform/wayland/LibdecorToplevel.h"

#include "ui/classes/Exception.h"

namespace ui::platform::wayland {

namespace {

LibdecorToplevel& LibdecorToplevelOf(void* data) { return *static_cast<LibdecorToplevel*>(data); }

void OnFrameConfigure(libdecor_frame*, libdecor_configuration* configuration, void* data) {
  LibdecorToplevelOf(data).OnConfigure(configuration);
}
void OnFrameClose(libdecor_frame*, void* data) { LibdecorToplevelOf(data).OnClose(); }
void OnFrameCommit(libdecor_frame*, void* data) { LibdecorToplevelOf(data).OnCommit(); }
void OnFrameDismissPopup(libdecor_frame*, const char*, void*) {}
libdecor_frame_interface MakeFrameInterface() {
  libdecor_frame_interface callbacks = {};  // the reserved ones stay null
  callbacks.configure = OnFrameConfigure;
  callbacks.close = OnFrameClose;
  callbacks.commit = OnFrameCommit;
  callbacks.dismiss_popup = OnFrameDismissPopup;
  return callbacks;
}
// Not const, since libdecor_decorate takes a plain pointer; static, since frames keep using it.
libdecor_frame_interface kFrameInterface = MakeFrameInterface();

}  // namespace

LibdecorToplevel::LibdecorToplevel(CompositorConnection& connection, wl_surface* surface,
                                   ToplevelEvents& events, int logicalWidth, int logicalHeight)
    : api_(*LoadLibdecor()), surface_(surface), events_(events), width_(logicalWidth), height_(logicalHeight) {
  libdecor* context = connection.Libdecor();
  if (context != nullptr) frame_ = api_.libdecor_decorate(context, surface, &kFrameInterface, this);
  if (frame_ == nullptr) throw EPlatformError("libdecor cannot decorate the window");
  if (!connection.appId.empty()) api_.libdecor_frame_set_app_id(frame_, connection.appId.c_str());
}

LibdecorToplevel::~LibdecorToplevel() { api_.libdecor_frame_unref(frame_); }

void LibdecorToplevel::SetContentSize(int logicalWidth, int logicalHeight) {
  // Called before each frame of the window, so an unchanged size must not cost a commit.
  if (logicalWidth == width_ && logicalHeight == height_) return;
  width_ = logicalWidth;
  height_ = logicalHeight;
  Commit(nullptr);
}

void LibdecorToplevel::OnConfigure(libdecor_configuration* configuration) {
  int width = 0;
  int height = 0;
  // No size: ours to choose; the frame is committed with the size we have.
  if (!api_.libdecor_configuration_get_content_size(configuration, frame_, &width, &height)) width = height = 0;
  // With 800 × 600 held and no size offered, 800 × 600 is committed, while the window is still
  // told 0 × 0 and may choose.
  if (width > 0 && height > 0) {
    width_ = width;
    height_ = height;
  }
  // Commits first, so that if the window answers with this same size, SetContentSize finds nothing
  // to do.
  Commit(configuration);
  events_.OnConfigure(width, height);
}

void LibdecorToplevel::Commit(libdecor_configuration* configuration) {
  libdecor_state* state = api_.libdecor_state_new(width_, height_);
  // The configuration ties the commit to the configure it answers; null marks a change of our own.
  api_.libdecor_frame_commit(frame_, state, configuration);
  api_.libdecor_state_free(state);
}

}  // namespace ui::platform::wayland
