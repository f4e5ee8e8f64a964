// Start-up: the application object's steps, the main form's creation, and the exit codes.
#include <gtest/gtest.h>

#include "ProgramHarness.h"
#include "app/Program.h"

namespace {

using harness::HeadlessDisplay;
using Boxes = std::vector<std::pair<std::string, std::string>>;

// A display whose message boxes outlive it, and which the test can reach during start-up.
class RecordingDisplay : public HeadlessDisplay {
 public:
  // Keeps a reference to the caller's list, so that list must live at least as long as the
  // display.
  explicit RecordingDisplay(Boxes& boxes) : boxes_(boxes) {}
  void ShowMessageBox(const std::string& title, const std::string& text) override { boxes_.emplace_back(title, text); }

 private:
  Boxes& boxes_;
};

// Factory() captures this, so the probe must stay alive and in place until the factory has run.
// The boxes sit here rather than in the display, so a test can still read them after RunProgram
// returns.
struct DisplayProbe {
  HeadlessDisplay* display = nullptr;
  Boxes boxes;
  ui::TApplication::WindowSystemFactory Factory() {
    return [this] {
      auto made = std::make_unique<RecordingDisplay>(boxes);
      // Taken before ownership passes to the caller. The pointer does not keep the display alive,
      // so tests use it only inside the body given to RunProgram.
      display = made.get();
      return made;
    };
  }
};

TEST(StartUp, TheProgramShowsItsWindowAndEndsWithZero) {
  DisplayProbe probe;
  bool shown = false;
  const int code = ui::RunProgram(
      [&] {
        WheelViewMain();  // Run returns when the headless session has nothing more to do
        // Copied out while the window exists; the check after RunProgram needs only the bool.
        shown = probe.display->MainWindow()->IsShown();
        EXPECT_EQ(probe.display->MainWindow()->Title(), "Form1");
        EXPECT_TRUE(ui::Application->MainFormOnTaskBar());
        EXPECT_EQ(ui::Application->MainForm(), Form1);
        EXPECT_EQ(probe.display->ApplicationId(), "org.wheelview.WheelView");
        EXPECT_EQ(probe.display->MainWindow()->Icon().size(), 5u);
      },
      probe.Factory());
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(probe.boxes.empty());
  EXPECT_EQ(ui::Application, nullptr);
}

TEST(StartUp, AnErrorThatEscapesStartUpIsShownWithItsClassAndEndsWithOne) {
  DisplayProbe probe;
  const int code = ui::RunProgram(
      [&] {
        ui::Application->Initialize();
        throw ui::EReadError("Error reading img1.Picture.Data: bad");
      },
      probe.Factory());
  EXPECT_EQ(code, 1);
  ASSERT_EQ(probe.boxes.size(), 1u);
  // The text is the exception's class name, a colon and a space, then its message unchanged.
  EXPECT_EQ(probe.boxes[0].second, "EReadError: Error reading img1.Picture.Data: bad");
}

TEST(StartUp, NoDisplayEndsWithOneAndNoBox) {
  testing::internal::CaptureStderr();
  const int code = ui::RunProgram([] { ui::Application->Initialize(); },
                                  []() -> std::unique_ptr<ui::platform::WindowSystem> {
                                    // A body that only throws would deduce void, hence the
                                    // spelled-out return type on this lambda.
                                    throw ui::ENoDisplay("cannot open display \":99\"");
                                  });
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 1);
  EXPECT_NE(err.find("cannot open display \":99\""), std::string::npos);
  // Exactly one newline: the failure is reported as a single line on stderr.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
}

// A form that looks at its reference while it is being built, and may fail.
struct ProbeForm;
// Declared ahead of the struct because the constructor reads it.
ProbeForm* gProbeForm = nullptr;
struct ProbeForm : ui::TForm {
  // Static, so the value survives a form whose constructor throws. After such a failure it points
  // to a dead object and may be compared with null but not dereferenced.
  static inline ProbeForm* seenDuringConstruction = nullptr;
  static inline bool fail = false;
  explicit ProbeForm(ui::TComponent* owner) : ui::TForm(owner) {
    seenDuringConstruction = gProbeForm;
    if (fail) throw ui::EReadError("cannot read");
  }
};

TEST(StartUp, CreateFormSetsTheReferenceFirstAndClearsItOnFailure) {
  harness::HeadlessApplication app;
  // The flag is shared by all ProbeForm objects, so it is set before each phase.
  ProbeForm::fail = true;
  EXPECT_THROW(app.App().CreateForm(gProbeForm), ui::EReadError);
  EXPECT_NE(ProbeForm::seenDuringConstruction, nullptr);
  EXPECT_EQ(gProbeForm, nullptr);
  EXPECT_EQ(app.App().MainForm(), nullptr);
  // The failed form must not stay registered with its owner, the application.
  EXPECT_TRUE(app.App().Components().empty());

  ProbeForm::fail = false;
  app.App().CreateForm(gProbeForm);
  EXPECT_EQ(ProbeForm::seenDuringConstruction, gProbeForm);
  EXPECT_EQ(app.App().MainForm(), gProbeForm);
  // Saved because the next CreateForm points gProbeForm at the second form.
  ProbeForm* first = gProbeForm;
  app.App().CreateForm(gProbeForm);  // a second form does not take over
  EXPECT_EQ(app.App().MainForm(), first);
}

}  // namespace
