// The stored-layout reader: arbitrary bytes as the main window's layout, read at the window's
// construction by the application object on the headless display, with the program's own classes
// (img1 published as Unit1's TImage). A layout that cannot be read must raise EReadError, leave
// the window reference cleared and no main window, and leak nothing (LeakSanitizer checks).
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "app/Unit1.h"
#include "ui/classes/LayoutData.h"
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

// The headless display keeps a real pixel surface of the window's client size, so a layout that
// asks for a window of gigabytes is left out: the X server refuses such windows anyway.
bool SurfaceFitsInMemory(std::span<const uint8_t> data) {
  ui::TLayoutObject root;
  try {
    root = ui::DecodeLayout(data);
  } catch (const ui::EReadError&) {
    return true;  // refused before any window is sized
  }
  for (const ui::TLayoutProperty& property : root.Properties) {
    if (property.Value.Type != ui::TLayoutValue::Kind::Integer) continue;
    const int64_t value = property.Value.Integer;
    if ((property.Name == "ClientWidth" || property.Name == "ClientHeight") && (value < 0 || value > 2048)) return false;
    if (property.Name == "PixelsPerInch" && (value < 48 || value > 960)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  StoredLayout = {data, size};
  if (!SurfaceFitsInMemory(StoredLayout)) return 0;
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
