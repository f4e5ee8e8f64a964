#pragma once
// A shared library loaded the first time a feature needs it, so that starts without that feature
// map none of it. Its functions are looked up by name into pointers of the library's own types.
// It is never closed: what it creates (frames, fonts, its plugins) lives as long as the process.
#include <string>

namespace ui::platform::posix {

class RuntimeLibrary {
 public:
  explicit RuntimeLibrary(const char* soname);

  // Points `function` at the library's `symbol`. A missing library or symbol leaves it null and
  // keeps the first such reason.
  template <typename Function>
  void Resolve(const char* symbol, Function& function) {
    function = reinterpret_cast<Function>(Symbol(symbol));
  }

  // Whether the library opened and has every function asked for so far.
  bool Complete() const { return reason_.empty(); }
  // Why it is not, in words.
  const std::string& Reason() const { return reason_; }

 private:
  void* Symbol(const char* symbol);

  std::string soname_;
  void* handle_ = nullptr;
  std::string reason_;
};

}  // namespace ui::platform::posix
