// The report-rate cards: selection by key value, presses and releases, item access.
#include "tessel/controls/ReporteCtrl.h"
#include "tessel/core/Notifications.h"
#include "tests/support/PixelTestSupport.h"
#include "tests/tessel/controls/MouseControlsTestSupport.h"

namespace mouse_controls_test {
namespace {

using Tessel::ReporteCtrl;

// Client rectangle of the control, 590 px wide and 27 px tall; At builds its points from this
// rectangle's left and top.
constexpr CRect kRect(10, 50, 600, 77);

class ReporteCtrlTest : public MouseControlsTest {
 protected:
  // Four cards whose key values 0..3 equal their indices, so key lookups and index lookups give
  // the same numbers here.
  ReporteCtrl* MakeRates() {
    ReporteCtrl* r = Make<ReporteCtrl>(L"ReporteCtrl", kRect);
    r->AddItem(L"125Hz", 0, 0x0000FF);
    r->AddItem(L"250Hz", 1, 0x00FF00);
    r->AddItem(L"500Hz", 2, 0xFF0000);
    r->AddItem(L"1000Hz", 3, 0x00FFFF);
    // Pump lets the added items be laid out and painted before a test reads state or pixels.
    Pump();
    return r;
  }
  // A point of card i (relative to the card's left edge at x = 11 + 130 i).
  static CPoint At(int item, int x) { return CPoint(kRect.left + 11 + 130 * item + x, kRect.top + 13); }
};

// A fresh control has no selection (-1); selecting by key 2 picks index 2, and the unknown key 9
// leaves index 2 selected.
TEST_F(ReporteCtrlTest, SelectionByKeyValueKeepsTheOldOneForAnUnknownKey) {
  ReporteCtrl* r = MakeRates();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->GetSelectItem(), -1);
  r->SetSelectItemValue(2);
  EXPECT_EQ(r->GetSelectItem(), 2);
  Pump();
  r->SetSelectItemValue(9);
  EXPECT_EQ(r->GetSelectItem(), 2);
  EXPECT_EQ(r->GetUpdate(), 0) << "it redraws in any case";
}

TEST_F(ReporteCtrlTest, ItemAccessOutOfRange) {
  ReporteCtrl* r = MakeRates();
  // Index 3 has key 3, while indices 4 and -1 are out of range and read as key 0 and an empty
  // name.
  EXPECT_EQ(r->GetItemKeyValue(3), 3);
  EXPECT_EQ(r->GetItemKeyValue(4), 0);
  EXPECT_EQ(r->GetItemKeyValue(-1), 0);
  EXPECT_EQ(r->GetItemKeyName(1), L"250Hz");
  EXPECT_EQ(r->GetItemKeyName(9), L"");
  Pump();
  r->SetItemText(1, L"250Hz");
  EXPECT_EQ(r->GetUpdate(), 1) << "an unchanged text does not redraw";
  r->SetItemText(1, L"250 Hz");
  EXPECT_EQ(r->GetItemKeyName(1), L"250 Hz");
  // DeleteAllItems returns 1, leaves no items and clears the selection back to -1.
  EXPECT_EQ(r->DeleteAllItems(), 1);
  EXPECT_EQ(r->GetItemCount(), 0);
  EXPECT_EQ(r->GetSelectItem(), -1);
}

TEST_F(ReporteCtrlTest, PressSends1AndReleaseSends2WithTheIndex) {
  ReporteCtrl* r = MakeRates();
  // At(3, 50) is x = 10 + 11 + 390 + 50 = 461, inside the fourth card; the press sends
  // NOTIFY_PRESSED and the release NOTIFY_CLICKED, each with index 3 in wParam.
  Click(At(3, 50));
  EXPECT_EQ(r->GetSelectItem(), 3);
  ASSERT_EQ(Notes(Tessel::NOTIFY_PRESSED).size(), 1u);
  EXPECT_EQ(Notes(Tessel::NOTIFY_PRESSED)[0].wParam, 3u);
  ASSERT_EQ(Notes(Tessel::NOTIFY_CLICKED).size(), 1u);
  EXPECT_EQ(Notes(Tessel::NOTIFY_CLICKED)[0].wParam, 3u);
  EXPECT_EQ(Notes(Tessel::NOTIFY_CLICKED)[0].lParam, 0);
  ClearNotes();
  // Offset 115 into a 130 px pitch lies past the card's right edge, so the press and release hit
  // nothing: there are no notifications and the selection stays 3.
  Click(At(3, 115));  // between two cards
  EXPECT_TRUE(m_dialog->notes.empty());
  EXPECT_EQ(r->GetSelectItem(), 3);
}

TEST_F(ReporteCtrlTest, EachCardShowsItsColourBar) {
  MakeRates();
  // Card colours are 0xBBGGRR values: card 1's 0x00FF00 reads as ARGB green, and card 2's 0xFF0000
  // reads as ARGB 0xFF0000FF, i.e. blue.
  EXPECT_TRUE(gfx_test::Near(Pixel(At(1, 12)), 0xFF00FF00, 2)) << gfx_test::Hex(Pixel(At(1, 12)));
  EXPECT_TRUE(gfx_test::Near(Pixel(At(2, 12)), 0xFF0000FF, 2)) << gfx_test::Hex(Pixel(At(2, 12)));
}

}  // namespace
}  // namespace mouse_controls_test
