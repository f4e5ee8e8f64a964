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

namespace {

std::size_t BytesOf(const XImage& image) {
  return static_cast<std::size_t>(image.bytes_per_line) * static_cast<std::size_t>(image.height);
}

// Frees the XImage alone: its pixels belong to the store.
void DestroyImage(XImage* image) {
  image->data = nullptr;
  XDestroyImage(image);
}

}  // namespace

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

SurfaceDrawing BackBuffer::SurfaceFor(int width, int height, const TRect& painted) {
  width = std::clamp(width, 1, kMaxCoordinate);
  height = std::clamp(height, 1, kMaxCoordinate);
  Store(retention_.ForPaint(width, height, BufferRetention::Clock::now()));
  LayOut(width, height);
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
  if (putInFlight_ || image_ == nullptr) return;
  const int width = image_->width;
  const int height = image_->height;
  Store(retention_.Trim(now));
  LayOut(width, height);  // the size trimmed to: it fits
}

// A store for an image of the size given, made anew when that size changes. Its pixels are then
// undefined: only what is painted next is put.
void BackBuffer::Store(BufferRetention::Size size) {
  if (store_ != nullptr && size == stored_) return;
  Release();  // before the new store: never both at once
  if (!CreateShared(size)) CreatePlain(size);
  stored_ = size;
}

// The image over the store at width x height. A new layout leaves its pixels undefined, as a new
// store does: every size change brings a paint of what the window shows.
void BackBuffer::LayOut(int width, int height) {
  if (image_ != nullptr && image_->width == width && image_->height == height) return;
  ReleaseImage();
  XImage* image = CreateImage(kind_, width, height, store_);
  if (BytesOf(*image) > storeBytes_) {
    DestroyImage(image);
    throw EPlatformError("the window's image does not fit in its store");
  }
  image_ = image;
}

XImage* BackBuffer::CreateImage(StoreKind kind, int width, int height, char* data) {
  Display* display = connection_.display;
  const auto depth = static_cast<unsigned>(connection_.depth);
  const auto w = static_cast<unsigned>(width);
  const auto h = static_cast<unsigned>(height);
  XImage* image = kind == StoreKind::Shared
                      ? XShmCreateImage(display, connection_.visual, depth, ZPixmap, data, &segment_, w, h)
                      : XCreateImage(display, connection_.visual, depth, ZPixmap, 0, data, w, h, 32, 0);
  if (image == nullptr) throw EPlatformError("cannot create an image of the window's size");
  return image;
}

// The bytes an image of the size takes, rows padded as the kind of image (shared or not) pads them.
std::size_t BackBuffer::StoreBytes(StoreKind kind, BufferRetention::Size size) {
  XImage* probe = CreateImage(kind, size.Width, size.Height, nullptr);
  const std::size_t bytes = BytesOf(*probe);
  DestroyImage(probe);
  return bytes;
}

void BackBuffer::Put(const TRect& rect) {
  if (connection_.Lost() || image_ == nullptr) return;
  const TRect area = rect.Intersect({0, 0, image_->width, image_->height});
  if (area.IsEmpty()) return;
  const auto width = static_cast<unsigned>(area.Width());
  const auto height = static_cast<unsigned>(area.Height());
  if (kind_ == StoreKind::Shared) {
    // send_event: the ShmCompletion tells when the segment may be written again.
    XShmPutImage(connection_.display, window_, gc_, image_, area.Left, area.Top, area.Left, area.Top, width, height,
                 True);
    putInFlight_ = true;
  } else {
    // Xlib splits an image larger than the server's largest request into several.
    XPutImage(connection_.display, window_, gc_, image_, area.Left, area.Top, area.Left, area.Top, width, height);
  }
}

bool BackBuffer::CreateShared(BufferRetention::Size size) {
  if (!connection_.hasShm || connection_.Lost()) return false;
  Display* display = connection_.display;
  const std::size_t bytes = StoreBytes(StoreKind::Shared, size);
  segment_.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  void* address = segment_.shmid < 0 ? reinterpret_cast<void*>(-1) : shmat(segment_.shmid, nullptr, 0);
  bool attached = false;
  if (address != reinterpret_cast<void*>(-1)) {
    segment_.shmaddr = static_cast<char*>(address);
    segment_.readOnly = False;
    ErrorTrap trap(display);
    attached = XShmAttach(display, &segment_) != 0 && !trap.Failed();
  }
  // Marked for removal at once: the segment goes away with the last detach, even if we crash.
  if (segment_.shmid >= 0) shmctl(segment_.shmid, IPC_RMID, nullptr);
  if (!attached) {
    if (address != reinterpret_cast<void*>(-1)) shmdt(address);
    connection_.hasShm = false;  // a refusal (e.g. a remote display) will not change
    return false;
  }
  store_ = segment_.shmaddr;
  kind_ = StoreKind::Shared;
  storeBytes_ = bytes;
  populatedBytes_ = 0;
  return true;
}

void BackBuffer::CreatePlain(BufferRetention::Size size) {
  const std::size_t bytes = StoreBytes(StoreKind::Plain, size);
  store_ = static_cast<char*>(std::malloc(bytes));
  if (store_ == nullptr) throw std::bad_alloc();
  kind_ = StoreKind::Plain;
  storeBytes_ = bytes;
}

// The shared store's pages down to row `bottom` of the image, taken before a paint writes them:
// in one go they cost a fraction of a fault each on first touch. Only the rows a paint reaches:
// the first band of a large new image does not wait for the pages of the whole. Older kernels
// refuse the advice, which changes nothing else.
void BackBuffer::PopulateRows(int bottom) {
#ifdef MADV_POPULATE_WRITE
  if (kind_ != StoreKind::Shared || bottom <= 0) return;
  const std::size_t end = static_cast<std::size_t>(image_->bytes_per_line) * static_cast<std::size_t>(bottom);
  if (end <= populatedBytes_) return;
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  // The advice takes whole pages from a page boundary; the segment starts on one.
  const std::size_t start = populatedBytes_ / page * page;
  madvise(store_ + start, end - start, MADV_POPULATE_WRITE);
  populatedBytes_ = end;
#else
  (void)bottom;
#endif
}

void BackBuffer::ReleaseImage() {
  if (image_ == nullptr) return;
  DestroyImage(image_);
  image_ = nullptr;
}

void BackBuffer::Release() {
  ReleaseImage();
  if (store_ == nullptr) return;
  if (kind_ == StoreKind::Shared) {
    // The server handles the detach after every earlier put, so no wait is needed.
    if (!connection_.Lost()) XShmDetach(connection_.display, &segment_);
    shmdt(segment_.shmaddr);
  } else {
    std::free(store_);
  }
  store_ = nullptr;
  storeBytes_ = 0;
  stored_ = {};
  putInFlight_ = false;
}

}  // namespace ui::platform::x11
