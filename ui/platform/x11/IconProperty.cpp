// Xlib's request interface, as its own requests use it: XChangeProperty takes the values whole,
// as an array of longs, where this request takes them from the images a block at a time.
#include <array>
#include <cstddef>
#include <vector>

// Xlibint.h before any other X header: it defines the display structure that Xlib.h otherwise
// keeps opaque. It also defines min and max as macros, which the standard headers above precede.
#include <X11/Xlibint.h>
#undef min
#undef max

#include <X11/Xatom.h>

#include "ui/platform/x11/IconProperty.h"

namespace ui::platform::x11 {

namespace {

// The values go to Xlib's output buffer through a small block: Xlib writes a format-32 value
// from a long, whatever the byte order of the two ends.
class ValueStream {
 public:
  explicit ValueStream(Display* display) : display_(display) {}
  void Add(long value) {
    block_[count_++] = value;
    if (count_ == block_.size()) Flush();
  }
  void Flush() {
    if (count_ == 0) return;
    Data32(display_, block_.data(), static_cast<unsigned>(count_ * 4));
    count_ = 0;
  }

 private:
  Display* display_;
  std::array<long, 1024> block_;
  std::size_t count_ = 0;
};

// ChangeProperty's fixed part, and the length word that a big request adds.
constexpr unsigned long kRequestHeader = sz_xChangePropertyReq / 4 + 1;

// The property's length in 32-bit values: for each image its width, height and pixels.
unsigned long IconPropertyLength(const std::vector<IconImage>& images) {
  unsigned long length = 0;
  for (const IconImage& image : images)
    length += 2 + static_cast<unsigned long>(image.Width) * static_cast<unsigned long>(image.Height);
  return length;
}

}  // namespace

bool WriteIconProperty(Display* display, ::Window window, Atom property, const std::vector<IconImage>& images) {
  const unsigned long length = IconPropertyLength(images);
  // In 4-byte units; 0 for the extended size where the server has no big requests.
  const long extended = XExtendedMaxRequestSize(display);
  const auto largest = static_cast<unsigned long>(extended != 0 ? extended : XMaxRequestSize(display));
  if (length + kRequestHeader > largest) return false;

  Display* dpy = display;  // the name Xlib's request macros use
  LockDisplay(dpy);
  xChangePropertyReq* request = nullptr;
  GetReq(ChangeProperty, request);
  if (request == nullptr) {
    UnlockDisplay(dpy);
    return false;
  }
  request->window = static_cast<CARD32>(window);
  request->property = static_cast<CARD32>(property);
  request->type = XA_CARDINAL;
  request->mode = PropModeReplace;
  request->format = 32;
  request->nUnits = static_cast<CARD32>(length);
  long words = static_cast<long>(length);
  SetReqLen(request, words, words);

  ValueStream values(display);
  for (const IconImage& image : images) {
    values.Add(image.Width);
    values.Add(image.Height);
    const std::size_t count = static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height);
    for (std::size_t i = 0; i < count; ++i) values.Add(static_cast<long>(image.Pixel(i)));
  }
  values.Flush();
  UnlockDisplay(dpy);
  SyncHandle();
  return true;
}

}  // namespace ui::platform::x11
