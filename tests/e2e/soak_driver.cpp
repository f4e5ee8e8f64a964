// Drives the running program through real X input for the soak and the fault tests.
//
//   soak_driver soak <window> <pid> <server-pid> <wheel-steps> <resizes> <dpi-changes> <iconify-cycles>
//     Wheel steps alternating up and down (XTest buttons 4 and 5 over the window), resizes between
//     1 x 1 and 3840 x 2400, live DPI changes (the root's RESOURCE_MANAGER, as xrdb -merge writes
//     it) and iconify / restore cycles (under a window manager), all interleaved. After every
//     step the title must be the last direction; the window manager must list one window (no
//     error box). It starts with a visit to a window larger than the soak's largest, as a user
//     maximised on a large monitor would, and back: it waits (up to 15 s each) until the large
//     image is all painted, and for the memory the visit took to come back without another
//     paint. It prints the program's memory along the way and the wheel-to-title latency:
//       visit <VmRSS kB> x3          at the start (the opening size), during the visit to
//                                    4800 x 3000 and after it (the opening size again, once
//                                    back within 2 MiB of the start, or at the wait's end)
//       warm-up <VmHWM kB>          after the warm-up (the largest window, both DPIs, a cycle)
//       rss <wheel steps done> <VmRSS kB> <VmHWM kB>   at the start, after the warm-up, every
//                                                      tenth of the steps and at the end
//       latency-us <p50> <p99> <max>   from sending the button to the title's PropertyNotify
//       slowest <us> <step> <clock> <queued us: program> <server> <driver> <what came before>
//                                    the slowest steps, slowest first: the wall-clock time of the
//                                    click (as strace -tt prints it), how long the program, the X
//                                    server and the driver each waited for a processor meanwhile
//                                    (ready to run, as /proc/PID/schedstat counts it: contention,
//                                    not work) and the operations since the step before (or "wheel")
//       done <wheel steps> <resizes> <dpi changes> <iconify cycles>
//     and "FAIL <why>" with exit code 1 at the first fault.
//   soak_driver resize-storm <window>
//     Resizes the window as fast as the server takes it until the window or the server is gone.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kMaxWidth = 3840;
constexpr int kMaxHeight = 2400;
constexpr int kVisitWidth = 4800;
constexpr int kVisitHeight = 3000;
// The memory the visit took must come back, with no paint after the restore's, to within this of
// what the window held before it (test_soak's bound); how long the driver waits for that: the
// program keeps a large buffer for 5 s after the last paint that needed it.
constexpr long kVisitKeptKib = 2048;
constexpr std::chrono::seconds kVisitReturnWait{15};
// The large window's image (4800 x 3000 x 4 bytes) is written band by band after the resize, and
// nothing announces the last band: the driver waits, as long at the most, until the program maps a
// shared segment that large with every page of it resident, so that its peak memory is reached
// before the warm-up ends.
constexpr long kVisitImageKib = long{kVisitWidth} * kVisitHeight * 4 / 1024;
// How many of the slowest wheel steps the summary shows, with what came before each.
constexpr std::size_t kSlowestShown = 8;
const std::string kUp = "上滚轮";
const std::string kDown = "下滚轮";

[[noreturn]] void Fail(const std::string& why) {
  std::printf("FAIL %s\n", why.c_str());
  std::fflush(stdout);
  std::exit(1);
}

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }
int EndQuietly(Display*) { std::exit(0); }

// Whether a window side of this many pixels changes when the DPI goes between 96 and 120, worked
// out by hand: 1 stays 1 either way (1.25 and 0.8 round to 1), 2 grows to 3 (2.5) but stays 2
// going down (1.6), and 3 or more changes either way (by 0.6 of a pixel at least).
bool SideRescales(int side, int fromDpi, int toDpi) {
  if (fromDpi == toDpi || side <= 1) return false;
  return side >= 3 || toDpi > fromDpi;
}

// A fixed generator, so that every run walks the same sizes in the same order.
struct Random {
  uint64_t state = 0x9E3779B97F4A7C15u;
  uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<uint32_t>(state >> 16);
  }
  int Between(int low, int high) { return low + static_cast<int>(Next() % static_cast<uint32_t>(high - low + 1)); }
};

long StatusKb(int pid, const char* field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
  Fail(std::string("the program has no ") + field + " (gone?)");
}

// How long a process has waited, ready to run, for a processor so far: the second figure of
// /proc/PID/schedstat, in nanoseconds.
long long QueuedNs(int pid) {
  std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
  long long running = 0, waiting = 0;
  schedstat >> running >> waiting;
  return waiting;
}

