#pragma once
// The program's start-up on the real display with wheel handlers of a test's own bound to the
// picture control, beside the program's own handling: the helper programs that report or throw
// on every wheel step share it.
#include "app/Unit1.h"
#include "ui/forms/Application.h"
#include "ui/platform/Platform.h"

// Runs the program's four start-up steps, with the handler that `handlerFor("up")` and
// `handlerFor("down")` give bound to the picture's wheel-up and wheel-down events before the
// loop runs; returns the program's exit code.
inline int RunProgramWithWheelHandlers(ui::TMouseWheelUpDownEvent (*handlerFor)(const char* direction)) {
  return ui::RunProgram(
      [handlerFor] {
        ui::Application->Initialize();
        ui::Application->SetMainFormOnTaskBar(true);
        ui::Application->CreateForm(Form1);
        Form1->img1->SetOnMouseWheelUp(handlerFor("up"));
        Form1->img1->SetOnMouseWheelDown(handlerFor("down"));
        ui::Application->Run();
      },
      ui::platform::OpenNativeWindowSystem);
}
