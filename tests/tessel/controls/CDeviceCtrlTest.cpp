// The device tile: button states and notifications, the dimmed offline look.
#include <gtest/gtest.h>

#include "tessel/controls/CDeviceCtrl.h"
#include "tessel/core/Notifications.h"
#include "tests/support/PixelTestSupport.h"
#include "tests/tessel/core/TesselTestSupport.h"

namespace {

using namespace tessel_test;
using namespace Tessel;

class CDeviceCtrlTest : public TesselTest {};

TEST_F(CDeviceCtrlTest, ClicksAsAButtonAndDimsWhileOffline) {
  // The image is one solid colour, so dimming shows up as a plain change of the sampled value.
  WriteSkin("mouse.png", 40, 40, [](int, int) { return 0xFF00C0FFu; });
  CDeviceCtrl* tile = nullptr;
  auto dialog = MakeDialog(CRect(0, 0, 200, 200), [&](ProbeDialog& d, CRect) {
    // The tile is built directly and registered with the paint manager, like the colour combo.
    tile = new CDeviceCtrl(&d, 75, CRect(20, 20, 140, 140), L"Kestrel", 1, 1);
    d.GetPaintManager().AddControl(tile, 1);
  });
  ASSERT_EQ(tile->SetImage(L"mouse.png", 1), 1);
  tile->SetDeviceStatus(1);
  Pump();
  auto at = [&](int x, int y) { return Headless().Snapshot(dialog->GetSafeHwnd()).PixelAt(x, y); };
  EXPECT_TRUE(gfx_test::Near(at(80, 80), 0xFF00C0FF)) << gfx_test::Hex(at(80, 80));
  tile->SetDeviceStatus(0);
  Pump();
  // Offline, each channel drops to about half: 0xC0 becomes 0x60 and 0xFF becomes 0x80, within a
  // tolerance of 2.
  EXPECT_TRUE(gfx_test::Near(at(80, 80), 0xFF006080, 2)) << gfx_test::Hex(at(80, 80));

  // An offline tile still presses and clicks like a button.
  ClickAt(dialog->GetSafeHwnd(), CPoint(80, 80));
  EXPECT_EQ(dialog->Notes(NOTIFY_PRESSED).size(), 1u);
  EXPECT_EQ(dialog->Notes(NOTIFY_CLICKED).size(), 1u);
  EXPECT_EQ(tile->GetState(), CDeviceCtrl::kHover);
  // Moving the cursor off the tile returns it to the normal state.
  Headless().MoveMouse(dialog->GetSafeHwnd(), CPoint(180, 180));
  Pump();
  EXPECT_EQ(tile->GetState(), CDeviceCtrl::kNormal);

  // Once disabled, the tile reports the disabled state and the press sends no notification.
  tile->SetShowMode(1);
  tile->SetEnabled(0);
  EXPECT_EQ(tile->GetState(), CDeviceCtrl::kDisabled);
  ClickAt(dialog->GetSafeHwnd(), CPoint(80, 80));
  EXPECT_EQ(dialog->Notes(NOTIFY_PRESSED).size(), 1u);
}

}  // namespace