// Whether the program maps a shared-memory segment of at least `kib` KiB with every page of it
// resident: a window's image that a paint has written all of.
bool SharedImageWritten(int pid, long kib) {
  std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
  bool segment = false;
  long size = 0;
  for (std::string line; std::getline(smaps, line);) {
    const std::string first = line.substr(0, line.find(' '));
    if (first.find('-') != std::string::npos && first.find(':') == std::string::npos) {  // a mapping begins
      segment = line.find("/SYSV") != std::string::npos;
      size = 0;
    } else if (segment && first == "Size:") {
      size = std::stol(line.substr(first.size()));
    } else if (segment && first == "Rss:" && size >= kib && std::stol(line.substr(first.size())) >= size) {
      return true;
    }
  }
  return false;
}

class Driver {
 public:
  Driver(Display* display, Window window, int pid, int serverPid)
      : display_(display), window_(window), pid_(pid), serverPid_(serverPid) {
    root_ = DefaultRootWindow(display_);
    netWmName_ = XInternAtom(display_, "_NET_WM_NAME", False);
    utf8_ = XInternAtom(display_, "UTF8_STRING", False);
    clientList_ = XInternAtom(display_, "_NET_CLIENT_LIST", False);
    activeWindow_ = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
    XSelectInput(display_, window_, PropertyChangeMask | StructureNotifyMask);
    XSync(display_, False);
    title_ = Title();
  }

