#pragma once
// A top-level window: the one windowed control. It owns a platform window, takes its stored
// values from a layout, scales itself from its design DPI to its monitor's, centres itself at
// the first show, erases and paints its children, and hands mouse messages to them.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "ui/classes/ClassRegistry.h"
#include "ui/classes/Exception.h"
#include "ui/controls/WinControl.h"
#include "ui/graphics/Color.h"
#include "ui/graphics/Font.h"
#include "ui/platform/Platform.h"

namespace ui {

enum class TPosition : uint8_t {
  poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter, poMainFormCenter,
  poOwnerFormCenter
};

class TForm : public TWinControl, private platform::MessageSink {
 public:
  explicit TForm(TComponent* AOwner);
  ~TForm() override;

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);

  int32_t ClientWidth() const { return Width(); }
  int32_t ClientHeight() const { return Height(); }
  void SetClientSize(int32_t width, int32_t height);

  TColor Color() const { return color_; }
  void SetColor(TColor color);
  TFont& Font() { return font_; }
  TPosition Position() const { return position_; }
  int32_t PixelsPerInch() const { return pixelsPerInch_; }  // the design DPI of the stored sizes
  int32_t CurrentDpi() const { return currentDpi_; }

  // Raised by the default handling of a wheel message that no control consumed.
  TMouseWheelEvent OnMouseWheel;
  TMouseWheelUpDownEvent OnMouseWheelUp;
  TMouseWheelUpDownEvent OnMouseWheelDown;

  void Show(platform::ShowCommand command = platform::ShowCommand::Normal);
  void Close();
  platform::Window& PlatformWindow() { return *window_; }

  void WndProc(TMessage& Message) override;
  void InvalidateRect(const TRect& clientRect) override;
  bool SetStoredProperty(const std::string& name, const TLayoutValue& value) override;

 protected:
  // Reads a stored layout with alignment held back, binds the published fields, scales the
  // window for its monitor's DPI and aligns the children.
  void ReadLayout(std::span<const uint8_t> data);

  // A field the layout fills: the component of that name, created as the field's class wherever
  // the layout names that class.
  template <class T>
  void PublishField(const std::string& name, T*& field);

  void MouseWheelHandler(TMessage& Message) override;

 private:
  struct PublishedField {
    std::string className;
    ComponentFactory factory;
    std::function<bool(TComponent*)> bind;
  };

  void Dispatch(TMessage& Message) override { WndProc(Message); }
  void Paint();
  void BindPublishedFields();
  void ScaleForDpi(int32_t newDpi, int32_t oldDpi);
  void CentreOnWorkArea();

  std::unique_ptr<platform::Window> window_;
  std::string caption_;
  TColor color_ = clBtnFace;
  TFont font_;
  TPosition position_ = TPosition::poDefaultPosOnly;
  int32_t pixelsPerInch_ = 96;
  int32_t currentDpi_ = 96;
  bool scaled_ = true;
  bool shown_ = false;
  std::map<std::string, PublishedField> fields_;
};

template <class T>
void TForm::PublishField(const std::string& name, T*& field) {
  fields_[name] = PublishedField{T::StaticClassName, FactoryOf<T>(), [&field](TComponent* component) {
                                   field = dynamic_cast<T*>(component);
                                   return field != nullptr;
                                 }};
}

}  // namespace ui
