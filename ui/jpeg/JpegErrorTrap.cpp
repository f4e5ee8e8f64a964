#include "ui/jpeg/JpegErrorTrap.h"

namespace ui::jpeg {
namespace {

[[noreturn]] void JumpOut(j_common_ptr cinfo) {
  auto* trap = reinterpret_cast<ErrorTrap*>(cinfo->err);
  std::longjmp(trap->jump, 1);
}

// Neither warnings nor traces go anywhere: there is no console to write them to.
void DropMessage(j_common_ptr, int) {}
void DropOutput(j_common_ptr) {}

}  // namespace

jpeg_error_mgr* InstallErrorTrap(ErrorTrap* trap) {
  jpeg_error_mgr* manager = jpeg_std_error(&trap->manager);
  manager->error_exit = JumpOut;
  manager->emit_message = DropMessage;
  manager->output_message = DropOutput;
  return manager;
}

}  // namespace ui::jpeg