  void Wheel() {
    const bool up = wheelSteps_ % 2 == 0;
    const Queued queued = QueuedNow();
    const auto sent = ClickOverWindow(up ? 4 : 5);
    if (!WaitFor(PropertyNotify, [this](const XEvent& e) { return e.xproperty.atom == netWmName_; }))
      Fail("no title change after wheel step " + std::to_string(wheelSteps_ + 1) + " (after " + lastOperation_ +
           "): " + Where());
    steps_.push_back({std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - sent).count(),
                      wheelSteps_ + 1, clickClock_, QueuedNow() - queued, since_.empty() ? "wheel" : since_});
    since_.clear();
    title_ = up ? kUp : kDown;
    ++wheelSteps_;
    CheckTitle("wheel step " + std::to_string(wheelSteps_));
  }

  void Resize(int width, int height) {
    const XWindowAttributes before = Attributes();
    const bool changes = before.width != width || before.height != height;
    XResizeWindow(display_, window_, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XFlush(display_);
    // The window manager may adjust the size; any new configuration will do.
    if (changes && !WaitFor(ConfigureNotify, [](const XEvent&) { return true; }))
      Fail("no new size after asking for " + std::to_string(width) + "x" + std::to_string(height));
    ++resizes_;
    Note("resize " + Size(before) + "->" + Size(Attributes()));
    CheckTitle("resize to " + std::to_string(width) + "x" + std::to_string(height));
  }

  void ChangeDpi(int dpi) {
    const XWindowAttributes before = Attributes();
    const bool rescales = SideRescales(before.width, dpi_, dpi) || SideRescales(before.height, dpi_, dpi);
    dpi_ = dpi;
    const std::string resources = "Xft.dpi:\t" + std::to_string(dpi) + "\n";
    XChangeProperty(display_, root_, XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(resources.data()), static_cast<int>(resources.size()));
    XFlush(display_);
    // The program rescales its window: a new size follows.
    if (rescales && !WaitFor(ConfigureNotify, [](const XEvent&) { return true; }))
      Fail("no rescale after the DPI became " + std::to_string(dpi));
    ++dpiChanges_;
    Note("DPI " + std::to_string(dpi) + (rescales ? " " + Size(before) + "->" + Size(Attributes()) : ""));
    CheckTitle("DPI " + std::to_string(dpi));
  }

  // Iconified by the ICCCM request, restored as a pager or taskbar does (_NET_ACTIVE_WINDOW).
  void IconifyAndRestore() {
    XIconifyWindow(display_, window_, DefaultScreen(display_));
    XFlush(display_);
    if (!WaitForMapState(IsUnmapped)) Fail("the window was not iconified");
    XEvent activate{};
    activate.xclient.type = ClientMessage;
    activate.xclient.window = window_;
    activate.xclient.message_type = activeWindow_;
    activate.xclient.format = 32;
    activate.xclient.data.l[0] = 2;  // from a pager
    activate.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &activate);
    XFlush(display_);
    if (!WaitForMapState(IsViewable)) Fail("the window was not restored");
    ++iconifyCycles_;
    Note("iconify/restore");
    CheckTitle("iconify / restore " + std::to_string(iconifyCycles_));
  }

  void CheckNoBox() {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, root_, clientList_, 0, 64, False, XA_WINDOW, &type, &format, &count, &after,
                           &data) != Success)
      Fail("cannot read _NET_CLIENT_LIST");
    XFree(data);
    if (count != 1) Fail("the window manager lists " + std::to_string(count) + " windows: an error box opened?");
  }

  void PrintRss() { std::printf("rss %d %ld %ld\n", wheelSteps_, StatusKb(pid_, "VmRSS:"), StatusKb(pid_, "VmHWM:")); }

  // Asks `reached` again until it holds or kVisitReturnWait has passed.
  template <typename Reached>
  void Until(Reached reached) {
    const auto deadline = std::chrono::steady_clock::now() + kVisitReturnWait;
    while (!reached() && std::chrono::steady_clock::now() < deadline) {
      const timespec pause{0, 50'000'000};
      nanosleep(&pause, nullptr);
    }
  }

  // VmRSS once `reached` holds for it, or the last reading at the wait's end, for the test to judge.
  template <typename Reached>
  long RssWhen(Reached reached) {
    long rss = 0;
    Until([&] { return reached(rss = StatusKb(pid_, "VmRSS:")); });
    return rss;
  }

  // The window at its opening size, at 4800 x 3000 for a moment, and back; then the memory of
  // the large window given back, as the program's VmRSS shows it.
  void Visit() {
    const XWindowAttributes opening = Attributes();
    // After a wheel step the program has handled every event before it (its paint may go on).
    Wheel();
    const long before = StatusKb(pid_, "VmRSS:");
    Resize(kVisitWidth, kVisitHeight);
    Wheel();
    Until([this] { return SharedImageWritten(pid_, kVisitImageKib); });
    const long during = StatusKb(pid_, "VmRSS:");
    Resize(opening.width, opening.height);
    Wheel();
    // Nothing paints the restored window again: the memory comes back on the program's own.
    const long after = RssWhen([before](long rss) { return rss - before <= kVisitKeptKib; });
    std::printf("visit %ld %ld %ld\n", before, during, after);
  }

  void PrintSummary() {
    std::vector<Step> sorted = steps_;
    std::sort(sorted.begin(), sorted.end(), [](const Step& a, const Step& b) { return a.us < b.us; });
    const auto at = [&](double q) {
      return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(q * static_cast<double>(sorted.size())))].us;
    };
    if (!sorted.empty()) std::printf("latency-us %.0f %.0f %.0f\n", at(0.5), at(0.99), sorted.back().us);
    for (std::size_t i = 0; i < std::min<std::size_t>(kSlowestShown, sorted.size()); ++i) {
      const Step& step = sorted[sorted.size() - 1 - i];
      std::printf("slowest %.0f %d %s %lld %lld %lld %s\n", step.us, step.number, step.clock.c_str(),
                  step.queued.program / 1000, step.queued.server / 1000, step.queued.driver / 1000, step.after.c_str());
    }
    std::printf("done %d %d %d %d\n", wheelSteps_, resizes_, dpiChanges_, iconifyCycles_);
  }

  int WheelSteps() const { return wheelSteps_; }

 private:
  // Puts the pointer over the middle of the part of the client area that is on the screen and
  // clicks the button there, with the server grabbed from the look at the window to the click: a
  // window manager still moving the window (after a resize, or drawing it back after a restore)
  // cannot move it in between, so the step lands on the window. Returns when the click was sent.
  std::chrono::steady_clock::time_point ClickOverWindow(unsigned button) {
    const Window topLevel = TopLevelOf(window_);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
      XGrabServer(display_);
      if (std::optional<std::pair<int, int>> at = VisibleMiddle()) {
        XTestFakeMotionEvent(display_, DefaultScreen(display_), at->first, at->second, CurrentTime);
        if (PointerTopLevel() == topLevel) {
          const auto sent = std::chrono::steady_clock::now();
          clickClock_ = ClockNow();
          XTestFakeButtonEvent(display_, button, True, CurrentTime);
          XTestFakeButtonEvent(display_, button, False, CurrentTime);
          XUngrabServer(display_);
          XFlush(display_);
          return sent;
        }
      }
      XUngrabServer(display_);
      XFlush(display_);
      if (std::chrono::steady_clock::now() > deadline)
        Fail("the window is not under the pointer after " + lastOperation_ + ": " + Where());
      const timespec pause{0, 1'000'000};
      nanosleep(&pause, nullptr);
    }
  }

  std::optional<std::pair<int, int>> VisibleMiddle() {
    const XWindowAttributes attributes = Attributes();
    int left = 0, top = 0;
    Window child;
    XTranslateCoordinates(display_, window_, root_, 0, 0, &left, &top, &child);
    const Screen* screen = DefaultScreenOfDisplay(display_);
    const int x0 = std::max(left, 0), x1 = std::min(left + attributes.width, screen->width);
    const int y0 = std::max(top, 0), y1 = std::min(top + attributes.height, screen->height);
    if (x0 >= x1 || y0 >= y1) return std::nullopt;
    return std::pair{(x0 + x1 - 1) / 2, (y0 + y1 - 1) / 2};
  }

  // The root's child that holds the window: its frame under a reparenting window manager.
  Window TopLevelOf(Window window) {
    for (;;) {
      Window rootReturn, parent, *children = nullptr;
      unsigned count = 0;
      if (!XQueryTree(display_, window, &rootReturn, &parent, &children, &count)) Fail("the window is gone");
      if (children != nullptr) XFree(children);
      if (parent == root_) return window;
      window = parent;
    }
  }

  Window PointerTopLevel() {
    Window rootReturn, child = None;
    int rootX, rootY, x, y;
    unsigned mask;
    XQueryPointer(display_, root_, &rootReturn, &child, &rootX, &rootY, &x, &y, &mask);
    return child;
  }

  // The time waited for a processor so far by the program, the server and the driver, in ns.
  struct Queued {
    long long program, server, driver;
    Queued operator-(const Queued& o) const { return {program - o.program, server - o.server, driver - o.driver}; }
  };
  Queued QueuedNow() const { return {QueuedNs(pid_), QueuedNs(serverPid_), QueuedNs(getpid())}; }

  void Note(const std::string& operation) { since_ += (since_.empty() ? "" : ", ") + operation; }

  static std::string Size(const XWindowAttributes& attributes) {
    return std::to_string(attributes.width) + "x" + std::to_string(attributes.height);
  }

  // The time of day to the microsecond, as strace -tt prints it, to find a step in its trace.
  static std::string ClockNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%06ld", local.tm_hour, local.tm_min, local.tm_sec,
                  now.tv_nsec / 1000);
    return text;
  }

  XWindowAttributes Attributes() {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_, window_, &attributes)) Fail("the window is gone");
    return attributes;
  }

  // The window and the pointer, for a failure's message.
  std::string Where() {
    const XWindowAttributes attributes = Attributes();
    int left = 0, top = 0;
    Window child;
    XTranslateCoordinates(display_, window_, root_, 0, 0, &left, &top, &child);
    Window rootReturn, pointerChild;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned mask;
    XQueryPointer(display_, root_, &rootReturn, &pointerChild, &rootX, &rootY, &x, &y, &mask);
    return "window " + std::to_string(attributes.width) + "x" + std::to_string(attributes.height) + " at " +
           std::to_string(left) + "," + std::to_string(top) + ", map state " + std::to_string(attributes.map_state) +
           ", pointer at " + std::to_string(rootX) + "," + std::to_string(rootY) + " over " +
           (pointerChild == TopLevelOf(window_) ? "the window" : "something else");
  }

  bool WaitForMapState(int state) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      if (Attributes().map_state == state) return true;
      const timespec pause{0, 200'000};
      nanosleep(&pause, nullptr);
    }
    return false;
  }

  template <typename Match>
  bool WaitFor(int type, Match match, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
      while (XPending(display_)) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == type && event.xany.window == window_ && match(event)) return true;
      }
      const timespec pause{0, 100'000};
      nanosleep(&pause, nullptr);
    }
    return false;
  }

  std::string Title() {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, window_, netWmName_, 0, 64, False, utf8_, &type, &format, &count, &after, &data) !=
            Success ||
        data == nullptr)
      Fail("cannot read the title");
    std::string title(reinterpret_cast<char*>(data), count);
    XFree(data);
    return title;
  }

  void CheckTitle(const std::string& after) {
    lastOperation_ = after;
    const std::string title = Title();
    if (title != title_) Fail("the title is '" + title + "' after " + after + ", not '" + title_ + "'");
  }

  Display* display_;
  Window window_;
  Window root_;
  int pid_;
  int serverPid_;
  Atom netWmName_, utf8_, clientList_, activeWindow_;
  std::string title_;
  std::string lastOperation_ = "the start";
  // A wheel step: its latency, its number, when it was clicked, what each process waited for a
  // processor meanwhile and what came between it and the step before.
  struct Step {
    double us;
    int number;
    std::string clock;
    Queued queued;
    std::string after;
  };
  std::vector<Step> steps_;
  std::string clickClock_;
  std::string since_;  // the operations since the last wheel step
  int dpi_ = 96;
  int wheelSteps_ = 0, resizes_ = 0, dpiChanges_ = 0, iconifyCycles_ = 0;
};

