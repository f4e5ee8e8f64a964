/*
 * Ties one platform window to a control tree and keeps the two in step. Messages enter through
 * WndProc, which offers mouse messages to the children first and turns the others into painting,
 * resizing, scaling or closing. ReadLayout feeds stored values through SetStoredProperty, then
 * binds the published fields and scales from the design DPI to the monitor's. The form's own
 * bounds start at 0,0 and hold the client size, not a place on the screen. The global Application
 * must exist and be initialized before a form is constructed.
 */
#include "ui/forms/Form.h"

#include "ui/classes/LayoutReader.h"
#include "ui/classes/LayoutValues.h"
#include "ui/classes/MulDiv.h"
#include "ui/forms/Application.h"
#include "ui/graphics/Canvas.h"

namespace ui {

namespace {
constexpr int32_t kInitialClientWidth = 320;
constexpr int32_t kInitialClientHeight = 240;

// Throws EInvalidOperation both when there is no application object and, through
// Application->WindowSystem(), when Initialize has not run yet.
platform::WindowSystem& WindowSystemOf() {
  if (!Application) throw EInvalidOperation("A form needs the application object");
  return Application->WindowSystem();
}

// Ends a paint on every path, so that what was drawn before an error still reaches the screen.
class PaintScope {
 public:
  explicit PaintScope(platform::Window& window) : window_(window), context_(window.BeginPaint(update_)) {}
  ~PaintScope() { window_.EndPaint(); }
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;
  platform::DrawingContext& Context() const { return context_; }
  const TRect& Update() const { return update_; }

 private:
  platform::Window& window_;
  // Must stay declared before context_: members are initialized in declaration order, and
  // BeginPaint fills this rectangle while context_ is being initialized.
  TRect update_;
  platform::DrawingContext& context_;
};
}  // namespace

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner) {
  window_ = WindowSystemOf().CreateWindow(*this, kInitialClientWidth, kInitialClientHeight);
  if (!Application->Icon().empty()) window_->SetIcon(Application->Icon());
  SetBounds(0, 0, kInitialClientWidth, kInitialClientHeight);
  currentDpi_ = WindowSystemOf().DpiForRect(window_->FrameBounds());
}

TForm::~TForm() {
  // The children paint on this window, so they go before it.
  while (!Controls().empty()) delete Controls().back();
  // Reset by hand because window_ is declared before caption_, font_ and fields_ and would
  // otherwise outlive them; a message sent during its teardown could then reach a partly destroyed
  // form.
  window_.reset();
}

void TForm::SetCaption(const std::string& caption) {
  if (caption == caption_) return;  // the title already shows it
  caption_ = caption;
  window_->SetTitle(caption_);
}

void TForm::SetClientSize(int32_t width, int32_t height) {
  // Clamping comes before the comparison, so asking for 20000 when the width is already 16384
  // counts as no change.
  width = ClampSize(width);
  height = ClampSize(height);
  if (width == ClientWidth() && height == ClientHeight()) return;
  SetBounds(0, 0, width, height);
  window_->SetClientSize(width, height);
  Realign();
  InvalidateRect(ClientRect());
}

void TForm::SetColor(TColor color) {
  color_ = color;
  InvalidateRect(ClientRect());
}

void TForm::InvalidateRect(const TRect& clientRect) {
  // window_ is null until CreateWindow has returned, so an invalidation that comes earlier is
  // dropped.
  if (window_) window_->Invalidate(clientRect);
}

void TForm::ReadLayout(std::span<const uint8_t> data) {
  DisableAlign();
  TLayoutReader reader(*this, [this](const std::string& className) -> std::optional<ComponentFactory> {
    // The search goes by class, not by field name: one published TImage field supplies the factory
    // for any TImage in the layout.
    for (const auto& [name, field] : fields_)
      if (field.className == className) return field.factory;
    return std::nullopt;
  });
  reader.Read(data);
  BindPublishedFields();
  if (scaled_) {
    const int32_t dpi = WindowSystemOf().DpiForRect(window_->FrameBounds());
    // The sizes just read are in design DPI. Recording that first keeps currentDpi_ right even
    // when ScaleForDpi returns early, so a later WM_DPICHANGED scales from the correct base.
    currentDpi_ = pixelsPerInch_;
    ScaleForDpi(dpi, pixelsPerInch_);
  }
  // Alignment waits until here so that the children are laid out once, against the final scaled
  // client size.
  EnableAlign();
}

