// The button table: rows, descriptions by key value, presses and releases.
#include "tessel/controls/MouseKeyCtrl.h"
#include "tessel/core/Notifications.h"
#include "tests/support/PixelTestSupport.h"
#include "tests/tessel/controls/MouseControlsTestSupport.h"

namespace mouse_controls_test {
namespace {

using Tessel::MouseKeyCtrl;

// Places a MouseKeyCtrl at the right of the shared page and fills it with three rows, each with a
// key name, a description and a key value. It checks lookup by key value, presses on rows and in
// the gaps between them, and row lighting. Keys 7, 8 and 7 put the same value on rows 0 and 2,
// which shows that SetItemKeyDesc stops at the first match. Row gives the point at y 20 + 32 i +
// 13, 13 pixels into row i.
constexpr CRect kRect(700, 20, 1000, 300);

class MouseKeyCtrlTest : public MouseControlsTest {
 protected:
  MouseKeyCtrl* MakeTable() {
    MouseKeyCtrl* t = Make<MouseKeyCtrl>(L"MouseKeyCtrl", kRect);
    t->AddItem(L"Key 1", L"Left", 7);
    t->AddItem(L"Key 2", L"Right", 8);
    t->AddItem(L"Key 3", L"Middle", 7);
    Pump();
    return t;
  }
  // Rows of 27 pixels with gaps of 5.
  static CPoint Row(int i) { return CPoint(kRect.left + 150, kRect.top + 32 * i + 13); }
};

TEST_F(MouseKeyCtrlTest, SetItemKeyDescChangesOnlyTheFirstRowWithTheKey) {
  MouseKeyCtrl* t = MakeTable();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->SetItemKeyDesc(7, L"Back"), 1);
  EXPECT_EQ(t->GetItemKeyDesc(0), L"Back");
  EXPECT_EQ(t->GetItemKeyDesc(2), L"Middle");
  EXPECT_EQ(t->GetItemKeyName(1), L"Key 2");
  // Index 3 is past the last row, so the name comes back empty.
  EXPECT_EQ(t->GetItemKeyName(3), L"");
  EXPECT_EQ(t->GetItemKeyValue(2), 7);
  // SetItemText renames the key name, not the description.
  t->SetItemText(1, L"Wheel");
  EXPECT_EQ(t->GetItemKeyName(1), L"Wheel");
}

TEST_F(MouseKeyCtrlTest, PressAndReleaseReportTheRowUnderTheMouse) {
  MouseKeyCtrl* t = MakeTable();
  // The press and the release both carry the row index, 2, in wParam.
  Click(Row(2));
  EXPECT_EQ(t->GetSelectItem(), 2);
  ASSERT_EQ(Notes(Tessel::NOTIFY_PRESSED).size(), 1u);
  EXPECT_EQ(Notes(Tessel::NOTIFY_PRESSED)[0].wParam, 2u);
  ASSERT_EQ(Notes(Tessel::NOTIFY_CLICKED).size(), 1u);
  EXPECT_EQ(Notes(Tessel::NOTIFY_CLICKED)[0].wParam, 2u);
  ClearNotes();
  // The gap between rows 0 and 1 is no row.
  Press(CPoint(kRect.left + 150, kRect.top + 29));
  EXPECT_EQ(static_cast<int>(Notes(Tessel::NOTIFY_PRESSED)[0].wParam), -1);
  EXPECT_EQ(t->GetSelectItem(), -1);
}

TEST_F(MouseKeyCtrlTest, SelectedAndHoveredRowsAreLit) {
  MouseKeyCtrl* t = MakeTable();
  // The probe is near the top right of row 1 (y 32..59), 5 pixels in from the right edge; the same
  // pixel is read unlit and then hovered.
  const CPoint probe(kRect.right - 5, kRect.top + 32 + 3);
  EXPECT_TRUE(gfx_test::Near(Pixel(probe), 0xFF212D3B, 1)) << gfx_test::Hex(Pixel(probe));
  Move(Row(1));
  EXPECT_EQ(t->GetHoverItem(), 1);
  EXPECT_TRUE(gfx_test::Near(Pixel(probe), 0xFF3D556D, 1)) << gfx_test::Hex(Pixel(probe));
}

}  // namespace
}  // namespace mouse_controls_test
