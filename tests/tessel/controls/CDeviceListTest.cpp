// The device list: the state rules, the selection rule, clicks on cards and what a card shows.
#include <gtest/gtest.h>

#include "tessel/controls/CDeviceList.h"
#include "tessel/core/Manager.h"
#include "tessel/core/Notifications.h"
#include "tests/support/PixelTestSupport.h"
#include "tests/tessel/core/TesselTestSupport.h"

namespace {

using namespace tessel_test;
using namespace Tessel;

// These are the battery skin colours, as in the battery control test, for the cards' battery
// gauge.
constexpr std::uint32_t kBody = 0xFF404040, kLevel = 0xFF00FF00;

// Each test gets list control 57, filling a 1100 x 700 dialog and starting empty.
class CDeviceListTest : public TesselTest {
 protected:
  void SetUp() override {
    TesselTest::SetUp();
    dialog = MakeDialog(CRect(0, 0, 1100, 700), [&](ProbeDialog& d, CRect) {
      list = static_cast<CDeviceList*>(d.CreateControl(L"CDeviceList", 57, CRect(0, 0, 1100, 700)));
    });
    ASSERT_NE(list, nullptr);
  }
  // Three models with keys 101, 102, 103.
  void AddThree() {
    // AddDevice returns each new row's index, in the order the rows were added.
    EXPECT_EQ(list->AddDevice(L"Kestrel", 101, L""), 0);
    EXPECT_EQ(list->AddDevice(L"Merlin", 102, L""), 1);
    EXPECT_EQ(list->AddDevice(L"Hobby", 103, L""), 2);
  }
  std::uint32_t At(int x, int y) { return Headless().Snapshot(dialog->GetSafeHwnd()).PixelAt(x, y); }