void TForm::BindPublishedFields() {
  for (auto& [name, field] : fields_) {
    TComponent* component = FindComponent(name);
    // A name with no component leaves its field untouched. A component of another class is an
    // error, and the failed cast has by then set the field to null.
    if (component && !field.bind(component))
      throw EReadError("Error reading " + name + ": it is not a " + field.className);
  }
}

void TForm::ScaleForDpi(int32_t newDpi, int32_t oldDpi) {
  if (newDpi == oldDpi || newDpi <= 0 || oldDpi <= 0) return;  // a DPI of nothing scales nothing
  // Children scale before the client area does, because SetClientSize realigns them. In the other
  // order, going from 96 to 144, a child stretched to the new width of 480 would be scaled again
  // to 720.
  for (TControl* control : Controls()) control->ChangeScale(newDpi, oldDpi);
  // Negative heights round away from zero too: -11 from 96 to 144 DPI is -16.5 and becomes -17.
  font_.Height = MulDiv(font_.Height, newDpi, oldDpi);
  currentDpi_ = newDpi;
  SetClientSize(ScaleCoordinate(ClientWidth(), newDpi, oldDpi), ScaleCoordinate(ClientHeight(), newDpi, oldDpi));
}

void TForm::Show(platform::ShowCommand command) {
  // Only the first show centres the window; later calls leave it where it is.
  if (!shown_ && position_ == TPosition::poScreenCenter) CentreOnWorkArea();
  shown_ = true;
  window_->Show(command);
}

// The monitor's work area is the form's to choose; where the frame goes is the backend's, which
// may learn the frame only after the show.
void TForm::CentreOnWorkArea() { window_->CentreOnWorkArea(WindowSystemOf().WorkAreaForRect(window_->FrameBounds())); }

void TForm::Close() {
  // This only sets a flag that Run tests between messages, so the current message is still handled
  // to its end.
  if (Application && Application->MainForm() == this) Application->Terminate();
}

void TForm::MouseWheelHandler(TMessage& Message) {
  const int32_t delta = WheelMessageDelta(Message);
  const TShiftState shift = KeysToShiftState(MessageKeyFlags(Message));
  const TPoint mousePos = LParamToPoint(Message.LParam);
  bool handled = false;
  // Each handler is called through a copy of its binding: it may rebind or clear the event while
  // it runs, and what it is bound to must live until it returns.
  if (const TMouseWheelEvent handler = OnMouseWheel) handler(this, shift, delta, mousePos, handled);
  if (!handled) {
    // Reached only if OnMouseWheel left the message unhandled. A delta of -120 picks the down
    // event, while zero counts as up; an unset event tests false and is skipped.
    if (const TMouseWheelUpDownEvent handler = delta < 0 ? OnMouseWheelDown : OnMouseWheelUp)
      handler(this, shift, mousePos, handled);
  }
  Message.Result = handled ? 1 : 0;
}

