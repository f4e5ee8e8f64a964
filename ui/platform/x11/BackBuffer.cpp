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
// The most a band of converted rows holds: it stays in the cache between the conversion and the
// send. A band is smaller still when the server's largest request is.
constexpr std::size_t kBandBytes = 256 * 1024;

std::size_t LargestImageRequest(Display* display) {
  long units = XExtendedMaxRequestSize(display);  // 0 without BIG-REQUESTS
  if (units == 0) units = XMaxRequestSize(display);
  constexpr long kPutImageHeader = 8;  // 4-byte units, the longer BIG-REQUESTS header included
  return static_cast<std::size_t>(units - kPutImageHeader) * 4;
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

Surface BackBuffer::Lock(int width, int height, const TRect& painted) {
  width = std::clamp(width, 1, kMaxCoordinate);
  height = std::clamp(height, 1, kMaxCoordinate);
  Hold(retention_.ForPaint(width, height, BufferRetention::Clock::now()));
  PopulateRows(std::min(painted.Bottom, height));
  if (direct_) return {reinterpret_cast<uint32_t*>(image_->data), width, height, image_->bytes_per_line / 4};
  return {surface_.data(), width, height, width_};
}

std::optional<BufferRetention::Clock::time_point> BackBuffer::TrimDue() const {
  if (putInFlight_) return std::nullopt;
  return retention_.TrimDue();
}

void BackBuffer::Trim(BufferRetention::Clock::time_point now) {
  if (putInFlight_) return;
  Hold(retention_.Trim(now));
}

// The image (and the surface, when it is not the image) of the size given, made anew when the
// size held changes. Its pixels are then undefined: only what is painted next is put.
void BackBuffer::Hold(BufferRetention::Size size) {
  if (size == BufferRetention::Size{width_, height_}) return;
  Release();  // before the new image: never both at once
  width_ = size.Width;
  height_ = size.Height;
  if (!CreateShared(width_, height_)) CreatePlain(width_, height_);
  if (!direct_) surface_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
}

void BackBuffer::Put(const TRect& rect) {
  if (connection_.Lost()) return;
  const TRect area = rect.Intersect({0, 0, width_, height_});
  if (area.IsEmpty()) return;
  const auto width = static_cast<unsigned>(area.Width());
  const auto height = static_cast<unsigned>(area.Height());
  if (shared_) {
    if (!direct_) ConvertInto(image_, area, area.Top);
    // send_event: the ShmCompletion tells when the segment may be written again.
    XShmPutImage(connection_.display, window_, gc_, image_, area.Left, area.Top, area.Left, area.Top, width, height,
                 True);
    putInFlight_ = true;
  } else if (direct_) {
    XPutImage(connection_.display, window_, gc_, image_, area.Left, area.Top, area.Left, area.Top, width, height);
  } else {
    PutInBands(area);
  }
}

// The area's rows of the surface, converted into the image from row imageTop on, at the same
// columns.
void BackBuffer::ConvertInto(XImage* image, const TRect& area, int imageTop) const {
  const int bytesPerPixel = connection_.conversion.BytesPerPixel();
  for (int y = area.Top; y < area.Bottom; ++y) {
    const uint32_t* source = surface_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                             area.Left;
    auto* out = reinterpret_cast<uint8_t*>(image->data) +
                static_cast<std::ptrdiff_t>(y - area.Top + imageTop) * image->bytes_per_line +
                static_cast<std::ptrdiff_t>(area.Left) * bytesPerPixel;
    connection_.conversion.ConvertRow(source, area.Left, y, area.Width(), out);
  }
}

// Without shared memory and with a conversion, only a band of the window's width is converted at
// a time: no second window-sized image, and no request larger than the server takes.
void BackBuffer::PutInBands(const TRect& area) {
  const std::size_t rowBytes = static_cast<std::size_t>(band_->bytes_per_line);
  const std::size_t bandBytes = std::min(kBandBytes, LargestImageRequest(connection_.display));
  const int rows = std::clamp(static_cast<int>(bandBytes / rowBytes), 1, band_->height);
  for (int top = area.Top; top < area.Bottom; top += rows) {
    const TRect band{area.Left, top, area.Right, std::min(top + rows, area.Bottom)};
    ConvertInto(band_, band, 0);
    XPutImage(connection_.display, window_, gc_, band_, band.Left, 0, band.Left, band.Top,
              static_cast<unsigned>(band.Width()), static_cast<unsigned>(band.Height()));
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
  // Direct: the whole surface. Converted: one band of rows of the surface's width.
  XImage* image = XCreateImage(display, connection_.visual, static_cast<unsigned>(connection_.depth), ZPixmap, 0,
                               nullptr, static_cast<unsigned>(width), 1, 32, 0);
  if (image == nullptr) throw EPlatformError("cannot create an image of the window's size");
  const auto rowBytes = static_cast<std::size_t>(image->bytes_per_line);
  const std::size_t rows = direct_ ? static_cast<std::size_t>(height)
                                   : std::clamp<std::size_t>(kBandBytes / rowBytes, 1, static_cast<std::size_t>(height));
  image->height = static_cast<int>(rows);
  image->data = static_cast<char*>(std::malloc(rowBytes * rows));
  if (image->data == nullptr) {
    XDestroyImage(image);
    throw std::bad_alloc();
  }
  (direct_ ? image_ : band_) = image;
  shared_ = false;
}

void BackBuffer::Release() {
  surface_ = {};  // its memory too, which clear() would keep
  if (band_ != nullptr) XDestroyImage(band_);  // frees the pixels too
  band_ = nullptr;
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
