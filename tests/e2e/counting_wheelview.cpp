// The program's start-up on the real display, with wheel handlers bound to the picture control
// that count their calls and write each to stdout ("down 1", "up 2", ...), with the keys the call
// says are held ("down 3 shift", "up 4 shift ctrl"), beside the program's own handlers, which still
// set the title: a test can tell how many steps one notch made, and with which keys.
#include <cstdio>

#include "WheelHandlerProgram.h"

namespace {

int calls = 0;

ui::TMouseWheelUpDownEvent Counter(const char* direction) {
  return [direction](ui::TObject*, ui::TShiftState shift, ui::TPoint, bool&) {
    std::printf("%s %d%s%s\n", direction, ++calls, shift.Contains(ui::TShiftStateItem::ssShift) ? " shift" : "",
                shift.Contains(ui::TShiftStateItem::ssCtrl) ? " ctrl" : "");
    std::fflush(stdout);
  };
}

}  // namespace

int main() { return RunProgramWithWheelHandlers(Counter); }
