#include "ui/platform/x11/BackBuffer.h"

#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <new>

#include "ui/classes/Exception.h"
#include "ui/platform/x11/ErrorTrap.h"

namespace ui::platform::x11 {

BackBuffer::BackBuffer(Connection& connection, ::Window window)
    : connection_(connection), window_(window), direct_(connection.conversion.IsIdentity()) {
  XGCValues values = {};
  values.graphics_exposures = False;
  gc_ = XCreateGC(connection_.display, window_, GCGraphicsExposures, &values);
}

BackBuffer::~BackBuffer() {
  Release();
  // Also on a lost connection: it only queues the request, and frees Xlib's memory for the GC.
  XFreeGC(connection_.display, gc_);
}

SurfaceDrawing BackBuffer::Lock(int width, int height, const TRect& painted) {
  width = std::clamp(width, 1, kMaxCoordinate);
  height = std::clamp(height, 1, kMaxCoordinate);
  Hold(retention_.ForPaint(width, height, BufferRetention::Clock::now()));
  PopulateRows(std::min(painted.Bottom, height));
  if (direct_) {
    return SurfaceDrawing(Surface{reinterpret_cast<uint32_t*>(image_->data), width, height, image_->bytes_per_line / 4});
  }
  return SurfaceDrawing(ConvertedImage{reinterpret_cast<uint8_t*>(image_->data), width, height, image_->bytes_per_line,
                                       &connection_.conversion});
}

std::optional<BufferRetention::Clock::time_point> BackBuffer::TrimDue() const {
  if (putInFlight_) return std::nullopt;
  return retention_.TrimDue();
}

void BackBuffer::Trim(BufferRetention::Clock::time_point now) {
  if (putInFlight_) return;
  Hold(retention_.Trim(now));
}

// The image of the size given, made anew when the size held changes. Its pixels are then
// undefined: only what is painted next is put.
void BackBuffer::Hold(BufferRetention::Size size) {
  if (size == BufferRetention::Size{width_, height_}) return;
  Release();  // before the new image: never both at once
  width_ = size.Width;
  height_ = size.Height;
  if (!CreateShared(width_, height_)) CreatePlain(width_, height_);
}

void BackBuffer::Put(const TRect& rect) {
  if (connection_.Lost()) return;
  const TRect area = rect.Intersect({0, 0, width_, height_});
  if (area.IsEmpty()) return;
  const auto width = static_cast<unsigned>(area.Width());
  const auto height = static_cast<unsigned>(area.Height());
  if (shared_) {
    // send_event: the ShmCompletion tells when the segment may be written again.
    XShmPutImage(connection_.display, window_, gc_, image_, area.Left, area.Top, area.Left, area.Top, width, height,
                 True);
    putInFlight_ = true;
  } else {
    // Xlib splits an image larger than the server's largest request into several.
    XPutImage(connection_.display, window_, gc_, image_, area.Left, area.Top, area.Left, area.Top, width, height);
  }
}

bool BackBuffer::CreateShared(int width, int height) {
  if (!connection_.hasShm || connection_.Lost()) return false;
  Display* display = connection_.display;
  image_ = XShmCreateImage(display, connection_.visual, static_cast<unsigned>(connection_.depth), ZPixmap, nullptr,
                           &segment_, static_cast<unsigned>(width), static_cast<unsigned>(height));
  if (image_ == nullptr) return false;
  const auto bytes = static_cast<std::size_t>(image_->bytes_per_line) * static_cast<std::size_t>(image_->height);
  segment_.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  void* address = segment_.shmid < 0 ? reinterpret_cast<void*>(-1) : shmat(segment_.shmid, nullptr, 0);
  bool attached = false;
  if (address != reinterpret_cast<void*>(-1)) {
    segment_.shmaddr = image_->data = static_cast<char*>(address);
    segment_.readOnly = False;
    ErrorTrap trap(display);
    attached = XShmAttach(display, &segment_) != 0 && !trap.Failed();
  }
  // Marked for removal at once: the segment goes away with the last detach, even if we crash.
  if (segment_.shmid >= 0) shmctl(segment_.shmid, IPC_RMID, nullptr);
  if (!attached) {
    if (address != reinterpret_cast<void*>(-1)) shmdt(address);
    XDestroyImage(image_);
    image_ = nullptr;
    connection_.hasShm = false;  // a refusal (e.g. a remote display) will not change
    return false;
  }
  shared_ = true;
  populatedRows_ = 0;
  return true;
}

// The shared image's pages down to row `bottom`, taken before a paint writes them: in one go they
// cost a fraction of a fault each on first touch. Only the rows a paint reaches: the first band
// of a large new image does not wait for the pages of the whole. Older kernels refuse the advice,
// which changes nothing else.
void BackBuffer::PopulateRows(int bottom) {
#ifdef MADV_POPULATE_WRITE
  if (!shared_ || bottom <= populatedRows_) return;
  const auto rowBytes = static_cast<std::size_t>(image_->bytes_per_line);
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  // The advice takes whole pages from a page boundary; the segment starts on one.
  const std::size_t start = rowBytes * static_cast<std::size_t>(populatedRows_) / page * page;
  madvise(image_->data + start, rowBytes * static_cast<std::size_t>(bottom) - start, MADV_POPULATE_WRITE);
  populatedRows_ = bottom;
#else
  (void)bottom;
#endif
}

void BackBuffer::CreatePlain(int width, int height) {
  Display* display = connection_.display;
  XImage* image = XCreateImage(display, connection_.visual, static_cast<unsigned>(connection_.depth), ZPixmap, 0,
                               nullptr, static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
  if (image == nullptr) throw EPlatformError("cannot create an image of the window's size");
  image->data = static_cast<char*>(
      std::malloc(static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(height)));
  if (image->data == nullptr) {
    XDestroyImage(image);
    throw std::bad_alloc();
  }
  image_ = image;
  shared_ = false;
}

void BackBuffer::Release() {
  if (image_ == nullptr) return;
  if (shared_) {
    // The server handles the detach after every earlier put, so no wait is needed.
    if (!connection_.Lost()) XShmDetach(connection_.display, &segment_);
    XDestroyImage(image_);  // frees the XImage only; the pixels are the segment's
    shmdt(segment_.shmaddr);
  } else {
    XDestroyImage(image_);  // frees the pixels too
  }
  image_ = nullptr;
  shared_ = false;
  putInFlight_ = false;
}

}  // namespace ui::platform::x11
