#include "ui/platform/x11/MessageBox.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "ui/platform/x11/Monitors.h"
#include "ui/platform/x11/Properties.h"
#include "ui/platform/x11/X11Window.h"
#include "ui/platform/x11/XftLibrary.h"

namespace ui::platform::x11 {

namespace {

// Colours of a Windows 10 message box: a white text panel over a grey strip with the button.
constexpr uint32_t kPanelColor = 0xFFFFFF;
constexpr uint32_t kFaceColor = 0xF0F0F0;
constexpr uint32_t kTextColor = 0x000000;
constexpr uint32_t kButtonColor = 0xE1E1E1;
constexpr uint32_t kPressedColor = 0xCCE4F7;
constexpr uint32_t kDefaultButtonBorder = 0x0078D7;

constexpr long kEventMask =
    ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask | StructureNotifyMask | PropertyChangeMask;

bool IsPointerOrKeyEvent(int type) {
  return type == ButtonPress || type == ButtonRelease || type == MotionNotify || type == KeyPress ||
         type == KeyRelease;
}

class MessageBoxWindow {
 public:
  MessageBoxWindow(Connection& connection, const XftLibrary& xft, const std::string& title, const std::string& text);
  ~MessageBoxWindow();
  MessageBoxWindow(const MessageBoxWindow&) = delete;
  MessageBoxWindow& operator=(const MessageBoxWindow&) = delete;

  void Run(posix::EndRequestSignals& signals);

 private:
  int Scale(int pixels) const { return static_cast<int>(std::lround(pixels * dpi_ / 96.0)); }
  int TextWidth(const std::string& utf8) const;
  void WrapText(const std::string& text, int maxWidth);
  void Layout();
  ::Window Owner() const;
  void Create(const std::string& title);
  XftColor* Color(uint32_t rgb);
  void Fill(const TRect& rect, uint32_t rgb);
  void DrawText(const std::string& utf8, int x, int top, uint32_t rgb);
  void Draw();
  void HandleEvent(const XEvent& event);
  bool IsInButton(int x, int y) const { return button_.Contains({x, y}); }
  static Bool ForBox(Display*, XEvent* event, XPointer self);

