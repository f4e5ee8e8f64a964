#pragma once
// What a message box shows: the error icon and its text, broken into lines, over a white panel,
// and a grey strip with the OK button; laid out for a DPI and drawn in software, so that every backend shows the same
// box and only puts the picture on its screen.
#include <memory>
#include <string>
#include <vector>

#include "ui/classes/Types.h"
#include "ui/platform/messagebox/BoxFont.h"
#include "ui/platform/messagebox/BoxPixels.h"

namespace ui::platform::messagebox {

// Colours of a Windows 10 message box.
constexpr uint32_t kPanelColor = 0xFFFFFF;
constexpr uint32_t kFaceColor = 0xF0F0F0;
constexpr uint32_t kTextColor = 0x000000;
constexpr uint32_t kButtonColor = 0xE1E1E1;
constexpr uint32_t kPressedColor = 0xCCE4F7;
constexpr uint32_t kDefaultButtonBorder = 0x0078D7;

class MessageBoxPicture {
 public:
  // Null when the fonts cannot be loaded, with the reason in *error.
  static std::unique_ptr<MessageBoxPicture> Make(const std::string& text, int dpi, std::string* error);

  int Width() const { return width_; }
  int Height() const { return height_; }
  const TRect& Button() const { return button_; }
  const TRect& Icon() const { return icon_; }
  const std::vector<std::string>& Lines() const { return lines_; }

  // The box with its button up or pressed.
  const BoxPixels& Paint(bool pressed);

 private:
  MessageBoxPicture(std::unique_ptr<BoxFont> font, int dpi) : font_(std::move(font)), dpi_(dpi) {}
  int Scale(int pixels) const;
  void WrapText(const std::string& text, int maxWidth);
  void Layout();

  std::unique_ptr<BoxFont> font_;
  int dpi_;
  std::vector<std::string> lines_;
  int width_ = 0;
  int height_ = 0;
  int panelHeight_ = 0;
  int padding_ = 0;
  int textLeft_ = 0;
  int textTop_ = 0;
  TRect icon_;
  TRect button_;
  std::unique_ptr<BoxPixels> pixels_;
};

}  // namespace ui::platform::messagebox