int Soak(Display* display, Window window, int pid, int serverPid, int wheelSteps, int resizes, int dpiChanges,
         int cycles) {
  Driver driver(display, window, pid, serverPid);
  Random random;
  driver.PrintRss();
  driver.Visit();
  // Warm-up: the largest window of the resizes to come at both DPIs, the
  // smallest, one cycle and a few steps. Memory after this is the baseline.
  driver.Resize(kMaxWidth, kMaxHeight);
  driver.ChangeDpi(120);
  driver.ChangeDpi(96);
  driver.Resize(1, 1);
  driver.IconifyAndRestore();
  for (int i = 0; i < 20; ++i) driver.Wheel();
  int resizesLeft = resizes - 4, dpiLeft = dpiChanges - 2, cyclesLeft = cycles - 1;
  std::printf("warm-up %ld\n", StatusKb(pid, "VmHWM:"));
  driver.PrintRss();

  // The other operations spread evenly among the wheel steps, in a fixed shuffled order.
  std::vector<char> others;
  others.insert(others.end(), std::max(resizesLeft, 0), 'r');
  others.insert(others.end(), std::max(dpiLeft, 0), 'd');
  others.insert(others.end(), std::max(cyclesLeft, 0), 'i');
  for (std::size_t i = others.size(); i > 1; --i) std::swap(others[i - 1], others[random.Next() % i]);
  const int stepsLeft = wheelSteps - driver.WheelSteps();
  const int checkpoint = std::max(1, wheelSteps / 10);
  std::size_t next = 0;
  int dpi = 96;
  for (int i = 0; i < stepsLeft; ++i) {
    driver.Wheel();
    while (next < others.size() && static_cast<long>(next) * stepsLeft < static_cast<long>(i + 1) * static_cast<long>(others.size())) {
      switch (others[next++]) {
        case 'r': {
          // Now and then an extreme: a single pixel, a single row or column, the largest.
          const int pick = random.Between(0, 9);
          if (pick == 0) driver.Resize(1, 1);
          else if (pick == 1) driver.Resize(kMaxWidth, 1);
          else if (pick == 2) driver.Resize(1, kMaxHeight);
          else if (pick == 3) driver.Resize(kMaxWidth, kMaxHeight);
          else driver.Resize(random.Between(1, kMaxWidth), random.Between(1, kMaxHeight));
          break;
        }
        case 'd':
          dpi = dpi == 96 ? 120 : 96;
          driver.ChangeDpi(dpi);
          break;
        default:
          driver.IconifyAndRestore();
          break;
      }
    }
    if (driver.WheelSteps() % checkpoint == 0) {
      driver.CheckNoBox();
      driver.PrintRss();
      std::fflush(stdout);
    }
  }
  if (dpi != 96) driver.ChangeDpi(96);
  driver.CheckNoBox();
  driver.PrintRss();
  driver.PrintSummary();
  return 0;
}

