// The stored-layout reader: arbitrary bytes as the main window's layout, read at the window's
// construction by the application object on the headless display, with the program's own classes
// (img1 published as Unit1's TImage). A layout that cannot be read must raise EReadError, leave
// the window reference cleared and no main window, and leak nothing (LeakSanitizer checks).
// layout_mutator.cpp gives it inputs that stay layouts, with values at the ends of their ranges.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "app/Unit1.h"
#include "ui/forms/Application.h"
#include "ui/platform/headless/HeadlessDisplay.h"

namespace {

std::span<const uint8_t> StoredLayout;

// A main window like the program's, whose stored layout is the fuzzer's input.
class TFuzzForm : public ui::TForm {
 public:
  ::TImage* img1 = nullptr;
  explicit TFuzzForm(ui::TComponent* AOwner) : ui::TForm(AOwner) {
    PublishField("img1", img1);
    ReadLayout(StoredLayout);
  }
};

TFuzzForm* Form = nullptr;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // Every size and DPI is welcome: the headless display holds pixels only for what it paints,
  // and nothing is painted here.
  StoredLayout = {data, size};
  ui::TApplication application([] { return std::make_unique<ui::platform::headless::HeadlessDisplay>(); });
  ui::Application = &application;
  application.Initialize();
  application.SetMainFormOnTaskBar(true);
  try {
    application.CreateForm(Form);
    if (Form == nullptr || application.MainForm() != Form) std::abort();
  } catch (const ui::EReadError&) {
    // Any other error escapes from here, and the fuzzer reports it.
    if (Form != nullptr || application.MainForm() != nullptr) std::abort();
  }
  ui::Application = nullptr;
  Form = nullptr;  // a window read whole goes with the application
  return 0;
}
