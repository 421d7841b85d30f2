// The macro event list: scrolling on add and insert, time stamps, the time editor, presses and
// right clicks.
#include "platform/window/VirtualKeys.h"
#include "tessel/controls/CRecordList.h"
#include "tessel/core/Notifications.h"
#include "tests/tessel/controls/MouseControlsTestSupport.h"

namespace mouse_controls_test {
namespace {

using Tessel::CRecordList;

constexpr CRect kRect(450, 20, 850, 200);  // six rows of 30

class CRecordListTest : public MouseControlsTest {
 protected:
  // Builds a list in kRect through the shared fixture's Make helper.
  CRecordList* MakeList() { return Make<CRecordList>(L"CRecordList", kRect); }
  // Returns the centre of row i, 160 pixels in from the left, using the 30-pixel row height.
  static CPoint Row(int i) { return CPoint(kRect.left + 160, kRect.top + 30 * i + 15); }
  static CPoint TimeCell(int i) { return CPoint(kRect.left + 250, kRect.top + 30 * i + 15); }
};

TEST_F(CRecordListTest, UpdateDelayTimeOnAnEmptyListFails) {
  CRecordList* list = MakeList();
  ASSERT_NE(list, nullptr);
  // On an empty list the call returns false and adds no row.
  EXPECT_FALSE(list->UpdateDelayTime(50));
  EXPECT_EQ(list->GetItemCount(), 0);
  list->AddString(L"A down", 2, 65, 0);
  list->AddString(L"delay", 1, 0, 0);
  // Only row 1, added with type 1, takes the delay of 50. Rows 0 and 2 read 0, and the event count
  // is 1.
  EXPECT_TRUE(list->UpdateDelayTime(50));
  EXPECT_EQ(list->GetRecrodTimeStamp(1), 50);
  EXPECT_EQ(list->GetRecrodTimeStamp(0), 0);
  EXPECT_EQ(list->GetRecrodTimeStamp(2), 0);
  EXPECT_EQ(list->GetEventCount(), 1);
}

TEST_F(CRecordListTest, AddScrollsToTheEndAndInsertDoesNot) {
  CRecordList* list = MakeList();
  // Inserting at -1 appends ten rows without scrolling, so the first visible row stays 0 even
  // though the scroll bar appears.
  for (int i = 0; i < 10; ++i) list->InsertString(-1, L"event", 2, i, i);
  Pump();
  EXPECT_TRUE(list->GetScrollVertical()->IsVisible());
  EXPECT_EQ(list->GetFirstVisible(), 0);
  // An insert in the middle also keeps the top row.
  list->InsertString(3, L"inserted", 2, 99, 99);
  Pump();
  EXPECT_EQ(list->GetFirstVisible(), 0);
  // AddString scrolls to the end. There are 12 rows and 6 fit, so the first visible row is 12 - 6
  // = 6.
  list->AddString(L"added", 3, 1, 100);
  Pump();
  // 12 rows of 30 in 180 pixels: the last six are shown.
  EXPECT_EQ(list->GetFirstVisible(), 6);
  EXPECT_FALSE(list->GetItemRect(11).IsRectEmpty());
  EXPECT_TRUE(list->GetItemRect(0).IsRectEmpty());
}

TEST_F(CRecordListTest, DeleteTimeStampRemovesPressAndReleaseTogether) {
  CRecordList* list = MakeList();
  list->AddString(L"A down", 2, 65, 10);
  list->AddString(L"A up", 3, 65, 10);
  list->AddString(L"B down", 2, 66, 20);
  list->SetCurSel(2);
  // Both rows stamped 10 go, leaving only "B down". The selection was on row 2, which no longer
  // exists, so it becomes -1.
  list->DeleteTimeStamp(10);
  ASSERT_EQ(list->GetItemCount(), 1);
  plat::CString text;
  int type = 0, key = 0, time = 0;
  ASSERT_TRUE(list->GetRecordInfo(0, text, type, key, time));
  EXPECT_EQ(text, L"B down");
  EXPECT_EQ(list->GetCurSel(), -1);
  // Reading past the last row returns false.
  EXPECT_FALSE(list->GetRecordInfo(1, text, type, key, time));
}

TEST_F(CRecordListTest, UpdateTimeStampStopsAtThePressOfTheSameKey) {
  CRecordList* list = MakeList();
  list->AddString(L"A down", 2, 65, 1);  // an earlier press of A: untouched
  list->AddString(L"A up", 3, 65, 1);
  list->AddString(L"A down", 2, 65, 2);
  list->AddString(L"B up", 3, 66, 2);
  list->AddString(L"A up", 3, 65, 2);
  // Only key 65's rows from the latest press onward get 7: rows 2 and 4. B's row between them
  // keeps 2, and the earlier pair keeps 1.
  list->UpdateTimeStamp(3, 65, 7);
  const int expected[] = {1, 1, 7, 2, 7};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(list->GetRecrodTimeStamp(i), expected[i]) << i;
  // The row stamped 7 with type 2 is row 2. It takes the new text and key, while row 4 keeps key
  // 65.
  list->SetRecordInfo(7, 2, L"C down", 67);
  auto items = list->GetRecordItems();
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(items[2]->text, L"C down");
  EXPECT_EQ(items[2]->key, 67);
  EXPECT_EQ(items[4]->key, 65);
}

TEST_F(CRecordListTest, TheTimeEditorClampsTo10And65535) {
  struct Case {
    const wchar_t* typed;
    int stored;
    bool notified;
  } cases[] = {{L"5", 10, true}, {L"70000", 65535, true}, {L"250", 250, true}, {L"100", 100, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.typed, k.typed + std::wcslen(k.typed)));
    // Each case gets a fresh list with one press and release pair, and the editor is opened on row
    // 1.
    CRecordList* list = MakeList();
    list->AddString(L"A down", 2, 65, 100);
    list->AddString(L"A up", 3, 65, 100);
    list->SetCurSel(1);
    list->ShowEdit();
    ASSERT_EQ(Notes(Tessel::NOTIFY_EDIT_OPENED).size(), 1u);
    EXPECT_EQ(list->GetEditText(), L"100");
    Type(k.typed);
    list->HideEdit(0);  // the edited row is still selected: nothing yet
    ASSERT_TRUE(list->GetEditWindow()->IsShown());
    // Return commits the typed value and hides the editor. Only row 1's stamp changes.
    Key(plat::VK_RETURN);
    EXPECT_FALSE(list->GetEditWindow()->IsShown());
    EXPECT_EQ(list->GetRecrodTimeStamp(1), k.stored);
    EXPECT_EQ(list->GetRecrodTimeStamp(0), 100);
    ASSERT_EQ(Notes(Tessel::NOTIFY_EDIT_CLOSED).size(), k.notified ? 1u : 0u);
    if (k.notified) {
      EXPECT_EQ(Notes(Tessel::NOTIFY_EDIT_CLOSED)[0].lParam, 1);
    }
  }
}

TEST_F(CRecordListTest, SelectingAnotherRowCommitsTheEditor) {
  CRecordList* list = MakeList();
  list->AddString(L"A down", 2, 65, 100);
  list->AddString(L"A up", 3, 65, 100);
  list->SetCurSel(0);
  list->ShowEdit();
  Type(L"300");
  // Clicking row 1 while editing row 0 commits 300 into row 0, moves the selection, and sends one
  // closed notification.
  Click(Row(1));
  EXPECT_EQ(list->GetRecrodTimeStamp(0), 300);
  EXPECT_EQ(list->GetCurSel(), 1);
  EXPECT_EQ(Notes(Tessel::NOTIFY_EDIT_CLOSED).size(), 1u);
}

TEST_F(CRecordListTest, PressesAndRightClicks) {
  CRecordList* list = MakeList();
  list->AddString(L"A down", 2, 65, 10);
  list->AddString(L"A up", 3, 65, 20);
  Pump();
  Click(Row(1));
  ASSERT_EQ(Notes(Tessel::NOTIFY_PRESSED).size(), 1u);
  // The press carries the row index in wParam. A press on row 4, below the two rows, carries -1
  // and produces no click.
  EXPECT_EQ(Notes(Tessel::NOTIFY_PRESSED)[0].wParam, 1u);
  EXPECT_EQ(Notes(Tessel::NOTIFY_CLICKED).size(), 1u);
  EXPECT_EQ(list->GetCurSel(), 1);
  Click(Row(4));
  EXPECT_EQ(static_cast<int>(Notes(Tessel::NOTIFY_PRESSED)[1].wParam), -1);
  EXPECT_EQ(Notes(Tessel::NOTIFY_CLICKED).size(), 1u);

  // A right click on a row selects it and notifies with its index. One in empty space sends
  // nothing and keeps the selection.
  Click(Row(0), plat::MouseButton::Right);
  ASSERT_EQ(Notes(Tessel::NOTIFY_RBUTTON_ITEM).size(), 1u);
  EXPECT_EQ(Notes(Tessel::NOTIFY_RBUTTON_ITEM)[0].wParam, 0u);
  EXPECT_EQ(list->GetCurSel(), 0);
  Click(Row(4), plat::MouseButton::Right);  // empty space below the last row
  EXPECT_EQ(Notes(Tessel::NOTIFY_RBUTTON_ITEM).size(), 1u);
  EXPECT_EQ(list->GetCurSel(), 0);
}

TEST_F(CRecordListTest, MovesToTheEnds) {
  CRecordList* list = MakeList();
  for (int i = 0; i < 4; ++i) list->AddString(L"e" + std::to_wstring(i), 2, i, i);
  // Moving row 1 to the bottom gives the stamps in the order 0,2,3,1, and the selection follows it
  // to index 3. Moving row 2 to the top then gives 3,0,2,1.
  list->MoveBottom(1);
  EXPECT_EQ(list->GetCurSel(), 3);
  list->MoveTop(2);
  const int order[] = {3, 0, 2, 1};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(list->GetRecrodTimeStamp(i), order[i]) << i;
}

}  // namespace
}  // namespace mouse_controls_test
