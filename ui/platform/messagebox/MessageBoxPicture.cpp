/*
 * Lays out and draws the message box in memory. Make() loads the font, wraps the text and then
 * computes the layout, in that order, because wrapping measures with the font and the layout needs
 * the finished lines. Paint() can then be called repeatedly, as it reads the layout without
 * changing it.
 */
#include "ui/platform/messagebox/MessageBoxPicture.h"

#include <algorithm>
#include <cmath>

#include "ui/platform/messagebox/ErrorIcon.h"

namespace ui::platform::messagebox {

// The font size turns points into pixels, 72 points to the inch: 9 points are 12 pixels at 96 DPI
// and 18 at 144.
std::unique_ptr<MessageBoxPicture> MessageBoxPicture::Make(const std::string& text, int dpi, std::string* error) {
  const FontLibrary* library = LoadFontLibrary(error);
  if (library == nullptr) return nullptr;
  // Nine points, the size of the Windows message box font.
  std::unique_ptr<BoxFont> font = BoxFont::Open(*library, static_cast<int>(std::lround(9 * dpi / 72.0)), error);
  if (!font) return nullptr;
  std::unique_ptr<MessageBoxPicture> box(new MessageBoxPicture(std::move(font), dpi));
  box->WrapText(text, box->Scale(480));
  box->Layout();
  return box;
}

// Sizes are written for 96 DPI and rounded to the nearest pixel: 11 becomes 14 at 120 DPI (13.75).
int MessageBoxPicture::Scale(int pixels) const { return static_cast<int>(std::lround(pixels * dpi_ / 96.0)); }

// Lines as written, each broken at spaces to fit maxWidth (a single long word stays whole).
void MessageBoxPicture::WrapText(const std::string& text, int maxWidth) {
  std::size_t start = 0;
  // The <= lets an empty text, or the end after a final newline, still give an empty line, so
  // lines_ holds at least one entry.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string paragraph = text.substr(start, end - start);
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
    start = end + 1;

    std::string line;
    std::size_t wordStart = 0;
    while (wordStart <= paragraph.size()) {
      std::size_t wordEnd = paragraph.find(' ', wordStart);
      if (wordEnd == std::string::npos) wordEnd = paragraph.size();
      const std::string word = paragraph.substr(wordStart, wordEnd - wordStart);
      wordStart = wordEnd + 1;
      // Consecutive spaces yield empty words, which keeps the gap inside a line; at the start of a
      // line they vanish, since an empty line takes the next word without a space.
      const std::string candidate = line.empty() ? word : line + ' ' + word;
      if (!line.empty() && font_->TextWidth(candidate) > maxWidth) {
        lines_.push_back(line);
        line = word;
      } else {
        line = candidate;
      }
    }
    lines_.push_back(line);
  }
}

void MessageBoxPicture::Layout() {
  padding_ = Scale(16);
  int textWidth = 0;
  for (const std::string& line : lines_) textWidth = std::max(textWidth, font_->TextWidth(line));
  const int textHeight = static_cast<int>(lines_.size()) * font_->LineHeight();
  const int iconSize = Scale(32);
  const int buttonWidth = Scale(88);
  const int buttonHeight = Scale(26);
  const int stripPadding = Scale(11);
  // The icon at the top left, the text beside it (centred on the icon when it is shorter).
  const int contentHeight = std::max(textHeight, iconSize);
  icon_ = Bounds(padding_, padding_, iconSize, iconSize);
  textLeft_ = icon_.Right + Scale(12);
  textTop_ = padding_ + (contentHeight - textHeight) / 2;
  // The widest of three needs: the text, the button with its padding, and a minimum that keeps a
  // short message from giving a tiny box.
  width_ = std::max({textLeft_ + textWidth + padding_, buttonWidth + 2 * padding_, Scale(240)});
  panelHeight_ = contentHeight + 2 * padding_;
  height_ = panelHeight_ + buttonHeight + 2 * stripPadding;
  button_ = Bounds(width_ - padding_ - buttonWidth, panelHeight_ + stripPadding, buttonWidth, buttonHeight);
}

const BoxPixels& MessageBoxPicture::Paint(bool pressed) {
  // Each call starts a new picture and frees the last one, so a reference or view from an earlier
  // call must no longer be used.
  pixels_ = std::make_unique<BoxPixels>(width_, height_);
  BoxPixels& pixels = *pixels_;
  pixels.Fill({0, 0, width_, panelHeight_}, kPanelColor);
  pixels.Fill({0, panelHeight_, width_, height_}, kFaceColor);
  DrawErrorIcon(pixels, icon_);
  const int lineHeight = font_->LineHeight();
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    font_->Draw(pixels, lines_[i], textLeft_, textTop_ + static_cast<int>(i) * lineHeight, kTextColor);
  }
  // The default button: an accent border around the face.
  const int border = std::max(1, Scale(1));
  // The whole button is filled with the border colour first; the inset face drawn over it leaves
  // the frame.
  pixels.Fill(button_, kDefaultButtonBorder);
  pixels.Fill({button_.Left + border, button_.Top + border, button_.Right - border, button_.Bottom - border},
              pressed ? kPressedColor : kButtonColor);
  const std::string label = "OK";
  const int labelTop = button_.Top + (button_.Height() - lineHeight) / 2;
  font_->Draw(pixels, label, button_.Left + (button_.Width() - font_->TextWidth(label)) / 2, labelTop, kTextColor);
  return pixels;
}

}  // namespace ui::platform::messagebox
