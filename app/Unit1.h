#pragma once
// The main window and the program's own picture control, which reports wheel turns.
#include <cstdint>

#include "ui/controls/Image.h"
#include "ui/forms/Form.h"

// The picture control of this program: the layer's image control plus wheel events. Every image
// control on the program's window is of this class.
class TImage : public ui::TImage {
  using inherited = ui::TImage;

 public:
  using inherited::inherited;

  const ui::TMouseWheelEvent& OnMouseWheel() const { return FMouseWheel; }
  void SetOnMouseWheel(ui::TMouseWheelEvent value) { FMouseWheel = std::move(value); }
  const ui::TMouseWheelUpDownEvent& OnMouseWheelUp() const { return FMouseWheelUp; }
  void SetOnMouseWheelUp(ui::TMouseWheelUpDownEvent value) { FMouseWheelUp = std::move(value); }
  const ui::TMouseWheelUpDownEvent& OnMouseWheelDown() const { return FMouseWheelDown; }
  void SetOnMouseWheelDown(ui::TMouseWheelUpDownEvent value) { FMouseWheelDown = std::move(value); }

  void WndProc(ui::TMessage& Message) override;

 private:
  ui::TMouseWheelEvent FMouseWheel;  // stored and published, never raised
  ui::TMouseWheelUpDownEvent FMouseWheelUp;
  ui::TMouseWheelUpDownEvent FMouseWheelDown;
};

class TForm1 : public ui::TForm {
 public:
  TImage* img1 = nullptr;

  explicit TForm1(ui::TComponent* AOwner);
};

// The main window, from the moment its construction begins to the end of the program.
extern TForm1* Form1;