void TForm::WndProc(TMessage& Message) {
  if (IsMouseMessage(Message.Msg)) {
    const TPoint at = LParamToPoint(Message.LParam);
    // Wheel messages carry screen coordinates, other mouse messages client ones; routing needs
    // client coordinates for both.
    const TPoint client = IsWheelMessage(Message.Msg) ? window_->ScreenToClient(at) : at;
    if (!RouteMouseToChild(Message, client)) TWinControl::WndProc(Message);
    return;
  }
  switch (Message.Msg) {
    case WM_PAINT:
      Paint();
      break;
    case WM_SIZE:
      // The window already has this size, so only the bounds follow; SetClientSize would ask the
      // window to resize again.
      SetBounds(0, 0, SizeMessageWidth(Message), SizeMessageHeight(Message));
      Realign();
      InvalidateRect(ClientRect());
      break;
    case WM_DPICHANGED:
      ScaleForDpi(DpiChangedMessageDpi(Message), currentDpi_);
      break;
    case WM_CLOSE:
      Close();
      break;
    case WM_QUERYENDSESSION:
      Message.Result = 1;  // nothing to save: agree to end
      break;
    case WM_ENDSESSION:
      // A zero WParam means that the session is not ending after all.
      if (Message.WParam != 0) Close();
      break;
    default:
      TWinControl::WndProc(Message);
      break;
  }
}

void TForm::Paint() {
  // Declared before the canvas so that EndPaint runs after the canvas is destroyed, and also on
  // the early return below.
  PaintScope paint(*window_);
  if (paint.Update().IsEmpty()) return;
  TCanvas canvas(paint.Context(), {0, 0}, paint.Update());
  canvas.FillRect(ClientRect(), color_);  // the background erase comes first
  PaintControls(canvas);
}

bool TForm::SetStoredProperty(const std::string& name, const TLayoutValue& value) {
  // The index of a name is cast straight to TPosition, so the order must match the enum:
  // poScreenCenter is 4 in both.
  static const char* const positionNames[] = {"poDesigned",       "poDefault",       "poDefaultPosOnly",
                                              "poDefaultSizeOnly", "poScreenCenter",  "poDesktopCenter",
                                              "poMainFormCenter",  "poOwnerFormCenter"};
  static const char* const charsetNames[] = {"ANSI_CHARSET", "DEFAULT_CHARSET"};
  static const char* const colorNames[] = {"clBlack", "clWhite", "clBtnFace", "clWindowText"};
  // Runs parallel to colorNames; an entry added to one needs its partner at the same index in the
  // other.
  static const TColor colors[] = {clBlack, clWhite, clBtnFace, clWindowText};
  static const char* const styleNames[] = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
  const auto storedColor = [&](const TLayoutValue& v) {
    return v.Type == TLayoutValue::Kind::Integer ? static_cast<TColor>(StoredInteger(v)) : colors[StoredEnum(v, colorNames)];
  };

  if (name == "Left" || name == "Top") StoredInteger(value);  // the first show places the window
  else if (name == "Caption") SetCaption(StoredString(value));
  else if (name == "ClientWidth") SetClientSize(StoredInteger(value), ClientHeight());
  else if (name == "ClientHeight") SetClientSize(ClientWidth(), StoredInteger(value));
  else if (name == "Color") SetColor(storedColor(value));
  else if (name == "Font.Charset") font_.Charset = static_cast<uint8_t>(StoredEnum(value, charsetNames));
  else if (name == "Font.Color") font_.Color = storedColor(value);
  else if (name == "Font.Height") font_.Height = StoredInteger(value);
  else if (name == "Font.Name") font_.Name = StoredString(value);
  else if (name == "Font.Style") font_.Style = static_cast<uint8_t>(StoredSetBits(value, styleNames));
  else if (name == "OldCreateOrder") StoredBoolean(value);  // read and checked; nothing here depends on it
  else if (name == "Position") position_ = static_cast<TPosition>(StoredEnum(value, positionNames));
  else if (name == "PixelsPerInch") {
    pixelsPerInch_ = StoredInteger(value);
    // This value becomes the divisor when the form is scaled, so zero and negative values are
    // refused.
    if (pixelsPerInch_ <= 0) RaiseInvalidValue(value);
  } else if (name == "TextHeight") StoredInteger(value);  // read and checked; it changes nothing at run time
  else if (name == "Scaled") scaled_ = StoredBoolean(value);
  else return TWinControl::SetStoredProperty(name, value);
  return true;
}

}  // namespace ui
