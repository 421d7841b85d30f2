// The hue bar: the colour of its position, grey at saturation 0, picks by mouse.
#include <gtest/gtest.h>

#include "tessel/controls/PaletteBar.h"
#include "tessel/core/Notifications.h"
#include "tests/tessel/core/TesselTestSupport.h"

namespace {

using namespace tessel_test;
using namespace Tessel;

// Creates a PaletteBar directly, not by class name, and checks how a position along it maps to a
// hue and how a hue and a saturation become a colour. It also checks how presses and drags move
// the bar and what they notify. The cases show that the bar's span of positions is its width minus
// 10: 370 gives 360 and 190 gives 180. The hue for a position is scaled by 360 over that span, so
// position 1 of a 180 span is hue 2.
class PaletteBarTest : public TesselTest {
 protected:
  void Make(CRect rect) {
    dialog = MakeDialog(CRect(0, 0, 500, 100), [&](ProbeDialog& d, CRect) {
      bar = new PaletteBar(&d, 197, rect, 1);
      d.GetPaintManager().AddControl(bar, 1);
    });
  }
  std::unique_ptr<ProbeDialog> dialog;
  PaletteBar* bar = nullptr;
};

TEST_F(PaletteBarTest, PositionGivesTheHueAndSaturationZeroGivesGrey) {
  Make(CRect(10, 10, 380, 40));  // 370 wide: 360 positions, one degree each
  // At saturation 0 the hue does not matter and the result is grey.
  EXPECT_EQ(bar->PaletteHSLToRGB(0), 0xFF7F7F7Fu);
  struct Case {
    int position, saturation;
    plat::DWORD rgb;
  } cases[] = {{0, 200, 0xFF0000FF},
               {120, 200, 0xFF00FF00},
               {240, 200, 0xFFFF0000},
               {240, 0, 0xFF7F7F7F},
               {500, 200, 0xFF0000FF}};  // clamped to 360: red again
  // Each case sets its position in turn. The last, 500, is past the span and is stored as 360, as
  // the check after the loop confirms.
  for (const Case& c : cases) {
    bar->SetCurrentHue(c.position);
    EXPECT_EQ(bar->PaletteHSLToRGB(c.saturation), c.rgb) << c.position;
  }
  EXPECT_EQ(bar->GetCurrentHue(), 360);
}

TEST_F(PaletteBarTest, HueIsTheIntegerQuotientOfPositionAndSpan) {
  Make(CRect(0, 0, 190, 30));  // span 180: position 1 is hue 2
  bar->SetCurrentHue(1);
  // Hue 2°: red full, green 2/60 of the way (8.5 -> 8).
  EXPECT_EQ(bar->PaletteHSLToRGB(200), 0xFF0008FFu);
}

TEST_F(PaletteBarTest, ANarrowBarHasOnlyHueZero) {
  // Width 8 leaves no span (8 − 10 < 0), so any position gives hue 0.
  Make(CRect(0, 0, 8, 30));
  bar->SetCurrentHue(5);
  EXPECT_EQ(bar->GetCurrentHue(), 0);
  EXPECT_EQ(bar->PaletteHSLToRGB(200), 0xFF0000FFu);
  Pump();
}

TEST_F(PaletteBarTest, PressAndDragMoveTheThumbAndTheReleaseNotifies) {
  Make(CRect(10, 10, 380, 40));
  // The bar's left edge is at 10 and x 135 maps to position 120, so position is x − 15 here; x 255
  // below maps to 240.
  Headless().MoveMouse(dialog->GetSafeHwnd(), CPoint(135, 25));  // position 120
  Pump();
  Headless().ButtonDown();
  Pump();
  EXPECT_EQ(bar->GetCurrentHue(), 120);
  // GetSelectColor returns the colour without the 0xFF alpha byte.
  EXPECT_EQ(bar->GetSelectColor(), 0x00FF00u);
  Headless().MoveMouse(dialog->GetSafeHwnd(), CPoint(255, 25));
  Pump();
  EXPECT_EQ(bar->GetCurrentHue(), 240);
  // Dragging moves the hue but sends no clicked note; only the release does. Scroll notes come
  // along the way, the last one carrying the final hue 240.
  EXPECT_TRUE(dialog->Notes(NOTIFY_CLICKED).empty());
  Headless().ButtonUp();
  Pump();
  EXPECT_EQ(dialog->Notes(NOTIFY_CLICKED).size(), 1u);
  ASSERT_FALSE(dialog->Notes(NOTIFY_SCROLL).empty());
  EXPECT_EQ(dialog->Notes(NOTIFY_SCROLL).back().wParam, 240u);

  // Setting a colour moves the bar back to that colour's hue, 120.
  bar->SetSelectColor(0x00FF00);
  EXPECT_EQ(bar->GetCurrentHue(), 120);
}

}  // namespace