  Connection& connection_;
  const XftLibrary& xft_;
  Display* display_;
  int dpi_;
  XftFont* font_ = nullptr;
  XftDraw* draw_ = nullptr;
  std::vector<std::pair<uint32_t, XftColor>> colors_;
  std::vector<std::string> lines_;
  int width_ = 0;
  int height_ = 0;
  int panelHeight_ = 0;
  int padding_ = 0;
  TRect button_;
  ::Window window_ = None;
  bool windowManager_ = false;
  bool pressed_ = false;
  bool done_ = false;
};

MessageBoxWindow::MessageBoxWindow(Connection& connection, const XftLibrary& xft, const std::string& title,
                                   const std::string& text)
    : connection_(connection), xft_(xft), display_(connection.display), dpi_(ReadDpi(connection)) {
  // Nine points, the size of the Windows message box font.
  const std::string pattern = "sans-serif:pixelsize=" + std::to_string(std::lround(9 * dpi_ / 72.0));
  font_ = xft_.FontOpenName(display_, connection_.screen, pattern.c_str());
  windowManager_ = WindowManagerRunning(connection_);
  WrapText(text, Scale(480));
  Layout();
  Create(title);
}

MessageBoxWindow::~MessageBoxWindow() {
  if (connection_.Lost()) return;  // nothing more may be sent; the process is ending anyway
  if (draw_ != nullptr) xft_.DrawDestroy(draw_);
  for (auto& [rgb, color] : colors_) xft_.ColorFree(display_, connection_.visual, connection_.colormap, &color);
  if (font_ != nullptr) xft_.FontClose(display_, font_);
  XDestroyWindow(display_, window_);
  XFlush(display_);
}

int MessageBoxWindow::TextWidth(const std::string& utf8) const {
  if (font_ == nullptr || utf8.empty()) return 0;
  XGlyphInfo extents;
  xft_.TextExtentsUtf8(display_, font_, reinterpret_cast<const FcChar8*>(utf8.data()), static_cast<int>(utf8.size()),
                     &extents);
  return extents.xOff;
}

// Lines as written, each broken at spaces to fit maxWidth (a single long word stays whole).
void MessageBoxWindow::WrapText(const std::string& text, int maxWidth) {
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string paragraph = text.substr(start, end - start);
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
    start = end + 1;

    std::string line;
    std::size_t wordStart = 0;
    while (wordStart <= paragraph.size()) {
      std::size_t wordEnd = paragraph.find(' ', wordStart);
      if (wordEnd == std::string::npos) wordEnd = paragraph.size();
      const std::string word = paragraph.substr(wordStart, wordEnd - wordStart);
      wordStart = wordEnd + 1;
      const std::string candidate = line.empty() ? word : line + ' ' + word;
      if (!line.empty() && TextWidth(candidate) > maxWidth) {
        lines_.push_back(line);
        line = word;
      } else {
        line = candidate;
      }
    }
    lines_.push_back(line);
  }
}

void MessageBoxWindow::Layout() {
  padding_ = Scale(16);
  const int lineHeight = font_ != nullptr ? font_->ascent + font_->descent : Scale(15);
  int textWidth = 0;
  for (const std::string& line : lines_) textWidth = std::max(textWidth, TextWidth(line));
  const int buttonWidth = Scale(88);
  const int buttonHeight = Scale(26);
  const int stripPadding = Scale(11);
  width_ = std::max({textWidth + 2 * padding_, buttonWidth + 2 * padding_, Scale(240)});
  panelHeight_ = static_cast<int>(lines_.size()) * lineHeight + 2 * padding_;
  height_ = panelHeight_ + buttonHeight + 2 * stripPadding;
  button_ = Bounds(width_ - padding_ - buttonWidth, panelHeight_ + stripPadding, buttonWidth, buttonHeight);
}

// The window the box belongs to: our first shown window, if any.
::Window MessageBoxWindow::Owner() const {
  for (::Window id : connection_.WindowIds()) {
    if (X11Window* window = connection_.Find(id); window != nullptr && window->IsShown()) return id;
  }
  return None;
}

void MessageBoxWindow::Create(const std::string& title) {
  XSetWindowAttributes attributes = {};
  // The face colour as the visual spells it (on a 16-bit or 8-bit screen it is not 0xRRGGBB).
  if (const XftColor* face = Color(kFaceColor)) attributes.background_pixel = face->pixel;
  attributes.border_pixel = 0;
  attributes.colormap = connection_.colormap;
  attributes.event_mask = kEventMask;
  window_ = XCreateWindow(display_, connection_.root, 0, 0, static_cast<unsigned>(width_),
                          static_cast<unsigned>(height_), 0, connection_.depth, InputOutput, connection_.visual,
                          CWBackPixel | CWBorderPixel | CWColormap | CWEventMask, &attributes);

  const Atoms& atoms = connection_.atoms;
  const ::Window owner = Owner();
  WriteStandardProperties(connection_, window_, atoms.NET_WM_WINDOW_TYPE_DIALOG);
  WriteTitle(connection_, window_, title);
  if (owner != None) XSetTransientForHint(display_, window_, owner);
  WriteAtoms(display_, window_, atoms.NET_WM_STATE, {atoms.NET_WM_STATE_MODAL});
  XWMHints hints = {};
  hints.flags = InputHint | StateHint;
  hints.input = True;
  hints.initial_state = NormalState;
  XSetWMHints(display_, window_, &hints);

  // The frame, centred on the work area of the owner's monitor (or the primary one).
  const FrameExtents frame = windowManager_ ? RequestFrameExtents(connection_, window_).value_or(FrameExtents{})
                                            : FrameExtents{};
  const int frameWidth = frame.Left + width_ + frame.Right;
  const int frameHeight = frame.Top + height_ + frame.Bottom;
  const TRect near = owner != None ? connection_.Find(owner)->FrameBounds() : PrimaryMonitor(connection_);
  const TRect workArea = WorkAreaForRect(connection_, near);
  const int left = workArea.Left + (workArea.Width() - frameWidth) / 2;
  const int top = workArea.Top + (workArea.Height() - frameHeight) / 2;

  XSizeHints size = {};
  // Fixed size; with NorthWest gravity the window manager puts the frame's corner at (left, top).
  size.flags = PMinSize | PMaxSize | USPosition | PPosition | PWinGravity;
  size.min_width = size.max_width = width_;
  size.min_height = size.max_height = height_;
  size.x = left;
  size.y = top;
  size.win_gravity = NorthWestGravity;
  XSetWMNormalHints(display_, window_, &size);
  XMoveWindow(display_, window_, left, top);

  draw_ = xft_.DrawCreate(display_, window_, connection_.visual, connection_.colormap);
  XMapRaised(display_, window_);
  XFlush(display_);
}

XftColor* MessageBoxWindow::Color(uint32_t rgb) {
  for (auto& [value, color] : colors_) {
    if (value == rgb) return &color;
  }
  const auto channel = [rgb](int shift) { return static_cast<unsigned short>(((rgb >> shift) & 0xFF) * 0x101); };
  XRenderColor wanted = {channel(16), channel(8), channel(0), 0xFFFF};
  XftColor color;
  if (xft_.ColorAllocValue(display_, connection_.visual, connection_.colormap, &wanted, &color) == 0) return nullptr;
  colors_.emplace_back(rgb, color);
  return &colors_.back().second;
}

void MessageBoxWindow::Fill(const TRect& rect, uint32_t rgb) {
  if (XftColor* color = Color(rgb)) {
    xft_.DrawRect(draw_, color, rect.Left, rect.Top, static_cast<unsigned>(rect.Width()),
                static_cast<unsigned>(rect.Height()));
  }
}

void MessageBoxWindow::DrawText(const std::string& utf8, int x, int top, uint32_t rgb) {
  XftColor* color = Color(rgb);
  if (font_ == nullptr || color == nullptr || utf8.empty()) return;
  xft_.DrawStringUtf8(draw_, color, font_, x, top + font_->ascent, reinterpret_cast<const FcChar8*>(utf8.data()),
                    static_cast<int>(utf8.size()));
}

void MessageBoxWindow::Draw() {
  Fill({0, 0, width_, panelHeight_}, kPanelColor);
  Fill({0, panelHeight_, width_, height_}, kFaceColor);
  const int lineHeight = font_ != nullptr ? font_->ascent + font_->descent : 0;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    DrawText(lines_[i], padding_, padding_ + static_cast<int>(i) * lineHeight, kTextColor);
  }
  // The default button: an accent border around the face.
  const int border = std::max(1, Scale(1));
  Fill(button_, kDefaultButtonBorder);
  Fill({button_.Left + border, button_.Top + border, button_.Right - border, button_.Bottom - border},
       pressed_ ? kPressedColor : kButtonColor);
  const std::string label = "OK";
  const int labelTop = button_.Top + (button_.Height() - lineHeight) / 2;
  DrawText(label, button_.Left + (button_.Width() - TextWidth(label)) / 2, labelTop, kTextColor);
  XFlush(display_);
}

