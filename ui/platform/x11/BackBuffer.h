#pragma once
// The client area's pixels on our side: an XImage in a MIT-SHM segment that the server reads
// directly, or, where shared memory cannot be had (a remote display, no extension, attaching
// refused), an ordinary XImage sent over the connection.
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include "ui/classes/Types.h"
#include "ui/platform/surface/Surface.h"
#include "ui/platform/x11/Connection.h"

namespace ui::platform::x11 {

class BackBuffer {
 public:
  BackBuffer(Connection& connection, ::Window window);
  ~BackBuffer();
  BackBuffer(const BackBuffer&) = delete;
  BackBuffer& operator=(const BackBuffer&) = delete;

  // A surface of width x height pixels. The image only grows; before it is written again, the
  // server must have finished reading the previous put.
  Surface Lock(int width, int height);
  // Puts a rectangle of the image on the window, at the same place.
  void Put(const TRect& rect);
  // The server has read the image of the last shared put.
  void OnPutCompleted() { putInFlight_ = false; }

 private:
  bool CreateShared(int width, int height);
  void CreatePlain(int width, int height);
  void Release();
  void WaitForPut();

  Connection& connection_;
  ::Window window_;
  GC gc_;
  XImage* image_ = nullptr;
  XShmSegmentInfo segment_ = {};
  bool shared_ = false;
  bool putInFlight_ = false;
};

}  // namespace ui::platform::x11
