// The HSL palette: its defaults, picks in the field and in the lightness bar.
#include <gtest/gtest.h>

#include "tessel/controls/MPalette.h"
#include "tessel/core/Notifications.h"
#include "tests/support/PixelTestSupport.h"
#include "tests/tessel/core/TesselTestSupport.h"

namespace {

using namespace tessel_test;
using namespace Tessel;

class MPaletteTest : public TesselTest {};

TEST_F(MPaletteTest, StartsAtItsDefaultsAndPicksHueSaturationAndLightness) {
  MPalette* palette = nullptr;
  auto dialog = MakeDialog(CRect(0, 0, 450, 200), [&](ProbeDialog& d, CRect) {
    palette = static_cast<MPalette*>(d.CreateControl(L"MPalette", 72, CRect(0, 0, 399, 180)));
  });
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(palette->GetHsl(), (HslValue{180, 200, 120}));
  EXPECT_EQ(palette->GetSelectColor(), HslToRgb(HslValue{180, 200, 120}));
  EXPECT_EQ(palette->GetPalletHeight(), 150);
  EXPECT_EQ(palette->GetPaletteRect(), CRect(0, 0, 361, 150));
  Pump();
  // The field's top row is at full saturation: x = 120 is hue 120, green.
  const gfx::Surface shot = Headless().Snapshot(dialog->GetSafeHwnd());
  EXPECT_TRUE(gfx_test::Near(shot.PixelAt(120, 0), 0xFF00FF00, 2)) << gfx_test::Hex(shot.PixelAt(120, 0));

  ClickAt(dialog->GetSafeHwnd(), CPoint(240, 0));  // hue 240 at saturation 200
  EXPECT_EQ(palette->GetHsl(), (HslValue{240, 200, 120}));
  const auto picks = dialog->Notes(NOTIFY_COLOR_PICKED).size();
  EXPECT_GE(picks, 1u);
  palette->SetPalletHeight(201);  // one lightness unit per pixel
  const CRect bar = palette->GetBarRect();
  Advance(1000);
  ClickAt(dialog->GetSafeHwnd(), CPoint(bar.left + 8, bar.top + 100));  // lightness 100
  EXPECT_EQ(palette->GetHsl().lightness, 100);
  EXPECT_EQ(palette->GetSelectColor(), 0xFF0000u);
  EXPECT_GT(dialog->Notes(NOTIFY_COLOR_PICKED).size(), picks);

  palette->SetSelectColor(0x00FF00);
  EXPECT_EQ(palette->GetHsl(), (HslValue{120, 200, 100}));
  EXPECT_EQ(palette->GetBarRect().Height(), 201);
  Pump();
}

}  // namespace
