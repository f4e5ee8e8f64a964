#pragma once
// The client area's pixels on our side: an XImage in a MIT-SHM segment that the server reads
// directly, or, where shared memory cannot be had (a remote display, no extension, attaching
// refused), an ordinary XImage sent over the connection. When the visual is 0x00RRGGBB in 32
// bits in our byte order, the surface we paint is that image; otherwise the paint draws into the
// image through the visual's conversion, a row at a time as it is drawn, and a put only sends.
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstddef>
#include <cstdint>
#include <optional>

#include "ui/classes/Types.h"
#include "ui/platform/surface/BufferRetention.h"
#include "ui/platform/surface/SurfaceDrawing.h"
#include "ui/platform/x11/Connection.h"

namespace ui::platform::x11 {

class BackBuffer {
 public:
  BackBuffer(Connection& connection, ::Window window);
  ~BackBuffer();
  BackBuffer(const BackBuffer&) = delete;
  BackBuffer& operator=(const BackBuffer&) = delete;

  // The drawing onto width x height pixels, of which `painted` is about to be written. The pixels
  // lie in a store that grows to the largest size painted and gives the excess back as
  // BufferRetention says; the image is laid out in it at the size painted, row after row, so that
  // a narrow paint in a store made wide touches only its own pages. The window paints only when
  // no put is in flight (PutInFlight), so the server never reads an image that is being written.
  SurfaceDrawing SurfaceFor(int width, int height, const TRect& painted);
  // Whether an image is held: none before the first paint (and none once the connection is gone).
  bool HoldsImage() const { return image_ != nullptr; }
  // Puts a rectangle of the image on the window, at the same place.
  void Put(const TRect& rect);
  // The server has read the image of the last shared put.
  void OnPutCompleted() { putInFlight_ = false; }
  // A shared put was sent and the server has not yet said it has read the image.
  bool PutInFlight() const { return putInFlight_; }
  // When the store may shrink to the last paint's size, as BufferRetention says; none when it
  // need not, or while a put is in flight (the completion event wakes the loop to ask again).
  std::optional<BufferRetention::Clock::time_point> TrimDue() const;
  // At TrimDue: the store made anew at the last paint's size, the excess given back.
  void Trim(BufferRetention::Clock::time_point now);

 private:
  void Store(BufferRetention::Size size);
  void LayOut(int width, int height);
  // A store in a shared segment that the server reads, or one of our own sent in requests.
  enum class StoreKind { Shared, Plain };
  XImage* CreateImage(StoreKind kind, int width, int height, char* data);
  std::size_t StoreBytes(StoreKind kind, BufferRetention::Size size);
  void PopulateRows(int bottom);
  bool CreateShared(BufferRetention::Size size);
  void CreatePlain(BufferRetention::Size size);
  void ReleaseImage();
  void Release();

  Connection& connection_;
  ::Window window_;
  GC gc_;
  const bool direct_;  // the image is a 32-bit surface: no conversion
  BufferRetention retention_;
  BufferRetention::Size stored_;  // the size the store was made for
  char* store_ = nullptr;         // the pixels: the shared segment or a block of our own
  StoreKind kind_ = StoreKind::Plain;  // which one, while there is a store
  std::size_t storeBytes_ = 0;
  XShmSegmentInfo segment_ = {};
  XImage* image_ = nullptr;  // the store laid out at the size last painted
  std::size_t populatedBytes_ = 0;  // of the shared store, from its start: its pages are taken
  bool putInFlight_ = false;
};

}  // namespace ui::platform::x11
