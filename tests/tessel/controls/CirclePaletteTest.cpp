// The colour wheel: distances, the thumb kept on the wheel, the colour under it.
#include <gtest/gtest.h>

#include "tessel/controls/CirclePalette.h"
#include "tessel/controls/HslColor.h"
#include "tessel/core/Notifications.h"
#include "tests/tessel/core/TesselTestSupport.h"

namespace {

using namespace tessel_test;
using namespace Tessel;

class CirclePaletteTest : public TesselTest {};

TEST_F(CirclePaletteTest, ThumbStaysOnTheWheelAndTakesItsColour) {
  CirclePalette* wheel = nullptr;
  auto dialog = MakeDialog(CRect(0, 0, 300, 300), [&](ProbeDialog& d, CRect) {
    wheel = static_cast<CirclePalette*>(d.CreateControl(L"CirclePalette", 73, CRect(50, 50, 252, 252)));
  });
  ASSERT_NE(wheel, nullptr);
  EXPECT_EQ(wheel->IsEnabled(), 1);
  ASSERT_EQ(wheel->GetCentre(), CPoint(151, 151));
  ASSERT_EQ(wheel->GetRadius(), 100);
  EXPECT_EQ(wheel->GetDistanse(CPoint(151 + 30, 151 + 40)), 50);

  EXPECT_EQ(wheel->MoveThumbPos(CPoint(251, 151)), 1);  // the rim at 0°: red
  EXPECT_EQ(wheel->GetSelectColor(), 0x0000FFu);
  EXPECT_EQ(wheel->MoveThumbPos(CPoint(151, 151)), 1);  // the centre: grey
  EXPECT_EQ(wheel->GetSelectColor(), 0x7F7F7Fu);
  EXPECT_EQ(wheel->MoveThumbPos(CPoint(151, -200)), 0);  // far above: onto the rim at 90°
  EXPECT_EQ(wheel->GetThumbPos(), CPoint(151, 51));
  EXPECT_EQ(wheel->GetSelectColor(), HslToRgb(HslValue{90, 200, 100}));
  EXPECT_TRUE(dialog->Notes(NOTIFY_COLOR_PICKED).empty());

  ClickAt(dialog->GetSafeHwnd(), CPoint(151 - 100, 151));  // 180°: cyan, blue 254 (the conversion truncates)
  EXPECT_EQ(wheel->GetSelectColor(), 0xFEFF00u);
  EXPECT_EQ(dialog->Notes(NOTIFY_COLOR_PICKED).size(), 1u);
  ClickAt(dialog->GetSafeHwnd(), CPoint(52, 52));  // a corner outside the wheel
  EXPECT_EQ(dialog->Notes(NOTIFY_COLOR_PICKED).size(), 1u);

  wheel->SetSelectColor(0x00FF00);  // 120°, full saturation
  EXPECT_EQ(wheel->GetThumbPos(), CPoint(151 - 50, 151 - 87));
  Pump();
}

}  // namespace
