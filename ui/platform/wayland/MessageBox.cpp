/*
 * Runs the message box's window: it paints the shared picture and records in done_ that the box
 * was dismissed. Attach must come before the first message that paints or presses, since those use
 * window_.
 */
#include "ui/platform/wayland/MessageBox.h"

namespace ui::platform::wayland {

void MessageBoxSink::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_PAINT:
      Paint();
      break;
    case WM_LBUTTONDOWN:
      if (InButton(message)) {
        pressed_ = true;
        window_->Invalidate(window_->ClientRect());
      }
      break;
    case WM_LBUTTONUP:
      if (pressed_) {
        pressed_ = false;
        // A click needs both press and release on the button; letting go elsewhere only draws it
        // raised again.
        done_ = InButton(message);
        window_->Invalidate(window_->ClientRect());
      }
      break;
    case WM_CLOSE:
      done_ = true;
      break;
    default:
      break;
  }
}

void MessageBoxSink::Paint() {
  TRect update;
  DrawingContext& drawing = window_->BeginPaint(update);
  const BitmapView picture = picture_.Paint(pressed_).View();
  // One to one: the box is laid out for the window's DPI.
  drawing.StretchBitmap(picture, {0, 0, picture.Width, picture.Height}, update);
  window_->EndPaint();
}

}  // namespace ui::platform::wayland
