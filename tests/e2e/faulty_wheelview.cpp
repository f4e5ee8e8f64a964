// The program's start-up on the real display, over a stored layout with a fault in it, for the
// end-to-end tests of the error boxes. The one argument picks the fault:
//   empty-picture  a picture of no bytes: a box at the first paint, then the window goes on
//   dpi-throws     the empty picture, in a window that throws on every DPI change: a change while
//                  the first paint's box is open opens a second box from within the first one's loop
//   unknown-class  a child of a class nobody registered: a box at start-up, then exit code 1
//   picture-file F the JPEG bytes of file F as the picture (one that is slow to decode, or one that
//                  claims more memory than the process may take); "decoding" is written to stdout
//                  as its decode begins, so that a test can act while it runs
// A wheel step over the window sets its title as the program does ("上滚轮" up, "下滚轮" down), so
// that a test sees the loop go on after a box.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "TestLayouts.h"
#include "ui/classes/Exception.h"
#include "ui/classes/Messages.h"
#include "ui/forms/Application.h"
#include "ui/graphics/Picture.h"
#include "ui/jpeg/JPEGImage.h"
#include "ui/platform/Platform.h"

namespace {

// A JPEG that says when its one decode, at its first draw, begins.
class TAnnouncedJPEGImage : public ui::TJPEGImage {
 public:
  void Draw(ui::TCanvas& canvas, const ui::TRect& rect) override {
    if (!HasDecodedBitmap()) {
      std::fputs("decoding\n", stdout);
      std::fflush(stdout);
    }
    TJPEGImage::Draw(canvas, rect);
  }
};

test_layouts::TLayoutForm* Form = nullptr;

struct TDpiThrowingForm : test_layouts::TLayoutForm {
  using TLayoutForm::TLayoutForm;
  void WndProc(ui::TMessage& message) override {
    if (message.Msg == ui::WM_DPICHANGED) throw ui::EInvalidOperation("a DPI change");
    TLayoutForm::WndProc(message);
  }
};

test_layouts::Bytes FaultyLayout(const std::string& fault, const char* file) {
  if (fault == "picture-file" && file != nullptr) {
    std::ifstream in(file, std::ios::binary);
    const test_layouts::Bytes jpeg(std::istreambuf_iterator<char>(in), {});
    if (jpeg.empty()) return {};
    ui::TPicture::RegisterGraphicClass("TAnnouncedJPEGImage", [] { return std::make_unique<TAnnouncedJPEGImage>(); });
    return test_layouts::LayoutWithPicture(
        test_layouts::PictureValue("TAnnouncedJPEGImage", static_cast<int32_t>(jpeg.size()), jpeg));
  }
  if (fault == "empty-picture" || fault == "dpi-throws") return test_layouts::LayoutWithPicture(test_layouts::PictureValue("TJPEGImage", 0, {}));
  if (fault == "unknown-class") {
    const ui::TLayoutObject form{"Form1", "TLayoutForm", {}, {ui::TLayoutObject{"img1", "TPicturePanel", {}, {}}}};
    return ui::EncodeLayout(form);
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  test_layouts::TLayoutForm::layout = FaultyLayout(argc >= 2 ? argv[1] : "", argc == 3 ? argv[2] : nullptr);
  if (test_layouts::TLayoutForm::layout.empty()) {
    std::fprintf(stderr, "usage: faulty_wheelview empty-picture|dpi-throws|unknown-class|picture-file FILE\n");
    return 2;
  }
  return ui::RunProgram(
      [argv] {
        ui::Application->Initialize();
        ui::Application->SetMainFormOnTaskBar(true);
        if (std::string(argv[1]) == "dpi-throws") {
          TDpiThrowingForm* throwing = nullptr;
          ui::Application->CreateForm(throwing);
          Form = throwing;
        } else {
          ui::Application->CreateForm(Form);
        }
        Form->OnMouseWheel = [](ui::TObject*, ui::TShiftState, int32_t delta, ui::TPoint, bool& handled) {
          Form->SetCaption(delta > 0 ? "上滚轮" : "下滚轮");
          handled = true;
        };
        ui::Application->Run();
      },
      ui::platform::OpenNativeWindowSystem);
}
