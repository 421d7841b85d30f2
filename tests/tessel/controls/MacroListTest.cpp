// The macro list: row access and selection, deletion, releases on rows and the edit button,
// right clicks and the renamer.
#include "platform/window/VirtualKeys.h"
#include "tessel/controls/MacroList.h"
#include "tessel/core/Notifications.h"
#include "tests/tessel/controls/MouseControlsTestSupport.h"

namespace mouse_controls_test {
namespace {

using Tessel::MacroList;

// Builds a MacroList on the shared mouse-test page and fills it with numbered rows whose item data
// is 100 plus the row. It checks row lookup, how the selection follows inserts and deletes,
// presses on rows and on the per-row edit button, right clicks and in-place renaming. MakeList
// loads the edit button's three-frame skin before adding rows and pumps once, so every test starts
// painted. Row and Button turn a visible row number into a dialog point, so after scrolling they
// address on-screen rows rather than list indices. Twelve rows overflow the 180-pixel height and
// bring up the vertical scroll bar.
constexpr CRect kRect(100, 20, 400, 200);  // five rows of 36

class MacroListTest : public MouseControlsTest {
 protected:
  MacroList* MakeList(int rows) {
    // A 60 × 20 skin that SetEditImage(..., 3) cuts into three 20 × 20 frames: the first grey, the
    // other two a second colour.
    WriteSkin("macro_edit.png", 60, 20, [](int x, int) { return x < 20 ? 0xFF808080u : 0xFF49FFE6u; });
    MacroList* list = Make<MacroList>(L"MacroList", kRect);
    EXPECT_EQ(list->SetEditImage(L"macro_edit.png", 3), 1);
    for (int i = 0; i < rows; ++i) list->AddString((L"Macro " + std::to_wstring(i)).c_str(), 100L + i, 0);
    Pump();
    return list;
  }
  // x is 60 pixels into the list and y is the middle of visible row i; for row 1 that is 20 + 36 +
  // 18 = 74.
  static CPoint Row(int i) { return CPoint(kRect.left + 60, kRect.top + 36 * i + 18); }
  // The edit button: 20 × 20, 15 pixels from the row's right edge.
  static CPoint Button(int i) { return CPoint(kRect.right - 25, kRect.top + 36 * i + 18); }
};

TEST_F(MacroListTest, RowsAreFoundByTextAndDataAndInsertKeepsTheSelectedRow) {
  MacroList* list = MakeList(3);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->FindString(L"Macro 2"), 2);
  EXPECT_EQ(list->FindString(L"nope"), -1);
  EXPECT_EQ(list->FindItemData(101), 1);
  EXPECT_EQ(list->GetItemData(7), 0);
  // Selects the row whose data is 102 and returns its index, 2.
  EXPECT_EQ(list->SetCurData(102), 2);
  EXPECT_EQ(list->GetCurData(), 102);
  // Rows inserted before the selection push it down: inserting at 0 moves the selected "Macro 2"
  // from index 2 to 3.
  EXPECT_EQ(list->InsertString(0, L"First", 0, 7), 0);
  EXPECT_EQ(list->GetCurSel(), 3) << "the selection stays on its row";
  // Index -1 appends, so "Last" lands at 4, after "First" and the three macros.
  EXPECT_EQ(list->InsertString(-1, L"Last", 0, 8), 4);
  EXPECT_EQ(list->GetItemText(4), L"Last");
  EXPECT_EQ(list->ModifyItemString(9, L"x"), 0);
  list->SwapItem(0, 4);
  EXPECT_EQ(list->GetItemText(0), L"Last");
  // SetCurSel returns the selection in effect; swapping rows 0 and 4 did not touch row 3, so 3 is
  // still selected.
  EXPECT_EQ(list->SetCurSel(9), 3) << "a row past the end is refused";
}

TEST_F(MacroListTest, DeletingRowsMovesTheSelectionWithThem) {
  MacroList* list = MakeList(4);
  list->SetCurSel(2);
  // Deleting a row above the selection shifts it up from 2 to 1; deleting the selected row itself
  // clears it to -1.
  EXPECT_EQ(list->DeleteItem(0), 1);
  EXPECT_EQ(list->GetCurSel(), 1);
  EXPECT_EQ(list->GetItemText(1), L"Macro 2");
  EXPECT_EQ(list->DeleteItem(1), 1);
  EXPECT_EQ(list->GetCurSel(), -1);
  // An out-of-range delete returns 0 and changes nothing.
  EXPECT_EQ(list->DeleteItem(5), 0);
  EXPECT_EQ(list->DeleteAllItems(), 1);
  EXPECT_EQ(list->GetItemCount(), 0);
  // With no selection, GetCurData gives 0.
  EXPECT_EQ(list->GetCurData(), 0);
}

TEST_F(MacroListTest, ReleaseOnTheEditButtonSends9AndElsewhere2) {
  MacroList* list = MakeList(3);
  Click(Row(1));
  EXPECT_EQ(list->GetCurSel(), 1);
  EXPECT_EQ(Notes(Tessel::NOTIFY_CLICKED).size(), 1u);
  // A release on row 2's edit button selects row 2 and sends a secondary note instead of a clicked
  // one, so the clicked count stays at 1.
  Click(Button(2));
  EXPECT_EQ(list->GetCurSel(), 2);
  EXPECT_EQ(Notes(Tessel::NOTIFY_SECONDARY).size(), 1u);
  EXPECT_EQ(Notes(Tessel::NOTIFY_CLICKED).size(), 1u);
}

TEST_F(MacroListTest, RightClickSelectsTheRowUnderTheMouse) {
  MacroList* list = MakeList(2);
  Click(Row(1), plat::MouseButton::Right);
  ASSERT_EQ(Notes(Tessel::NOTIFY_RBUTTON_ITEM).size(), 1u);
  EXPECT_EQ(Notes(Tessel::NOTIFY_RBUTTON_ITEM)[0].wParam, 1u);
  EXPECT_EQ(list->GetCurSel(), 1);
  // Only rows 0 and 1 exist, so Row(3) is empty space: the note carries -1, read back through an
  // int cast, and the selection is cleared.
  Click(Row(3), plat::MouseButton::Right);  // below the last row
  ASSERT_EQ(Notes(Tessel::NOTIFY_RBUTTON_ITEM).size(), 2u);
  EXPECT_EQ(static_cast<int>(Notes(Tessel::NOTIFY_RBUTTON_ITEM)[1].wParam), -1);
  EXPECT_EQ(list->GetCurSel(), -1);
}

TEST_F(MacroListTest, RenamingSends29WithTheRowOnlyForANewText) {
  MacroList* list = MakeList(3);
  list->SetCurSel(1);
  list->ShowEdit();
  ASSERT_NE(list->GetEditWindow(), nullptr);
  ASSERT_TRUE(list->GetEditWindow()->IsShown());
  EXPECT_EQ(list->GetEditItem(), 1);
  // The editor opens on the selected row with that row's text. The typed text then replaces it
  // entirely, as the "Sniper" result shows.
  EXPECT_EQ(list->GetEditWindow()->GetText(), L"Macro 1");
  Type(L"Sniper");
  Key(plat::VK_RETURN);
  EXPECT_FALSE(list->GetEditWindow()->IsShown());
  EXPECT_EQ(list->GetItemText(1), L"Sniper");
  ASSERT_EQ(Notes(Tessel::NOTIFY_EDIT_CLOSED).size(), 1u);
  // The close note's lParam is the renamed row.
  EXPECT_EQ(Notes(Tessel::NOTIFY_EDIT_CLOSED)[0].lParam, 1);

  list->ShowEdit();
  // When HideEdit closes the editor with the text unchanged, no close note is sent.
  list->HideEdit(0);
  EXPECT_EQ(Notes(Tessel::NOTIFY_EDIT_CLOSED).size(), 1u) << "an unchanged name is no rename";

  list->ShowEdit();
  Type(L"Dropped");
  // Escape discards the typed text and keeps the name from the last commit.
  Key(plat::VK_ESCAPE);
  EXPECT_EQ(list->GetItemText(1), L"Sniper");
  // With showing disabled, ShowEdit leaves the editor hidden.
  list->EnableShowEdit(0);
  list->ShowEdit();
  EXPECT_FALSE(list->GetEditWindow()->IsShown());
}

TEST_F(MacroListTest, RowsAreDrawnFromTheFirstVisibleRow) {
  MacroList* list = MakeList(12);
  ASSERT_TRUE(list->GetScrollVertical()->IsVisible());
  // Eight scroll steps move the view until the first visible row is past 0.
  for (int i = 0; i < 8; ++i) list->OnScroll(1, 1, Row(1));
  Pump();
  EXPECT_GT(list->GetFirstVisible(), 0);
  Click(Row(0));
  // Row(0) is the top of the view, so the click selects whichever list row is first visible, not
  // list row 0.
  EXPECT_EQ(list->GetCurSel(), list->GetFirstVisible());
}

}  // namespace
}  // namespace mouse_controls_test
