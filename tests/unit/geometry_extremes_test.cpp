// Geometry at the ends of the 32-bit range: the rectangle arithmetic saturates, controls and
// forms keep what they are given clamped to what a window system takes, alignment and scaling
// stay inside that range, and a stored layout with absurd geometry opens, shows and paints on
// the headless display with its values clamped. Run under UndefinedBehaviorSanitizer, this
// table is also the proof that none of it overflows.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "ProgramHarness.h"
#include "TestLayouts.h"
#include "ui/classes/MulDiv.h"
#include "ui/classes/Types.h"
#include "ui/controls/WinControl.h"

namespace {

using Kind = ui::TLayoutValue::Kind;
using test_layouts::Property;
using test_layouts::TLayoutForm;

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kLimit = ui::kMaxCoordinate;
// Both ends of the range, one off each, zero and either side of it, and either side of the limit.
const std::vector<int32_t> kExtremes = {kMin, kMin + 1, -kLimit - 1, -1, 0, 1, kLimit + 1, kMax - 1, kMax};

int64_t Saturated(int64_t v) { return std::clamp<int64_t>(v, kMin, kMax); }

TEST(GeometryArithmetic, SaturatesForEveryPairOfExtremes) {
  for (int32_t a : kExtremes)
    for (int32_t b : kExtremes) {
      SCOPED_TRACE(std::to_string(a) + ", " + std::to_string(b));
      const ui::TRect r = ui::Bounds(a, b, b, a);
      EXPECT_EQ(r.Right, Saturated(int64_t(a) + b));
      EXPECT_EQ(r.Bottom, Saturated(int64_t(b) + a));
      const ui::TRect edges{a, a, b, b};
      EXPECT_EQ(edges.Width(), Saturated(int64_t(b) - a));
      EXPECT_EQ(edges.Height(), Saturated(int64_t(b) - a));
      const ui::TRect moved = edges.Offset(b, a);
      EXPECT_EQ(moved.Left, Saturated(int64_t(a) + b));
      EXPECT_EQ(moved.Bottom, Saturated(int64_t(b) + a));
      EXPECT_EQ(ui::TPoint({a, b}).Offset(a, b), (ui::TPoint{int32_t(Saturated(2 * int64_t(a))), int32_t(Saturated(2 * int64_t(b)))}));
    }
}

// value * numerator / denominator, halves rounded away from zero, worked out by hand: what
// ScaleCoordinate gives (saturated to int32_t) and what MulDiv gives (-1 past +-kMax).
struct ScaleCase {
  int32_t value, numerator, denominator;
  int32_t scaled, mulDiv;
};
constexpr ScaleCase kScaleCases[] = {
    {948, 120, 96, 1185, 1185},
    {587, 120, 96, 734, 734},                    // 733.75
    {587, 144, 96, 881, 881},                    // 880.5: a half rounds away from zero
    {-11, 120, 96, -14, -14},                    // -13.75
    {-11, 144, 96, -17, -17},                    // -16.5
    {1, 1, 2, 1, 1},                             // 0.5
    {-1, 1, 2, -1, -1},                          // -0.5
    {1, -1, 2, -1, -1},
    {-1, -1, -2, -1, -1},                        // 1 / -2
    {16385, 120, 96, 20481, 20481},              // 20481.25
    {-16385, 144, 96, -24578, -24578},           // -24577.5
    {kMax, 1, 2, 1073741824, 1073741824},        // 1073741823.5
    {kMin, 1, 2, -1073741824, -1073741824},
    {kMax, 96, 120, 1717986918, 1717986918},     // 1717986917.6
    {-1, kMin, 96, 22369621, 22369621},          // 2^31 / 96 = 22369621.33
    {1, kMin, -96, 22369621, 22369621},
    {kMax, 1, 1, kMax, kMax},
    {kMax, -1, 1, -kMax, -kMax},
    {kMin + 1, -96, -96, kMin + 1, kMin + 1},
    {kMin + 1, kMin, kMin, kMin + 1, kMin + 1},
    {kMin, 1, kMin, 1, 1},
    {kMax, 1, kMax, 1, 1},
    {kMax, 1, kMin, -1, -1},                     // -0.9999999995: a true -1
    {1, 1, kMax, 0, 0},
    {kMax - 1, 0, 96, 0, 0},
    {0, kMax, kMin, 0, 0},
    {kMax, kMax, kMin, -2147483646, -2147483646},  // (2^31 - 1)^2 / -2^31 = -(2^31 - 2 + 2^-31)
    // Past the range: ScaleCoordinate saturates, MulDiv fails.
    {kMin, 1, 1, kMin, -1},                      // -2^31 is not within +-kMax
    {kMin, -96, -96, kMin, -1},
    {kMin, kMin, kMin, kMin, -1},
    {kMin, -1, 1, kMax, -1},                     // 2^31
    {kMax, 120, 96, kMax, -1},                   // 2684354558.75
    {kMax, kMax, 1, kMax, -1},
    {kMin, kMin, 1, kMax, -1},                   // 2^62
    {kMin, kMin, kMax, kMax, -1},                // 2^62 / (2^31 - 1) = 2^31 + 1 + a little
    {kMin, 65535, 96, kMin, -1},
};

TEST(GeometryArithmetic, ScalesAsMulDivRoundsAndSaturatesWhereItFails) {
  for (const ScaleCase& c : kScaleCases) {
    SCOPED_TRACE(std::to_string(c.value) + " * " + std::to_string(c.numerator) + " / " + std::to_string(c.denominator));
    EXPECT_EQ(ui::ScaleCoordinate(c.value, c.numerator, c.denominator), c.scaled);
    EXPECT_EQ(ui::MulDiv(c.value, c.numerator, c.denominator), c.mulDiv);
  }
  EXPECT_EQ(ui::ScaleCoordinate(587, 96, 0), 587);  // a DPI of nothing changes nothing
  EXPECT_EQ(ui::MulDiv(587, 96, 0), -1);
}

bool WithinTheRule(const ui::TRect& bounds) {
  return bounds.Left >= -kLimit && bounds.Left <= kLimit && bounds.Top >= -kLimit && bounds.Top <= kLimit &&
         bounds.Width() >= 0 && bounds.Width() <= kLimit && bounds.Height() >= 0 && bounds.Height() <= kLimit;
}

// An aligned child starts inside its parent's client area (it keeps its own height or width, so
// it may reach past the far edge when there is no room left, as it does on Windows).
bool StartsInside(const ui::TRect& child, const ui::TRect& client) {
  return child.Left >= client.Left && child.Left <= client.Right && child.Top >= client.Top && child.Top <= client.Bottom;
}

TEST(ControlGeometry, SetBoundsClampsEveryPositionAndSize) {
  ui::TControl control(nullptr);
  for (int32_t position : kExtremes)
    for (int32_t size : kExtremes) {
      control.SetBounds(position, position, size, size);
      EXPECT_EQ(control.Left(), std::clamp(position, -kLimit, kLimit)) << position;
      EXPECT_EQ(control.Top(), std::clamp(position, -kLimit, kLimit)) << position;
      EXPECT_EQ(control.Width(), std::clamp(size, 0, kLimit)) << size;
      EXPECT_EQ(control.Height(), std::clamp(size, 0, kLimit)) << size;
    }
}

// A parent of extreme size with one child of each alignment, of extreme sizes: every child stays
// within the rule, and the aligned ones start within the parent's client area.
TEST(ControlGeometry, AlignmentOfEveryKindStaysInsideTheParent) {
  for (int32_t parentSize : kExtremes)
    for (int32_t childSize : kExtremes) {
      SCOPED_TRACE("parent " + std::to_string(parentSize) + ", children " + std::to_string(childSize));
      ui::TWinControl parent(nullptr);
      parent.SetBounds(kMax, kMin, parentSize, parentSize);
      std::vector<ui::TControl*> children;
      for (ui::TAlign align : {ui::TAlign::alNone, ui::TAlign::alTop, ui::TAlign::alBottom, ui::TAlign::alLeft,
                               ui::TAlign::alRight, ui::TAlign::alClient}) {
        auto* child = new ui::TControl(nullptr);
        child->SetBounds(childSize, childSize, childSize, childSize);
        child->SetAlign(align);
        child->SetParent(&parent);
        children.push_back(child);
      }
      parent.Realign();
      for (ui::TControl* child : children) {
        EXPECT_TRUE(WithinTheRule(child->BoundsRect())) << static_cast<int>(child->Align());
        if (child->Align() != ui::TAlign::alNone) {
          EXPECT_TRUE(StartsInside(child->BoundsRect(), parent.ClientRect()));
        }
      }
      // Scaling by the extreme ratios keeps them there too.
      for (auto [m, d] : {std::pair{kMax, 1}, std::pair{1, kMax}, std::pair{kMin, 1}, std::pair{96, kMax}, std::pair{0, 96}}) {
        parent.ChangeScale(m, d);
        for (ui::TControl* child : children) EXPECT_TRUE(WithinTheRule(child->BoundsRect())) << m << "/" << d;
      }
    }
}

// A window like the program's (948 x 587 at 96 DPI, centred, img1 client-aligned and stretched
// over the real picture) with one stored value replaced.
struct StoredExtreme {
  std::string object;    // "Form1" or "img1"
  std::string property;
  int64_t value;
  std::string align = "alClient";
};

test_layouts::Bytes LayoutWith(const StoredExtreme& extreme) {
  const auto integer = [](const std::string& name, int64_t v) { return Property(name, Kind::Integer, std::to_string(v)); };
  ui::TLayoutObject form{"Form1", "TLayoutForm",
                         {integer("ClientWidth", 948), integer("ClientHeight", 587),
                          Property("Position", Kind::Identifier, "poScreenCenter"), integer("PixelsPerInch", 96)},
                         {}};
  ui::TLayoutObject image{"img1", "TImage",
                          {integer("Left", 0), integer("Top", 0), integer("Width", 948), integer("Height", 587),
                           Property("Align", Kind::Identifier, extreme.align)},
                          {}};
  const test_layouts::Bytes picture = test_layouts::PictureFile();
  ui::TLayoutProperty data{"Picture.Data", {}};
  data.Value.Type = Kind::Binary;
  data.Value.OwnedBytes = test_layouts::PictureValue("TJPEGImage", static_cast<int32_t>(picture.size()), picture);
  image.Properties.push_back(data);
  image.Properties.push_back(Property("Stretch", Kind::Boolean, "True"));
  ui::TLayoutObject& target = extreme.object == "Form1" ? form : image;
  for (ui::TLayoutProperty& p : target.Properties)
    if (p.Name == extreme.property) p.Value.Integer = extreme.value;
  form.Children.push_back(image);
  return ui::EncodeLayout(form);
}

// Every extreme in the window's client size and in img1's size under each alignment, in img1's
// position where no alignment overrides it, and the design DPI from the smallest to the largest.
std::vector<StoredExtreme> StoredExtremes() {
  std::vector<StoredExtreme> table;
  for (int32_t v : kExtremes) {
    for (const char* property : {"ClientWidth", "ClientHeight"}) table.push_back({"Form1", property, v});
    for (const char* property : {"Left", "Top"}) table.push_back({"img1", property, v, "alNone"});
    for (const char* property : {"Width", "Height"})
      for (const char* align : {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"})
        table.push_back({"img1", property, v, align});
  }
  for (int32_t dpi : {1, 2, 95, 97, kMax - 1, kMax}) table.push_back({"Form1", "PixelsPerInch", dpi});
  return table;
}

// The window's background, which is all that shows where the picture is not painted.
constexpr uint32_t kButtonFace = 0xFFF0F0F0u;

// The client side a stored extreme opens with, worked out by hand: the stored value is clamped to
// 0 .. 16384 first, then scaled by dpi / 96 (x 2 at 192 DPI) and clamped again.
int32_t ClientSideOpened(int32_t stored, int dpi) {
  struct Row {
    int32_t stored, at96, at192;
  };
  static const Row kTable[] = {
      {kMin, 0, 0},         {kMin + 1, 0, 0},       {-16385, 0, 0},        {-1, 0, 0},          {0, 0, 0},
      {1, 1, 2},            {16385, 16384, 16384},  {kMax - 1, 16384, 16384}, {kMax, 16384, 16384},
  };
  for (const Row& row : kTable)
    if (row.stored == stored) return dpi == 96 ? row.at96 : row.at192;
  ADD_FAILURE() << "no hand-worked size for " << stored;
  return -1;
}

// Each stored extreme opens with its values clamped (the window's own at 96 and at 192 DPI, where
// they are scaled), and the window is shown and painted when its surface is of a size a test can
// afford (a client area of the largest size is checked without being painted).
TEST(StoredGeometry, AbsurdValuesOpenClampedAndPaint) {
  for (int dpi : {96, 192})
    for (const StoredExtreme& extreme : StoredExtremes()) {
      if (dpi != 96 && extreme.object != "Form1") continue;
      SCOPED_TRACE(extreme.object + "." + extreme.property + " = " + std::to_string(extreme.value) + " (" + extreme.align +
                   ") at " + std::to_string(dpi) + " dpi");
      TLayoutForm::layout = LayoutWith(extreme);
      harness::DisplayConfig config;
      config.Dpi = dpi;
      harness::HeadlessApplication program(config);
      TLayoutForm* form = nullptr;
      program.App().CreateForm(form);
      harness::HeadlessWindow& window = program.MainWindow();
      const ui::TRect client = window.ClientRect();
      EXPECT_EQ(client, (ui::TRect{0, 0, form->ClientWidth(), form->ClientHeight()}));
      EXPECT_TRUE(WithinTheRule(client));
      EXPECT_TRUE(WithinTheRule(form->img1->BoundsRect()));
      if (extreme.object == "Form1" && extreme.property != "PixelsPerInch") {
        EXPECT_EQ(extreme.property == "ClientWidth" ? client.Width() : client.Height(),
                  ClientSideOpened(static_cast<int32_t>(extreme.value), dpi));
      }
      if (extreme.align == "alClient") {
        EXPECT_EQ(form->img1->BoundsRect(), client);
      }
      if (client.IsEmpty() || int64_t(client.Width()) * client.Height() > 4096 * 4096) continue;
      program.App().Run();
      EXPECT_GE(window.PaintCount(), 1);
      EXPECT_EQ(window.LastPresented(), client);
      const ui::TRect image = form->img1->BoundsRect().Intersect(client);
      if (!image.IsEmpty()) {
        EXPECT_NE(window.Pixel(image.Left, image.Top), kButtonFace) << "the picture is painted over the background";
      }
    }
}

// Centring on work areas at the ends of the screen's range, and behind frames of extreme size:
// the 948-pixel-wide client's frame lands where the centring rule puts it, or, where it is wider
// than the work area, at the area's left edge. Worked out by hand: (area width - (948 + 2 x
// frame)) / 2, rounded down, right of the area's left edge; no left where the client's corner,
// a frame right of it, lies past the range and saturates.
struct CentringCase {
  ui::TRect work;
  int32_t frame;
  std::optional<int32_t> left;
};
constexpr ui::TRect kWhole{kMin, kMin, kMax, kMax};                       // 2^32 - 1 wide
constexpr ui::TRect kLeftEnd{kMin, kMin, kMin + 100, kMin + 100};         // narrower than any frame
constexpr ui::TRect kRightEnd{kMax - 100, kMax - 100, kMax, kMax};
constexpr ui::TRect kNothing{0, 0, 0, 0};
constexpr ui::TRect kInsideOut{kMax, kMax, kMin, kMin};                   // a negative width
const CentringCase kCentringCases[] = {
    {kWhole, 0, -475},                 // (4294967295 - 948) / 2 = 2147483173.5
    {kWhole, 30, -505},                // (4294967295 - 1008) / 2 = 2147483143.5
    {kWhole, 1 << 20, -1049051},       // (4294967295 - 2098100) / 2 = 2146434597.5
    {kWhole, kMax, kMin},              // 948 + 2 x kMax is wider than the area
    {kLeftEnd, 0, kMin},
    {kLeftEnd, 30, kMin},
    {kLeftEnd, 1 << 20, kMin},
    {kLeftEnd, kMax, kMin},
    {kRightEnd, 0, kMax - 100},
    {kRightEnd, 30, kMax - 100},
    {kRightEnd, 1 << 20, std::nullopt},
    {kRightEnd, kMax, std::nullopt},
    {kNothing, 0, 0},
    {kNothing, 30, 0},
    {kNothing, 1 << 20, 0},
    {kNothing, kMax, 0},
    {kInsideOut, 0, kMax},
    {kInsideOut, 30, std::nullopt},
    {kInsideOut, 1 << 20, std::nullopt},
    {kInsideOut, kMax, std::nullopt},
};

TEST(StoredGeometry, CentresOnWorkAreasAtTheEnds) {
  for (const CentringCase& c : kCentringCases) {
    SCOPED_TRACE(std::to_string(c.work.Left) + ".." + std::to_string(c.work.Right) + ", frame " + std::to_string(c.frame));
    harness::DisplayConfig config;
    config.Screen = config.WorkArea = c.work;
    config.Frame = {c.frame, c.frame, c.frame, c.frame};
    harness::HeadlessProgram program(config);
    program.Run();
    if (c.left) {
      EXPECT_EQ(program.MainWindow().FrameBounds().Left, *c.left);
    }
    EXPECT_EQ(Form1->img1->BoundsRect(), (ui::TRect{0, 0, 948, 587}));
  }
}

TEST(HeadlessDisplay, HoldsNoPixelsUntilAWindowIsPainted) {
  harness::HeadlessProgram program;
  EXPECT_FALSE(program.MainWindow().HoldsPixels()) << "a created window";
  program.MainWindow().ResizeByUser(4000, 3000);
  EXPECT_FALSE(program.MainWindow().HoldsPixels()) << "a resized window";
  program.Run();
  EXPECT_TRUE(program.MainWindow().HoldsPixels()) << "a painted window";
  EXPECT_EQ(program.MainWindow().LastPresented(), (ui::TRect{0, 0, 4000, 3000}));
}

}  // namespace
