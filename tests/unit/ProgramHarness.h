#pragma once
// Runs the layer, and the program's own unit, on the headless display: an application object
// whose window system the test can read and drive.
#include <memory>

#include "app/Unit1.h"
#include "ui/forms/Application.h"
#include "ui/platform/headless/HeadlessDisplay.h"

namespace harness {

using ui::platform::headless::DisplayConfig;
using ui::platform::headless::HeadlessDisplay;
using ui::platform::headless::HeadlessWindow;

class HeadlessApplication {
 public:
  explicit HeadlessApplication(DisplayConfig config = {})
      : app_([this, config] {
          auto display = std::make_unique<HeadlessDisplay>(config);
          display_ = display.get();
          return display;
        }) {
    ui::Application = &app_;
    app_.Initialize();
  }
  ~HeadlessApplication() {
    ui::Application = nullptr;
    Form1 = nullptr;
  }
  HeadlessApplication(const HeadlessApplication&) = delete;
  HeadlessApplication& operator=(const HeadlessApplication&) = delete;

  ui::TApplication& App() { return app_; }
  HeadlessDisplay& Display() { return *display_; }
  HeadlessWindow& MainWindow() { return *display_->MainWindow(); }

 private:
  HeadlessDisplay* display_ = nullptr;
  ui::TApplication app_;
};

// The program as its start-up builds it: Form1 created and the main window shown and painted.
class HeadlessProgram : public HeadlessApplication {
 public:
  explicit HeadlessProgram(DisplayConfig config = {}) : HeadlessApplication(config) {
    App().SetMainFormOnTaskBar(true);
    App().CreateForm(Form1);
  }
  // Shows the main window (the first time) and handles every message posted so far.
  void Run() { App().Run(); }
};

}  // namespace harness
