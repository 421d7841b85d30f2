// The colour combo: its swatch and the button notifications.
#include <gtest/gtest.h>

#include "tessel/controls/CColorCombo.h"
#include "tessel/core/Notifications.h"
#include "tests/support/PixelTestSupport.h"
#include "tests/tessel/core/TesselTestSupport.h"

namespace {

using namespace tessel_test;
using namespace Tessel;

class CColorComboTest : public TesselTest {};

TEST_F(CColorComboTest, ShowsItsColourAndClicksLikeAButton) {
  // The four 40-pixel frames each get brighter by 0x101010. That lets a sample tell the normal
  // frame from the hover frame.
  WriteSkin("combo.png", 160, 30,
            [](int x, int) { return 0xFF202020u + static_cast<std::uint32_t>(x / 40) * 0x101010u; });
  CColorCombo* combo = nullptr;
  auto dialog = MakeDialog(CRect(0, 0, 200, 60), [&](ProbeDialog& d, CRect) {
    // The combo is constructed directly and registered with the paint manager, instead of going
    // through CreateControl.
    combo = new CColorCombo(&d, 74, CRect(10, 10, 150, 40), L"", 1, 1);
    d.GetPaintManager().AddControl(combo, 1);
  });
  ASSERT_EQ(combo->SetImage(L"combo.png", 4), 1);
  combo->SetAreaColor(gfx::Color(0xFF27D0FBu));
  Pump();
  auto at = [&](int x, int y) { return Headless().Snapshot(dialog->GetSafeHwnd()).PixelAt(x, y); };
  // x 60 is in the swatch, which shows the area colour. x 140 is in the drop-button part, which
  // shows frame 0.
  EXPECT_TRUE(gfx_test::Near(at(60, 25), 0xFF27D0FB));
  EXPECT_TRUE(gfx_test::Near(at(140, 25), 0xFF202020)) << "the drop button's part shows the frame";

  ClickAt(dialog->GetSafeHwnd(), CPoint(60, 25));
  EXPECT_EQ(dialog->Notes(NOTIFY_PRESSED).size(), 1u);
  EXPECT_EQ(dialog->Notes(NOTIFY_CLICKED).size(), 1u);
  EXPECT_EQ(combo->GetState(), CColorCombo::kHover);
  // After the click the cursor is still over the combo, so it is in the hover state and the drop
  // part shows frame 1.
  EXPECT_TRUE(gfx_test::Near(at(140, 25), 0xFF303030)) << gfx_test::Hex(at(140, 25));

  // A press released outside is no click.
  Advance(1000);
  // Moving the clock 1000 ms keeps this press from joining the earlier click.
  Headless().MoveMouse(dialog->GetSafeHwnd(), CPoint(60, 25));
  Pump();
  Headless().ButtonDown();
  Pump();
  Headless().MoveMouse(dialog->GetSafeHwnd(), CPoint(190, 55));
  Pump();
  Headless().ButtonUp();
  Pump();
  // The press still counts, but releasing at (190,55), outside the combo, adds no click and leaves
  // the combo in the normal state.
  EXPECT_EQ(dialog->Notes(NOTIFY_PRESSED).size(), 2u);
  EXPECT_EQ(dialog->Notes(NOTIFY_CLICKED).size(), 1u);
  EXPECT_EQ(combo->GetState(), CColorCombo::kNormal);

  combo->SetEnabled(0);
  ClickAt(dialog->GetSafeHwnd(), CPoint(60, 25));
  // A disabled combo ignores the press entirely and stays disabled.
  EXPECT_EQ(dialog->Notes(NOTIFY_PRESSED).size(), 2u);
  EXPECT_EQ(combo->GetState(), CColorCombo::kDisabled);
}

}  // namespace
