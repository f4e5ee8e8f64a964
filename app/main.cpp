/*
 * RunProgram receives both functions uncalled, and its result becomes the exit status.
 */
#include "app/Program.h"
#include "ui/forms/Application.h"
#include "ui/platform/Platform.h"

int main() { return ui::RunProgram(WheelViewMain, ui::platform::OpenNativeWindowSystem); }
