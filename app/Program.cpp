/*
 * Form1 must be created before Run, which then drives the window.
 */
#include "app/Program.h"

#include "app/Unit1.h"
#include "ui/forms/Application.h"

void WheelViewMain() {
  ui::Application->Initialize();
  ui::Application->SetMainFormOnTaskBar(true);
  ui::Application->CreateForm(Form1);
  ui::Application->Run();
}