int ResizeStorm(Display* display, Window window) {
  XSetErrorHandler(IgnoreErrors);
  XSetIOErrorHandler(EndQuietly);
  Random random;
  for (;;) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) {  // the window is gone
      XCloseDisplay(display);
      return 0;
    }
    for (int i = 0; i < 10; ++i)
      XResizeWindow(display, window, static_cast<unsigned>(random.Between(1, 1600)),
                    static_cast<unsigned>(random.Between(1, 1000)));
    XFlush(display);
    const timespec pause{0, 1'000'000};
    nanosleep(&pause, nullptr);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  const bool soak = mode == "soak" && argc == 9;
  const bool storm = mode == "resize-storm" && argc == 3;
  if (!soak && !storm) {
    std::fprintf(stderr,
                 "usage: soak_driver soak <window> <pid> <server-pid> <wheel-steps> <resizes> <dpi-changes> "
                 "<iconify-cycles>\n"
                 "       soak_driver resize-storm <window>\n");
    return 2;
  }
  signal(SIGPIPE, SIG_IGN);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) Fail("cannot open the display");
  const Window window = std::strtoul(argv[2], nullptr, 0);
  if (storm) return ResizeStorm(display, window);
  return Soak(display, window, std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]),
              std::atoi(argv[7]), std::atoi(argv[8]));
}
