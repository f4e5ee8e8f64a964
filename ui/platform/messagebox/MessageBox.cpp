#include "ui/platform/messagebox/MessageBox.h"

#include <cstdio>
#include <exception>

#include "ui/platform/messagebox/MessageBoxPicture.h"

namespace ui::platform::messagebox {

namespace {

// The box window's sink: paints the picture, follows the button and takes the answer.
class BoxController final : public MessageSink {
 public:
  explicit BoxController(MessageBoxPicture& picture) : picture_(picture) {}
  // The window needs its sink when it is created, so the controller exists first and learns its
  // window here, before any press can invalidate it.
  void Attach(Window& window) { window_ = &window; }
  bool Answered() const { return answered_; }

  void Dispatch(TMessage& message) override {
    switch (message.Msg) {
      case WM_PAINT:
        Paint();
        break;
      case WM_LBUTTONDOWN:
        if (InButton(message)) SetPressed(true);
        break;
      case WM_LBUTTONUP:
        // A click is a press and a release both on the button.
        if (pressed_) {
          // The button comes up wherever the release happens; a release outside it leaves the box
          // open, so a press can be taken back by dragging away.
          SetPressed(false);
          answered_ = InButton(message);
        }
        break;
      case WM_KEYDOWN:
        // Keeps an answer already given, which an unrelated key would otherwise reset.
        answered_ = answered_ || message.WParam == VK_RETURN || message.WParam == VK_ESCAPE ||
                    message.WParam == VK_SPACE;
        break;
      case WM_CLOSE:
        answered_ = true;
        break;
      default:
        break;
    }
  }

 private:
  bool InButton(const TMessage& message) const { return picture_.Button().Contains(LParamToPoint(message.LParam)); }

  void SetPressed(bool pressed) {
    pressed_ = pressed;
    window_->Invalidate(picture_.Button());
  }

  void Paint() {
    TRect update;
    DrawingContext& drawing = window_->BeginPaint(update);
    // The view points into pixels owned by picture_, which stay valid until its next Paint().
    const BitmapView picture = picture_.Paint(pressed_).View();
    // One to one: the picture is laid out for the window's DPI.
    drawing.StretchBitmap(picture, {0, 0, picture.Width, picture.Height}, update);
    window_->EndPaint();
  }

  MessageBoxPicture& picture_;
  Window* window_ = nullptr;
  bool pressed_ = false;
  bool answered_ = false;
};

}  // namespace

void RunErrorBox(BoxHost& host, const std::string& title, const std::string& text) {
  const std::optional<int> dpi = host.DialogDpi();
  if (!dpi) return;
  std::string error;
  const auto picture = MessageBoxPicture::Make(text, *dpi, &error);
  if (!picture) {
    std::fprintf(stderr, "%s: %s (no message box: %s)\n", title.c_str(), text.c_str(), error.c_str());
    return;
  }
  BoxController controller(*picture);
  const std::unique_ptr<Window> dialog = host.CreateDialog(controller, picture->Width(), picture->Height());
  if (!dialog) return;
  controller.Attach(*dialog);
  dialog->SetTitle(title);
  dialog->Show(ShowCommand::Normal);
  while (!controller.Answered()) {
    try {
      if (!host.DispatchModal(*dialog)) return;
    } catch (const std::exception& thrown) {
      // A message this loop handed on threw (a DPI change, which reaches the windows behind the
      // box too): its box opens over this one, which is modal again once that one is answered.
      RunErrorBox(host, title, thrown.what());
    }
  }
}

}  // namespace ui::platform::messagebox
