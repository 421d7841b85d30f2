// DListBox: rows with data, selection by click (2) and right click (5), in-place rename ending
// with 29, and hit testing of a scrolled list.
#include <gtest/gtest.h>

#include "platform/window/Focus.h"
#include "platform/window/Input.h"
#include "platform/window/VirtualKeys.h"
#include "tessel/controls/DListBox.h"
#include "tessel/controls/MListBox.h"
#include "tessel/core/Notifications.h"
#include "tests/tessel/core/TesselTestSupport.h"

namespace {

using namespace tessel_test;
using namespace Tessel;

class DListBoxTest : public TesselTest {
 protected:
  // The list 31 at (10, 10, 210, 130): four rows of 30 pixels; an edit image 20 × 20 (3 frames).
  std::unique_ptr<ProbeDialog> Make(int rows = 4) {
    WriteSkin("edit_btn.png", 60, 20, [](int, int) { return 0xFFFFFFFFu; });
    auto dialog = MakeDialog(CRect(0, 0, 400, 300), [&](ProbeDialog& d, CRect) {
      m_list = static_cast<DListBox*>(
          d.GetPaintManager().CreateControl(L"DListBox", 31, CRect(10, 10, 210, 130), nullptr, 1, 1));
      m_list->EnableShowEdit(1);
      m_list->SetEditImage(L"edit_btn.png", 3);
      const wchar_t* names[] = {L"Profile 1", L"Profile 2", L"Profile 3", L"Profile 4", L"Profile 5", L"Profile 6"};
      for (int i = 0; i < rows; ++i) m_list->AddString(names[i % 6], 100 + i, -1);
      d.GetPaintManager().AddControl(new ProbeControl(&d, 8, CRect(10, 200, 110, 240)), 1);
    });
    Pump();
    return dialog;
  }
  // The middle of row i's text and of its edit image.
  CPoint TextOf(int i) { return CPoint(60, m_list->GetItemRect(i).CenterPoint().y); }
  CPoint ButtonOf(int i) { return CPoint(210 - 10 - 10, m_list->GetItemRect(i).CenterPoint().y); }
  DListBox* m_list = nullptr;
};

TEST_F(DListBoxTest, RowsDataAndSelection) {
  auto dialog = Make();
  EXPECT_EQ(m_list->GetItemCount(), 4);
  EXPECT_EQ(m_list->GetCurSel(), -1);
  EXPECT_EQ(m_list->GetCurData(), 0);
  EXPECT_EQ(m_list->GetItemText(2), L"Profile 3");
  EXPECT_EQ(m_list->GetItemData(3), 103);
  EXPECT_EQ(m_list->GetItemText(9), L"");
  EXPECT_EQ(m_list->GetItemData(-1), 0);
  EXPECT_EQ(m_list->SetCurData(102), 2);
  EXPECT_EQ(m_list->GetCurData(), 102);
  EXPECT_EQ(m_list->SetCurData(999), 2);  // no row has it: unchanged
  EXPECT_EQ(m_list->SetCurSel(7), 2);     // out of range: refused
  EXPECT_EQ(m_list->InsertString(0, L"first", 7, -1), 0);
  EXPECT_EQ(m_list->GetCurSel(), 3);  // the selection follows its row
  EXPECT_EQ(m_list->GetCurData(), 102);
  EXPECT_EQ(m_list->DeleteItem(3), 1);
  EXPECT_EQ(m_list->GetCurSel(), -1);
  EXPECT_EQ(m_list->DeleteItem(3), 1);
  EXPECT_EQ(m_list->DeleteItem(3), 0);
  EXPECT_EQ(m_list->GetItemCount(), 3);
}

TEST_F(DListBoxTest, ClickSelectsAndSendsTwoRightClickSendsFiveWithTheRow) {
  auto dialog = Make();
  ClickAt(dialog->GetSafeHwnd(), TextOf(1));
  EXPECT_EQ(m_list->GetCurSel(), 1);
  EXPECT_EQ(m_list->GetCurData(), 101);
  ASSERT_EQ(dialog->Notes(NOTIFY_CLICKED).size(), 1u);
  EXPECT_EQ(dialog->Notes(NOTIFY_CLICKED)[0].id, 31u);

  Headless().Click(dialog->GetSafeHwnd(), TextOf(3), plat::MouseButton::Right);
  Pump();
  ASSERT_EQ(dialog->Notes(NOTIFY_RBUTTON_ITEM).size(), 1u);
  EXPECT_EQ(dialog->Notes(NOTIFY_RBUTTON_ITEM)[0].wParam, 3u);
  EXPECT_EQ(m_list->GetCurSel(), 3);

  // Below the last row: nothing.
  m_list->DeleteItem(3);
  dialog->notes.clear();
  Headless().Click(dialog->GetSafeHwnd(), CPoint(60, 115), plat::MouseButton::Right);
  ClickAt(dialog->GetSafeHwnd(), CPoint(60, 115));
  Pump();
  EXPECT_TRUE(dialog->notes.empty());
  EXPECT_EQ(m_list->GetCurSel(), -1);
}

TEST_F(DListBoxTest, RenameFromTheEditImageEndsWith29AndTheNewText) {
  auto dialog = Make();
  m_list->SetCurSel(0);
  ClickAt(dialog->GetSafeHwnd(), ButtonOf(2));
  EXPECT_TRUE(dialog->Notes(NOTIFY_CLICKED).empty());  // the edit image is no selection click
  ASSERT_TRUE(m_list->IsEditShown());
  EXPECT_EQ(m_list->GetEditItem(), 2);
  EXPECT_EQ(m_list->GetCurSel(), 2);
  plat::HWND editor = m_list->GetEditWindow().GetHwnd();
  EXPECT_EQ(plat::GetFocus(), editor);
  EXPECT_EQ(plat::GetWindowTextString(editor), L"Profile 3");
  Headless().TypeText(L"Work");  // replaces the selected text
  Headless().KeyPress(plat::VK_RETURN);
  Pump();
  EXPECT_FALSE(m_list->IsEditShown());
  const auto closed = dialog->Notes(NOTIFY_EDIT_CLOSED);
  ASSERT_EQ(closed.size(), 1u);
  EXPECT_EQ(closed[0].id, 31u);
  EXPECT_EQ(closed[0].lParam, 2);
  EXPECT_EQ(m_list->GetItemText(2), L"Work");
  EXPECT_EQ(m_list->GetItemData(2), 102);
}

TEST_F(DListBoxTest, RenameEndingWithoutAUsableNameKeepsTheRow) {
  auto dialog = Make();
  struct Case {
    const char* what;
    std::function<void()> end;
    const wchar_t* typed;
  };
  const Case cases[] = {
      {"escape", [&] { Headless().KeyPress(plat::VK_ESCAPE); }, L"Other"},
      {"emptied", [&] { Headless().KeyPress(plat::VK_RETURN); }, L""},
      {"unchanged, focus lost", [&] { ClickAt(dialog->GetSafeHwnd(), CPoint(50, 220)); }, L"Profile 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_list->SetCurSel(1);
    m_list->ShowEdit();
    ASSERT_TRUE(m_list->IsEditShown());
    plat::SetWindowTextW(m_list->GetEditWindow().GetHwnd(), c.typed);
    c.end();
    Pump();
    EXPECT_FALSE(m_list->IsEditShown());
    EXPECT_TRUE(dialog->Notes(NOTIFY_EDIT_CLOSED).empty());
    EXPECT_EQ(m_list->GetItemText(1), L"Profile 2");
    Advance(1000);  // the next click is no double click
  }
  // A rename that loses the focus with a new name is stored.
  m_list->ShowEdit(0);
  plat::SetWindowTextW(m_list->GetEditWindow().GetHwnd(), L"Office");
  ClickAt(dialog->GetSafeHwnd(), CPoint(50, 220));
  ASSERT_EQ(dialog->Notes(NOTIFY_EDIT_CLOSED).size(), 1u);
  EXPECT_EQ(m_list->GetItemText(0), L"Office");
}

TEST_F(DListBoxTest, AScrolledListHitsTheRowsAsDrawn) {
  auto dialog = Make(6);  // 180 pixels of rows in 120
  EXPECT_EQ(m_list->GetVirtualHeight(), 180);
  Headless().MoveMouse(dialog->GetSafeHwnd(), CPoint(60, 60));
  for (int i = 0; i < 6; ++i) Headless().Wheel(-120);
  Pump();
  const int offset = m_list->GetScrollOffset().y;
  ASSERT_GT(offset, 0);
  // The row now under y = 20 is the one the list draws there.
  const int expected = (20 - 10 + offset) / 30;
  ClickAt(dialog->GetSafeHwnd(), CPoint(60, 20));
  EXPECT_EQ(m_list->GetCurSel(), expected);
  EXPECT_TRUE(m_list->GetItemRect(expected).PtInRect(CPoint(60, 20)));
}

}  // namespace

namespace {

// MListBox: the press selects and sends 1 with the row; the release sends nothing more; icons
// from the image list push the text right.
TEST_F(DListBoxTest, MListBoxReportsThePressWithTheRow) {
  MListBox* list = nullptr;
  auto dialog = MakeDialog(CRect(0, 0, 300, 200), [&](ProbeDialog& d, CRect) {
    list = static_cast<MListBox*>(
        d.GetPaintManager().CreateControl(L"MListBox", 40, CRect(10, 10, 210, 130), nullptr, 1, 1));
    for (const wchar_t* t : {L"a", L"b", L"c"}) list->AddString(t, 0, -1);
  });
  ASSERT_NE(list, nullptr);
  Headless().MoveMouse(dialog->GetSafeHwnd(), CPoint(60, 55));
  Pump();
  Headless().ButtonDown();
  Pump();
  ASSERT_EQ(dialog->Notes(NOTIFY_PRESSED).size(), 1u);
  EXPECT_EQ(dialog->Notes(NOTIFY_PRESSED)[0].wParam, 1u);
  EXPECT_EQ(list->GetCurSel(), 1);
  Headless().ButtonUp();
  Pump();
  EXPECT_TRUE(dialog->Notes(NOTIFY_CLICKED).empty());
  Headless().Click(dialog->GetSafeHwnd(), CPoint(60, 85), plat::MouseButton::Right);
  Pump();
  ASSERT_EQ(dialog->Notes(NOTIFY_RBUTTON_ITEM).size(), 1u);
  EXPECT_EQ(dialog->Notes(NOTIFY_RBUTTON_ITEM)[0].wParam, 2u);
}

}  // namespace
