// The upgrade button: a push button by the factory's container form, with its status badge.
#include <gtest/gtest.h>

#include "tessel/controls/UpgradeButton.h"
#include "tessel/core/MPanel.h"
#include "tessel/core/Notifications.h"
#include "tests/support/PixelTestSupport.h"
#include "tests/tessel/core/TesselTestSupport.h"

namespace {

using namespace tessel_test;
using namespace Tessel;

class UpgradeButtonTest : public TesselTest {};

TEST_F(UpgradeButtonTest, ClicksAndShowsTheBadgeOfItsStatus) {
  // A single-colour skin, so any badge pixel stands out from the button face.
  WriteSkin("button.png", 160, 30, [](int, int) { return 0xFF303030u; });
  UpgradeButton* button = nullptr;
  auto dialog = MakeDialog(CRect(0, 0, 300, 100), [&](ProbeDialog& d, CRect) {
    auto* panel = new MPanel(&d, 50, CRect(0, 0, 300, 100));
    d.GetPaintManager().AddControl(panel, 1);
    // The button is built in the container form, through the panel's CreateControl.
    button = static_cast<UpgradeButton*>(panel->CreateControl(L"UpgradeButton", 60, CRect(20, 20, 140, 50), L"", 1, 1));
  });
  ASSERT_NE(button, nullptr);
  ASSERT_EQ(button->SetImage(L"button.png", 4), 1);
  Pump();
  // Samples x = 133, y = 26: 7 px in from the button's right edge and 6 px below its top, where
  // the badge is drawn.
  auto badge = [&] { return Headless().Snapshot(dialog->GetSafeHwnd()).PixelAt(140 - 3 - 4, 20 + 3 + 3); };
  // Status 0 shows no badge, so the pixel is the skin colour; status 1 paints the available
  // colour, within a tolerance of 8.
  EXPECT_TRUE(gfx_test::Near(badge(), 0xFF303030));
  button->SetUpgradeStatus(1);
  EXPECT_EQ(button->GetUpgradeStatus(), 1);
  Pump();
  EXPECT_TRUE(gfx_test::Near(badge(), UpgradeButton::kAvailableColor, 8)) << gfx_test::Hex(badge());
  button->SetUpgradeStatus(0);
  Pump();
  EXPECT_TRUE(gfx_test::Near(badge(), 0xFF303030));

  // A click sends a press note and then a click note, both from control 60.
  ClickAt(dialog->GetSafeHwnd(), CPoint(60, 35));
  ASSERT_EQ(dialog->notes.size(), 2u);
  EXPECT_EQ(dialog->notes[0].code, NOTIFY_PRESSED);
  EXPECT_EQ(dialog->notes[1].code, NOTIFY_CLICKED);
  EXPECT_EQ(dialog->notes[1].id, 60u);
}

}  // namespace
