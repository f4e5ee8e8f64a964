// The program's start-up on the real display, with wheel handlers bound to the picture control
// that throw on every step they get, as code embedding the control might. Each call is written to
// stderr with the pointer's place ("up 1 at 100,100", "down 2 at 100,100", ...) before it throws,
// so that a test can match error boxes to throws and tell its steps apart by where they were.
#include <cstdio>
#include <string>

#include "WheelHandlerProgram.h"

namespace {

int steps = 0;

ui::TMouseWheelUpDownEvent Thrower(const char* direction) {
  return [direction](ui::TObject*, ui::TShiftState, ui::TPoint at, bool&) {
    ++steps;
    std::fprintf(stderr, "%s %d at %d,%d\n", direction, steps, static_cast<int>(at.X), static_cast<int>(at.Y));
    throw ui::EInvalidOperation(std::string("wheel step ") + std::to_string(steps) + " " + direction);
  };
}

}  // namespace

int main() { return RunProgramWithWheelHandlers(Thrower); }
