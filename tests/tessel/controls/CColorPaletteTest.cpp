// The preset grid: picks notify every time, code picks too, and SetSelectColor does not.
#include <gtest/gtest.h>

#include "tessel/controls/CColorPalette.h"
#include "tessel/core/Notifications.h"
#include "tests/support/PixelTestSupport.h"
#include "tests/tessel/core/TesselTestSupport.h"

namespace {

using namespace tessel_test;
using namespace Tessel;

class CColorPaletteTest : public TesselTest {};

TEST_F(CColorPaletteTest, PickingTheSameColourTwiceNotifiesTwice) {
  CColorPalette* palette = nullptr;
  auto dialog = MakeDialog(CRect(0, 0, 300, 120), [&](ProbeDialog& d, CRect) {
    palette = static_cast<CColorPalette*>(d.CreateControl(L"CColorPalette", 70, CRect(0, 0, 246, 100)));
  });
  ASSERT_NE(palette, nullptr);
  // The colours are given without alpha. Cell 1 paints as opaque 0xFF00FF00, while GetSelectColor
  // returns 0x00FF00.
  palette->SetColors({0x0000FF, 0x00FF00, 0xFF0000});
  Pump();
  const CRect green = palette->GetCellRect(1);
  EXPECT_TRUE(
      gfx_test::Near(Headless().Snapshot(dialog->GetSafeHwnd()).PixelAt(green.left + 12, green.top + 12), 0xFF00FF00));
  // Clicks the same cell twice. Each click must produce its own pick notification.
  for (int i = 0; i < 2; ++i) {
    ClickAt(dialog->GetSafeHwnd(), CPoint(green.left + 12, green.top + 12));
    Advance(1000);  // two picks, not a double click
  }
  EXPECT_EQ(dialog->Notes(NOTIFY_COLOR_PICKED).size(), 2u);
  EXPECT_EQ(palette->GetSelectColor(), 0x00FF00u);
  EXPECT_EQ(palette->GetSelectIndex(), 1);

  // A release off the pressed cell, or a click between cells, picks nothing.
  ClickAt(dialog->GetSafeHwnd(), CPoint(green.right + 3, green.top + 12));
  EXPECT_EQ(dialog->Notes(NOTIFY_COLOR_PICKED).size(), 2u);

  // Picking by index notifies just like a click. Index 3 is past the three colours, so it returns
  // 0 and sends nothing.
  EXPECT_EQ(palette->SetSelItemColor(2), 1);
  EXPECT_EQ(dialog->Notes(NOTIFY_COLOR_PICKED).size(), 3u);
  EXPECT_EQ(palette->GetSelectColor(), 0xFF0000u);
  EXPECT_EQ(palette->SetSelItemColor(3), 0);
  EXPECT_EQ(dialog->Notes(NOTIFY_COLOR_PICKED).size(), 3u);

  // SetSelectColor finds a matching cell's index, or gives -1 for a colour with no cell while
  // keeping that colour. Neither case sends a notification.
  palette->SetSelectColor(0x0000FF);
  EXPECT_EQ(palette->GetSelectIndex(), 0);
  palette->SetSelectColor(0x123456);
  EXPECT_EQ(palette->GetSelectIndex(), -1);
  EXPECT_EQ(palette->GetSelectColor(), 0x123456u);
  EXPECT_EQ(dialog->Notes(NOTIFY_COLOR_PICKED).size(), 3u);
  Pump();
}

}  // namespace
