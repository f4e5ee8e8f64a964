// The program's start-up on the real display, with wheel handlers bound to the picture control
// that throw on every step they get, as code embedding the control might. Each call is written to
// stderr ("up 1", "down 2", ...) before it throws, so that a test can match error boxes to throws.
#include <cstdio>
#include <string>

#include "app/Unit1.h"
#include "ui/forms/Application.h"
#include "ui/platform/Platform.h"

namespace {

int steps = 0;

ui::TMouseWheelUpDownEvent Thrower(const char* direction) {
  return [direction](ui::TObject*, ui::TShiftState, ui::TPoint, bool&) {
    ++steps;
    std::fprintf(stderr, "%s %d\n", direction, steps);
    throw ui::EInvalidOperation(std::string("wheel step ") + std::to_string(steps) + " " + direction);
  };
}

}  // namespace

int main() {
  return ui::RunProgram(
      [] {
        ui::Application->Initialize();
        ui::Application->SetMainFormOnTaskBar(true);
        ui::Application->CreateForm(Form1);
        Form1->img1->SetOnMouseWheelUp(Thrower("up"));
        Form1->img1->SetOnMouseWheelDown(Thrower("down"));
        ui::Application->Run();
      },
      ui::platform::OpenNativeWindowSystem);
}
