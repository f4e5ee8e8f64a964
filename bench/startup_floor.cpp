// The floor for the start-up figures: the least a program can do to put a JPEG on a new X window.
// It opens a window of the main window's size, decodes the file in-process while the server maps
// the window (the same decoder settings as the program: float IDCT, fancy upsampling) and puts
// the picture, one source pixel per window pixel, with one XPutImage. Then it waits until it is
// ended. No toolkit, no shared memory, nothing else.
//   startup_floor FILE.jpg
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <jpeglib.h>

namespace {

constexpr int kWidth = 948, kHeight = 587;

std::vector<unsigned char> ReadFile(const char* path) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) {
    std::fprintf(stderr, "startup_floor: cannot open %s\n", path);
    std::exit(2);
  }
  std::vector<unsigned char> bytes;
  unsigned char chunk[65536];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.insert(bytes.end(), chunk, chunk + n);
  std::fclose(file);
  return bytes;
}

// Decodes row by row into one row of 32-bit pixels and keeps only what the window shows, picking
// one source pixel per window pixel: no whole decoded picture, so no pages touched beyond the
// window's. libjpeg's own error handler prints the message and exits, all a floor needs.
std::vector<uint32_t> DecodeIntoWindow(const std::vector<unsigned char>& jpeg) {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&info, TRUE);
  info.dct_method = JDCT_FLOAT;
  info.do_fancy_upsampling = TRUE;
  info.out_color_space = JCS_EXT_BGRX;  // 0x00RRGGBB words, as a 24-bit TrueColor visual takes them
  jpeg_start_decompress(&info);
  const int width = static_cast<int>(info.output_width), height = static_cast<int>(info.output_height);
  std::vector<int> columns(kWidth);
  for (int x = 0; x < kWidth; ++x) columns[x] = x * width / kWidth;
  std::vector<uint32_t> row(static_cast<std::size_t>(width)), out(std::size_t{kWidth} * kHeight);
  int y = 0;  // the next window row
  while (info.output_scanline < info.output_height) {
    const int sourceY = static_cast<int>(info.output_scanline);
    JSAMPROW samples = reinterpret_cast<JSAMPROW>(row.data());
    jpeg_read_scanlines(&info, &samples, 1);
    for (; y < kHeight && y * height / kHeight == sourceY; ++y) {
      for (int x = 0; x < kWidth; ++x) out[std::size_t(y) * kWidth + x] = row[columns[x]];
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: startup_floor FILE.jpg\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "startup_floor: cannot open the display\n");
    return 2;
  }
  const int screen = DefaultScreen(display);
  const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, kWidth, kHeight, 0, 0, 0);
  XSelectInput(display, window, ExposureMask);
  XMapWindow(display, window);
  XFlush(display);

  std::vector<uint32_t> frame = DecodeIntoWindow(ReadFile(argv[1]));
  XImage* image = XCreateImage(display, DefaultVisual(display, screen), 24, ZPixmap, 0,
                               reinterpret_cast<char*>(frame.data()), kWidth, kHeight, 32, kWidth * 4);
  for (XEvent event;;) {
    XNextEvent(display, &event);
    if (event.type == Expose && event.xexpose.count == 0) {
      XPutImage(display, window, DefaultGC(display, screen), image, 0, 0, 0, 0, kWidth, kHeight);
      XFlush(display);
    }
  }
}
