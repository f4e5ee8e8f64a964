#pragma once
// Errors are raised as exceptions derived from one base that carries a text and names its class,
// so that the application can show "ClassName: message" for an error that escapes start-up.
#include <stdexcept>
#include <string>

namespace ui {

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  std::string Message() const { return what(); }
  virtual const char* ClassName() const { return "Exception"; }
};

#define UI_DECLARE_EXCEPTION(Name, Base)                          \
  class Name : public Base {                                      \
   public:                                                        \
    using Base::Base;                                             \
    const char* ClassName() const override { return #Name; }      \
  }

UI_DECLARE_EXCEPTION(EReadError, Exception);         // the stored layout or a value in it cannot be read
UI_DECLARE_EXCEPTION(EJPEG, Exception);              // the JPEG library reported a fatal error
UI_DECLARE_EXCEPTION(EInvalidOperation, Exception);  // a call that the object's state does not allow
UI_DECLARE_EXCEPTION(EPlatformError, Exception);     // the window system failed
UI_DECLARE_EXCEPTION(ENoDisplay, EPlatformError);    // there is no window system to talk to
UI_DECLARE_EXCEPTION(ELoopFailed, EPlatformError);   // the event loop cannot wait: the program ends

}  // namespace ui