void MessageBoxWindow::HandleEvent(const XEvent& event) {
  if (event.xany.window != window_) return;  // our other windows' pointer input: dropped
  switch (event.type) {
    case Expose:
      if (event.xexpose.count == 0) Draw();
      break;
    case MapNotify:
      // With no window manager nobody gives the box the keyboard; take it.
      if (!windowManager_) XSetInputFocus(display_, window_, RevertToPointerRoot, CurrentTime);
      break;
    case KeyPress: {
      const KeySym key = XLookupKeysym(const_cast<XKeyEvent*>(&event.xkey), 0);
      if (key == XK_Return || key == XK_KP_Enter || key == XK_Escape || key == XK_space) done_ = true;
      break;
    }
    case ButtonPress:
      if (event.xbutton.button == Button1 && IsInButton(event.xbutton.x, event.xbutton.y)) {
        pressed_ = true;
        Draw();
      }
      break;
    case ButtonRelease:
      if (event.xbutton.button == Button1 && pressed_) {
        pressed_ = false;
        if (IsInButton(event.xbutton.x, event.xbutton.y)) {
          done_ = true;
        } else {
          Draw();
        }
      }
      break;
    case ClientMessage:
      if (IsDeleteRequest(connection_, event.xclient)) done_ = true;
      break;
    default:
      break;
  }
}

Bool MessageBoxWindow::ForBox(Display*, XEvent* event, XPointer self) {
  const auto* box = reinterpret_cast<const MessageBoxWindow*>(self);
  if (event->xany.window == box->window_) return True;
  return IsPointerOrKeyEvent(event->type) && box->connection_.Find(event->xany.window) != nullptr ? True : False;
}

void MessageBoxWindow::Run(posix::EndRequestSignals& signals) {
  while (!done_ && !connection_.Lost()) {
    XEvent event;
    // As in Connection::WaitForEvent: flush, then look through the queue and the socket.
    XFlush(display_);
    if (XCheckIfEvent(display_, &event, ForBox, reinterpret_cast<XPointer>(this))) {
      HandleEvent(event);
      continue;
    }
    if (connection_.Lost() || signals.Pending()) return;  // the request stays for the main loop
    pollfd fds[2] = {{connection_.Fd(), POLLIN, 0}, {signals.Fd(), POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) continue;  // EINTR
    if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) connection_.MarkLost();
  }
}

}  // namespace

void RunMessageBox(Connection& connection, posix::EndRequestSignals& signals, const std::string& title,
                   const std::string& text) {
  if (connection.Lost()) return;
  std::string error;
  const XftLibrary* xft = LoadXft(&error);
  if (xft == nullptr) {
    // No box without its text: the message goes where a user starting us from a terminal sees it.
    std::fprintf(stderr, "%s: %s (no message box: %s)\n", title.c_str(), text.c_str(), error.c_str());
    return;
  }
  MessageBoxWindow box(connection, *xft, title, text);
  box.Run(signals);
}

}  // namespace ui::platform::x11
