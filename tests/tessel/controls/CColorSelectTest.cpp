// The colour row: a click notifies 27 every time; SetColorIndex selects silently.
#include <gtest/gtest.h>

#include "tessel/controls/CColorSelect.h"
#include "tessel/core/Notifications.h"
#include "tests/tessel/core/TesselTestSupport.h"

namespace {

using namespace tessel_test;
using namespace Tessel;

class CColorSelectTest : public TesselTest {};

TEST_F(CColorSelectTest, ClicksNotifyEachTimeAndCodeSelectionIsSilent) {
  CColorSelect* row = nullptr;
  auto dialog = MakeDialog(CRect(0, 0, 300, 60), [&](ProbeDialog& d, CRect) {
    row = static_cast<CColorSelect*>(d.CreateControl(L"CColorSelect", 71, CRect(10, 10, 290, 40)));
  });
  ASSERT_NE(row, nullptr);
  // The click point is the middle of item 2, and y 25 is the middle of the row's 10..40 span.
  const CRect third = row->GetItemRect(2);
  for (int i = 0; i < 2; ++i) ClickAt(dialog->GetSafeHwnd(), CPoint(third.left + third.Width() / 2, 25));
  EXPECT_EQ(dialog->Notes(NOTIFY_COLOR_PICKED).size(), 2u);
  EXPECT_EQ(row->GetColorIndex(), 2);
  EXPECT_EQ(row->GetSelectColor(), row->GetColors()[2]);

  row->SetColorIndex(0);
  EXPECT_EQ(row->GetSelectColor(), row->GetColors()[0]);
  // Index 99 is out of range, so the selection stays at 0.
  row->SetColorIndex(99);
  EXPECT_EQ(row->GetColorIndex(), 0);
  // Setting the colour 0x00FF00 selects item 1 of the row's default colours, still with no
  // notification.
  row->SetSelectColor(0x00FF00);
  EXPECT_EQ(row->GetColorIndex(), 1);
  EXPECT_EQ(dialog->Notes(NOTIFY_COLOR_PICKED).size(), 2u);
  // Picking by index does notify, giving the third pick.
  EXPECT_EQ(row->SetSelItemColor(5), 1);
  EXPECT_EQ(dialog->Notes(NOTIFY_COLOR_PICKED).size(), 3u);

  // With only one colour left, the old index 1 no longer exists, so the selection becomes -1.
  row->SetColors({0x111111});
  EXPECT_EQ(row->GetColorIndex(), -1) << "the selected item is gone";
  Pump();
}

}  // namespace
