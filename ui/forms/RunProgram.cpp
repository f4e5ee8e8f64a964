// What start-up does with an error that escapes it: where the user is told, and the exit code.
// Without a display, or with a loop that failed, there is no box to show: one line on stderr.
#include <cstdio>

#include "ui/forms/Application.h"

namespace ui {

namespace {

// Where a user starting us from a terminal sees it.
void ReportWithoutBox(const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", platform::ExecutableName().c_str(), text.c_str());
}

}  // namespace

int RunProgram(const std::function<void()>& startup, TApplication::WindowSystemFactory openWindowSystem) {
  TApplication application(std::move(openWindowSystem));
  Application = &application;
  int exitCode = 0;
  try {
    startup();
  } catch (const ENoDisplay& error) {
    ReportWithoutBox(error.what());
    exitCode = 1;
  } catch (const ELoopFailed& error) {
    ReportWithoutBox(error.what());  // a box needs the loop that failed
    exitCode = 1;
  } catch (const std::exception& error) {
    const auto* exception = dynamic_cast<const Exception*>(&error);
    const std::string text = std::string(exception ? exception->ClassName() : "Exception") + ": " + error.what();
    try {
      application.WindowSystem().ShowMessageBox(application.Title(), text);
    } catch (const std::exception&) {
      ReportWithoutBox(text);
    }
    exitCode = 1;
  }
  Application = nullptr;
  return exitCode;
}

}  // namespace ui
