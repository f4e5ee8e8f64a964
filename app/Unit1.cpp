#include "app/Unit1.h"

#include "app/Unit1Layout.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(ui::TComponent* AOwner) : ui::TForm(AOwner) {
  PublishField("img1", img1);
  ReadLayout(Unit1Layout);
}

void TImage::WndProc(ui::TMessage& Message) {
  if (Message.Msg != ui::WM_MOUSEWHEEL) {
    inherited::WndProc(Message);
    return;
  }
  const ui::TPoint MousePos{ui::LoWord(static_cast<uint32_t>(Message.LParam)),
                            ui::HiWord(static_cast<uint32_t>(Message.LParam))};
  bool Handled = false;
  const auto delta = static_cast<int16_t>(ui::HiWord(Message.WParam));
  const ui::TShiftState Shift = ui::KeysToShiftState(ui::LoWord(Message.WParam));
  // Each handler is called through a copy of its binding: a handler may rebind or clear the event
  // while it runs, and what it is bound to must live until it returns.
  if (delta >= 0) {
    Form1->SetCaption("上滚轮");
    if (const ui::TMouseWheelUpDownEvent handler = FMouseWheelUp) handler(this, Shift, MousePos, Handled);
  } else {
    Form1->SetCaption("下滚轮");
    if (const ui::TMouseWheelUpDownEvent handler = FMouseWheelDown) handler(this, Shift, MousePos, Handled);
  }
  if (Handled) return;
  inherited::WndProc(Message);
}
