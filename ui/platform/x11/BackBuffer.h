#pragma once
// The client area's pixels on our side: an XImage in a MIT-SHM segment that the server reads
// directly, or, where shared memory cannot be had (a remote display, no extension, attaching
// refused), an ordinary XImage sent over the connection. When the visual is 0x00RRGGBB in 32
// bits in our byte order, the surface we paint is that image; otherwise the paint draws into the
// image through the visual's conversion, a row at a time as it is drawn, and a put only sends.
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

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

  // The drawing onto width x height pixels, of which `painted` is about to be written. The image
  // grows to the largest size painted and gives the excess back as BufferRetention says. The
  // window paints only when no put is in flight (PutInFlight), so the server never reads an image
  // that is being written.
  SurfaceDrawing Lock(int width, int height, const TRect& painted = {0, 0, kMaxCoordinate, kMaxCoordinate});
  // Whether an image is held: none before the first paint (and none once the connection is gone).
  bool HoldsImage() const { return image_ != nullptr; }
  // Puts a rectangle of the image on the window, at the same place.
  void Put(const TRect& rect);
  // The server has read the image of the last shared put.
  void OnPutCompleted() { putInFlight_ = false; }
  // A shared put was sent and the server has not yet said it has read the image.
  bool PutInFlight() const { return putInFlight_; }
  // When the image may shrink to the last paint's size, as BufferRetention says; none when it
  // need not, or while a put is in flight (the completion event wakes the loop to ask again).
  std::optional<BufferRetention::Clock::time_point> TrimDue() const;
  // At TrimDue: the image made anew at the last paint's size, the excess given back.
  void Trim(BufferRetention::Clock::time_point now);

 private:
  void Hold(BufferRetention::Size size);
  void PopulateRows(int bottom);
  bool CreateShared(int width, int height);
  void CreatePlain(int width, int height);
  void Release();

  Connection& connection_;
  ::Window window_;
  GC gc_;
  const bool direct_;  // the image is a 32-bit surface: no conversion
  BufferRetention retention_;
  int width_ = 0;      // the size of the image held
  int height_ = 0;
  XImage* image_ = nullptr;  // the window-sized image: shared or plain
  XShmSegmentInfo segment_ = {};
  bool shared_ = false;
  int populatedRows_ = 0;  // of the shared image, from the top: its pages are taken
  bool putInFlight_ = false;
};

}  // namespace ui::platform::x11