  std::unique_ptr<ProbeDialog> dialog;
  CDeviceList* list = nullptr;
};

TEST_F(CDeviceListTest, AnOnlineDeviceKeepsItsStateWhenANewNonZeroModeArrives) {
  AddThree();
  // A newly added device starts in state 0.
  EXPECT_EQ(list->GetDeviceState(101), 0);
  list->SetDeviceState(101, 0, 1);
  ASSERT_EQ(list->GetDeviceState(101), 1);
  // Once 101 reads 1, calls with a third argument of 1 or 2 leave it at 1, whatever the second
  // argument is.
  list->SetDeviceState(101, 2, 1);
  list->SetDeviceState(101, 1, 2);
  EXPECT_EQ(list->GetDeviceState(101), 1) << "state 1 and a non-zero mode: unchanged";
  list->SetDeviceState(101, 0, 0);
  EXPECT_EQ(list->GetDeviceState(101), 0) << "mode 0 always applies";
  // 102 is in state 0, so it takes mode 2, then mode 1, and ends at 1.
  list->SetDeviceState(102, 1, 2);
  list->SetDeviceState(102, 1, 1);
  EXPECT_EQ(list->GetDeviceState(102), 1) << "a device not in state 1 takes any mode";
  // An unknown key is ignored and reads back as 0.
  list->SetDeviceState(999, 0, 1);
  EXPECT_EQ(list->GetDeviceState(999), 0);
  // Setting every device to 0 takes them all offline but keeps all three rows.
  list->SetAllDeviceState(0);
  EXPECT_EQ(list->GetOnlineDevCount(), 0);
  EXPECT_EQ(list->GetItemCount(), 3);
}

TEST_F(CDeviceListTest, SelectionFallsBackToTheFirstOnlineDevice) {
  EXPECT_EQ(list->GetSelectDevice(), 0) << "empty list";
  AddThree();
  EXPECT_EQ(list->GetSelectItem(), -1);
  // With no selected row, the first device's key is reported.
  EXPECT_EQ(list->GetSelectDevice(), 101) << "no selection: the first device";
  list->SetDeviceState(102, 0, 1);
  // Both 102 and 103 come online this way, whatever the second argument is.
  list->SetDeviceState(103, 1, 1);
  EXPECT_EQ(list->GetOnlineDevCount(), 2);

  list->SetSelectDevice(103);
  EXPECT_EQ(list->GetSelectItem(), 2);
  // 101 is offline, so selecting it falls back to the first online device, 102 at row 1.
  list->SetSelectDevice(101);  // offline
  EXPECT_EQ(list->GetSelectItem(), 1);
  EXPECT_EQ(list->GetSelectDevice(), 102);
  // An unknown key leaves the current selection in place.
  list->SetSelectDevice(555);  // unknown
  EXPECT_EQ(list->GetSelectDevice(), 102);

  list->SetAllDeviceState(0);
  list->SetSelectDevice(102);
  // With nothing online the row index is -1. GetSelectDevice still falls back to the first
  // device's key, 101.
  EXPECT_EQ(list->GetSelectItem(), -1) << "nothing online";
  EXPECT_EQ(list->GetSelectDevice(), 101);

  list->SetDeviceState(103, 0, 1);
  list->SetSelectDevice(103);
  // Clearing removes the rows and the selection. The key then reads 0, as it does for an empty
  // list.
  list->ClearList();
  EXPECT_EQ(list->GetSelectItem(), -1);
  EXPECT_EQ(list->GetSelectDevice(), 0);
  EXPECT_EQ(list->GetItemCount(), 0);
  Pump();  // draws an empty list
}

TEST_F(CDeviceListTest, CardsAreLaidOutBySizeAndAClickOnAnOnlineCardSelectsAndNotifies) {
  AddThree();
  list->SetDeviceState(102, 0, 1);
  Pump();
  // One card: 770 x 530, left (1100 - 770 - 60) / 2, top (700 - 530) / 2.
  EXPECT_EQ(list->GetItemRect(1), CRect(135, 85, 905, 615));
  // Only online devices get a card, so an offline device's rectangle is empty.
  EXPECT_TRUE(list->GetItemRect(0).IsRectEmpty());

  // With two cards, each is 500 x 400. They are spaced with a 30-pixel gap (20..520 and
  // 550..1050), and the top is (700 - 400) / 2 = 150.
  list->SetDeviceState(103, 0, -1);  // drawn, but not online
  Pump();
  EXPECT_EQ(list->GetItemRect(1), CRect(20, 150, 520, 550));
  EXPECT_EQ(list->GetItemRect(2), CRect(550, 150, 1050, 550));

  // (300,300) lies inside card 1, which is online. The click selects it and notifies with the
  // list's id.
  ClickAt(dialog->GetSafeHwnd(), CPoint(300, 300));
  EXPECT_EQ(list->GetSelectItem(), 1);
  ASSERT_EQ(dialog->Notes(NOTIFY_CLICKED).size(), 1u);
  EXPECT_EQ(dialog->Notes(NOTIFY_CLICKED)[0].id, 57u);

  // (800,300) lies inside card 2.
  ClickAt(dialog->GetSafeHwnd(), CPoint(800, 300));
  EXPECT_EQ(list->GetSelectItem(), 2) << "an offline card is selected";
  EXPECT_EQ(dialog->Notes(NOTIFY_CLICKED).size(), 1u) << "without a notification";

  // x 535 falls in the 520..550 gap between the two cards.
  ClickAt(dialog->GetSafeHwnd(), CPoint(535, 300));  // between the cards
  EXPECT_EQ(list->GetSelectItem(), 2);
  EXPECT_EQ(dialog->Notes(NOTIFY_CLICKED).size(), 1u);
}

TEST_F(CDeviceListTest, TheSelectedCardIsFilledWithTheAccentAndShowsItsBattery) {
  WriteSkin("bkg.png", 49, 22, [](int, int) { return kBody; });
  WriteSkin("level.png", 36, 14, [](int, int) { return kLevel; });
  WriteSkin("bolt.png", 12, 20, [](int, int) { return 0xFFFFFF00; });
  // Each battery setter returns 1 on a successful load. A missing file returns 0.
  ASSERT_EQ(list->SetBatteryBkg(L"bkg.png"), 1);
  ASSERT_EQ(list->SetBatteryIcon(L"level.png", L"bolt.png"), 1);
  EXPECT_EQ(list->SetBatteryBkg(L"missing.png"), 0);
  AddThree();
  list->SetDeviceState(101, 0, 1);
  list->SetDeviceState(102, 1, 1);
  // 101 is set to a full battery and 102 to level 24. 101 is then selected, so card a is the
  // selected card.
  list->SetDeviceBattery(101, 1, 100);
  list->SetDeviceBattery(102, 1, 24);
  list->SetSelectDevice(101);
  Pump();
  const CRect a = list->GetItemRect(0), b = list->GetItemRect(1);
  // The accent colour is compared with its alpha forced to opaque.
  const gfx::Color accent = Manager::GetSelectColor();
  EXPECT_TRUE(gfx_test::Near(At(a.left + 10, a.top + 100), accent.GetValue() | 0xFF000000u, 2))
      << gfx_test::Hex(At(a.left + 10, a.top + 100));
  // With a tolerance of 40, this shows the unselected card is not a near-match for the accent.
  EXPECT_FALSE(gfx_test::Near(At(b.left + 10, b.top + 100), accent.GetValue() | 0xFF000000u, 40));

  // Five segments from right - 226 at a pitch of 8, all inside the 49-pixel body.
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(gfx_test::Near(At(a.right - 226 + i * 8 + 3, a.top + 30), kLevel)) << i;
  // 46 is still inside the 49-pixel body, but past the last segment, which ends at 4 + 4 * 8 + 6 =
  // 42.
  EXPECT_TRUE(gfx_test::Near(At(a.right - 230 + 46, a.top + 30), kBody));
  // Charging by cable: the bolt follows the body.
  EXPECT_TRUE(gfx_test::Near(At(a.right - 230 + 49 + 5, a.top + 36), 0xFFFFFF00));
  // Level 24: the red bar; through the receiver no bolt.
  EXPECT_TRUE(gfx_test::Near(At(b.right - 226 + 2, b.top + 30), 0xFFFF0000));
  EXPECT_TRUE(gfx_test::Near(At(b.right - 226 + 8 + 3, b.top + 30), kBody));
  EXPECT_FALSE(gfx_test::Near(At(b.right - 230 + 49 + 5, b.top + 36), 0xFFFFFF00));
  // The mode box's white frame.
  EXPECT_TRUE(gfx_test::Near(At(a.right - 150, a.top + 35), 0xFFFFFFFF, 8))
      << gfx_test::Hex(At(a.right - 150, a.top + 35));
}

}  // namespace
