// The X11 window on a real server, a private Xvfb the test starts: a sink may destroy its window
// from within a message (a pointer motion, a paint), and nothing of the window may be touched
// after that. A write to the freed window shows under AddressSanitizer (the sanitized run of
// these tests). And a wheel notch, real input through XTest, tells the form the client point
// under the pointer.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "ui/platform/x11/X11Window.h"
#include "ui/platform/x11/X11WindowSystem.h"

namespace {

// An Xvfb of its own, named in DISPLAY for the test's life; it tells its display number on a pipe
// once it accepts connections.
class PrivateXvfb {
 public:
  PrivateXvfb() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      // Ends with the test process, also when a sanitizer aborts it, and keeps off its output.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "640x480x24",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number_ += c;
    close(fds[0]);
    if (const char* previous = std::getenv("DISPLAY")) previous_ = previous;
    if (!number_.empty()) setenv("DISPLAY", Name().c_str(), 1);
  }
  ~PrivateXvfb() {
    if (previous_) {
      setenv("DISPLAY", previous_->c_str(), 1);
    } else {
      unsetenv("DISPLAY");
    }
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  PrivateXvfb(const PrivateXvfb&) = delete;
  PrivateXvfb& operator=(const PrivateXvfb&) = delete;

  bool Running() const { return !number_.empty(); }
  std::string Name() const { return ":" + number_; }

 private:
  pid_t pid_ = -1;
  std::string number_;
  std::optional<std::string> previous_;
};

// Destroys its window on the first message `closing`, inside the dispatch of that message.
struct ClosingSink final : ui::platform::MessageSink {
  explicit ClosingSink(uint32_t msg) : closing(msg) {}
  const uint32_t closing;
  std::unique_ptr<ui::platform::Window> window;
  int received = 0;
  void Dispatch(ui::TMessage& message) override {
    if (message.Msg != closing) return;
    ++received;
    window.reset();
  }
};

class X11WindowDestroyedBy : public ::testing::TestWithParam<uint32_t> {};

TEST_P(X11WindowDestroyedBy, ItsOwnMessage) {
  PrivateXvfb server;
  ASSERT_TRUE(server.Running()) << "Xvfb did not start";
  Display* driver = XOpenDisplay(server.Name().c_str());  // moves the pointer, as a user would
  ASSERT_NE(driver, nullptr);
  {
    ui::platform::x11::X11WindowSystem system;
    ClosingSink sink(GetParam());
    sink.window = system.CreateWindow(sink, 200, 150);
    const ::Window handle = static_cast<ui::platform::x11::X11Window&>(*sink.window).Handle();
    sink.window->Show(ui::platform::ShowCommand::Normal);
    for (int step = 0;; ++step) {
      ASSERT_TRUE(system.WaitAndDispatch());
      if (!sink.window) break;
      // A turn handled the window's first events, so the server has it. Once it is on the screen,
      // each turn moves the pointer to another spot on it: a motion always comes, and no turn
      // waits for ever.
      XWindowAttributes attributes;
      if (XGetWindowAttributes(driver, handle, &attributes) != 0 && attributes.map_state == IsViewable) {
        XWarpPointer(driver, None, DefaultRootWindow(driver), 0, 0, 0, 0, attributes.x + 20 + step % 2 * 30,
                     attributes.y + 20);
        XFlush(driver);
      }
    }
    EXPECT_EQ(sink.received, 1);
  }
  XCloseDisplay(driver);
}

INSTANTIATE_TEST_SUITE_P(Messages, X11WindowDestroyedBy, ::testing::Values(ui::WM_MOUSEMOVE, ui::WM_PAINT),
                         [](const ::testing::TestParamInfo<uint32_t>& param) {
                           return param.param == ui::WM_PAINT ? std::string("Paint") : std::string("PointerMotion");
                         });

// Keeps the client point that the form takes from each wheel message.
struct WheelSink final : ui::platform::MessageSink {
  ui::platform::Window* window = nullptr;
  std::optional<ui::TPoint> clientPoint;
  void Dispatch(ui::TMessage& message) override {
    if (ui::IsWheelMessage(message.Msg)) clientPoint = ui::WheelMessageClientPoint(message, window->ClientOrigin());
  }
};

TEST(X11Window, AWheelNotchTellsTheClientPointUnderThePointer) {
  PrivateXvfb server;
  ASSERT_TRUE(server.Running()) << "Xvfb did not start";
  Display* driver = XOpenDisplay(server.Name().c_str());
  ASSERT_NE(driver, nullptr);
  {
    ui::platform::x11::X11WindowSystem system;
    WheelSink sink;
    const auto window = system.CreateWindow(sink, 200, 150);
    sink.window = window.get();
    const ::Window handle = static_cast<ui::platform::x11::X11Window&>(*window).Handle();
    window->MoveFrameTo(130, 70);  // no window manager: the client is the frame
    window->Show(ui::platform::ShowCommand::Normal);
    bool turned = false;
    while (!sink.clientPoint) {
      ASSERT_TRUE(system.WaitAndDispatch());
      XWindowAttributes attributes;
      if (turned || XGetWindowAttributes(driver, handle, &attributes) == 0 || attributes.map_state != IsViewable) continue;
      XWarpPointer(driver, None, DefaultRootWindow(driver), 0, 0, 0, 0, attributes.x + 7, attributes.y + 9);
      XTestFakeButtonEvent(driver, 4, True, CurrentTime);
      XTestFakeButtonEvent(driver, 4, False, CurrentTime);
      XFlush(driver);
      turned = true;
    }
    EXPECT_EQ(*sink.clientPoint, (ui::TPoint{7, 9}));
  }
  XCloseDisplay(driver);
}

}  // namespace
