// MComboBox with its popup (CComboBoxWnd holding a CComboBoxList): items and selection, a
// choice in the popup sending 2 with the new index, closing, placement, MComboBox2's check.
#include <gtest/gtest.h>

#include "platform/window/Focus.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/Window.h"
#include "tessel/controls/MComboBox.h"
#include "tessel/controls/MComboBox2.h"
#include "tessel/core/Notifications.h"
#include "tests/tessel/core/TesselTestSupport.h"

namespace {

using namespace tessel_test;
using namespace Tessel;

class MComboBoxTest : public TesselTest {
 protected:
  // The combo 254 at (20, 20, 220, 50) of a dialog at (100, 100) with the sleep times.
  std::unique_ptr<ProbeDialog> Make(CRect at = CRect(100, 100, 500, 400)) {
    // The dialog's client origin lands at screen (100, 100) here, and the field at (20, 20, 220,
    // 50). Item i carries data 10 × (i + 1), so index 5 has 60, index 3 has 40, and data 30 is
    // index 2.
    auto dialog = MakeDialog(at, [&](ProbeDialog& d, CRect) {
      m_combo = static_cast<MComboBox*>(
          d.GetPaintManager().CreateControl(L"MComboBox", 254, CRect(20, 20, 220, 50), nullptr, 1, 1));
      const wchar_t* texts[] = {L"10 s", L"30 s", L"1 min", L"2 min", L"5 min", L"10 min"};
      for (int i = 0; i < 6; ++i) m_combo->AddItem(texts[i], 10 * (i + 1));
      m_combo->SetCurSel(5);
    });
    Pump();
    return dialog;
  }
  // The open popup is found by its window class and fixed title; nullptr means it is closed.
  plat::HWND PopupHwnd() { return plat::FindWindowW(L"MWindow", CComboBoxWnd::kTitle); }
  MComboBox* m_combo = nullptr;
};

TEST_F(MComboBoxTest, ItemsSelectionAndSelectData) {
  auto dialog = Make();
  EXPECT_EQ(m_combo->GetItemCount(), 6);
  EXPECT_EQ(m_combo->GetCurSel(), 5);
  EXPECT_EQ(m_combo->GetCurData(), 60);
  // SelectData returns the index it selected, or -1 when no item carries the data, and then the
  // selection stays.
  EXPECT_EQ(m_combo->SelectData(30), 2);
  EXPECT_EQ(m_combo->GetCurSel(), 2);
  EXPECT_EQ(m_combo->SelectData(31), -1);
  EXPECT_EQ(m_combo->GetCurSel(), 2);   // unchanged
  // The refused index leaves the selection at 2, and 2 is what comes back.
  EXPECT_EQ(m_combo->SetCurSel(6), 2);  // out of range: refused
  EXPECT_EQ(m_combo->SetItemText(2, L"1 minute"), 1);
  EXPECT_EQ(m_combo->SetItemText(6, L"x"), 0);
  EXPECT_EQ(m_combo->GetItemText(2), L"1 minute");
  EXPECT_EQ(m_combo->GetItemData(9), 0);
  Pump();
  EXPECT_TRUE(dialog->notes.empty());  // the program's selections send nothing
  // Removing all items also clears the selection to -1 and the data to 0.
  m_combo->DelAllItems();
  EXPECT_EQ(m_combo->GetItemCount(), 0);
  EXPECT_EQ(m_combo->GetCurSel(), -1);
  EXPECT_EQ(m_combo->GetCurData(), 0);
  // An empty combo opens nothing.
  ClickAt(dialog->GetSafeHwnd(), CPoint(100, 35));
  EXPECT_EQ(PopupHwnd(), nullptr);
}

TEST_F(MComboBoxTest, ChoosingInThePopupSelectsAndSendsTwoWithTheNewIndex) {
  auto dialog = Make();
  ClickAt(dialog->GetSafeHwnd(), CPoint(100, 35));
  plat::HWND popup = PopupHwnd();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(m_combo->IsDropped());
  // Below the field, as wide as it, six rows of 30.
  plat::RECT r{};
  plat::GetWindowRect(popup, &r);
  EXPECT_EQ(r.left, 120);
  EXPECT_EQ(r.top, 150);
  EXPECT_EQ(r.right - r.left, 200);
  EXPECT_EQ(r.bottom - r.top, 6 * 30 + 2);
  CComboBoxList* list = m_combo->GetPopup()->GetList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetItemCount(), 6);
  EXPECT_EQ(list->GetCurSel(), 5);

  // The row's centre is in the popup's coordinates, so the click goes to the popup window.
  ClickAt(popup, list->GetItemRect(3).CenterPoint());
  Pump();
  EXPECT_EQ(PopupHwnd(), nullptr);
  EXPECT_FALSE(m_combo->IsDropped());
  const auto clicks = dialog->Notes(NOTIFY_CLICKED);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].id, 254u);
  // wParam carries the new index 3, whose data is 40.
  EXPECT_EQ(clicks[0].wParam, 3u);
  EXPECT_EQ(m_combo->GetCurSel(), 3);
  EXPECT_EQ(m_combo->GetCurData(), 40);
}

TEST_F(MComboBoxTest, EscapeOrAClickElsewhereClosesWithoutAChoice) {
  auto dialog = Make();
  ClickAt(dialog->GetSafeHwnd(), CPoint(100, 35));
  ASSERT_NE(PopupHwnd(), nullptr);
  // Down only moves the highlight, so after Escape the selection is still 5.
  Headless().KeyPress(plat::VK_DOWN);  // the highlight moves; nothing is chosen yet
  Headless().KeyPress(plat::VK_ESCAPE);
  Pump();
  EXPECT_EQ(PopupHwnd(), nullptr);
  EXPECT_EQ(m_combo->GetCurSel(), 5);

  Advance(1000);
  ClickAt(dialog->GetSafeHwnd(), CPoint(100, 35));
  ASSERT_NE(PopupHwnd(), nullptr);
  Advance(1000);
  // (300, 250) is in the dialog, outside the popup, so the popup loses the activation and closes.
  ClickAt(dialog->GetSafeHwnd(), CPoint(300, 250));  // the popup loses the activation
  EXPECT_EQ(PopupHwnd(), nullptr);

  // Keys in the open popup: Up twice from the selection, Enter chooses.
  Advance(1000);
  ClickAt(dialog->GetSafeHwnd(), CPoint(100, 35));
  // From selection 5, two Ups reach index 3, and Enter sends that index.
  Headless().KeyPress(plat::VK_UP);
  Headless().KeyPress(plat::VK_UP);
  Headless().KeyPress(plat::VK_RETURN);
  Pump();
  EXPECT_EQ(PopupHwnd(), nullptr);
  ASSERT_EQ(dialog->Notes(NOTIFY_CLICKED).size(), 1u);
  EXPECT_EQ(dialog->Notes(NOTIFY_CLICKED)[0].wParam, 3u);
}

TEST_F(MComboBoxTest, OpensAboveTheFieldWhenTheWorkAreaEndsBelowIt) {
  // The work area ends at y 400. The field's bottom is at 200 + 50 = 250, and a 182-pixel popup
  // below it would end at 432. It opens above instead: bottom at the field's top, 200 + 20 = 220,
  // top at 38.
  Headless().SetScreen(1280, 400, 96, plat::RECT{0, 0, 1280, 400});
  auto dialog = Make(CRect(100, 200, 500, 400));
  ClickAt(dialog->GetSafeHwnd(), CPoint(100, 35));
  plat::HWND popup = PopupHwnd();
  ASSERT_NE(popup, nullptr);
  plat::RECT r{};
  plat::GetWindowRect(popup, &r);
  EXPECT_EQ(r.bottom, 220);
  EXPECT_EQ(r.top, 220 - (6 * 30 + 2));
}

TEST_F(MComboBoxTest, ComboBoxTwoHasItsClassNameAndCheck) {
  auto dialog = MakeDialog(CRect(0, 0, 300, 200), [&](ProbeDialog& d, CRect) {
    auto* page = new MPanel(&d, 50, CRect(0, 0, 300, 200), 1);
    d.GetPaintManager().AddControl(page, 1);
    // Created with enabled 0 inside a panel; the check below expects it enabled all the same.
    m_combo = dynamic_cast<MComboBox*>(page->CreateControl(L"MComboBox2", 60, CRect(10, 10, 150, 40), nullptr, 1, 0));
  });
  auto* two = dynamic_cast<MComboBox2*>(m_combo);
  ASSERT_NE(two, nullptr);
  EXPECT_STREQ(two->GetClassNameW(), L"MComboBox2");
  EXPECT_EQ(two->IsEnabled(), 1);  // the container always makes it enabled
  EXPECT_EQ(two->GetCheck(), 0);
  two->SetCheck(1);
  EXPECT_EQ(two->GetCheck(), 1);
  two->AddItem(L"a", 1);
  // (50, 25) is inside the field (10, 10, 150, 40); choosing row 0 must send the clicked code with
  // the combo's id 60.
  ClickAt(dialog->GetSafeHwnd(), CPoint(50, 25));
  ASSERT_NE(PopupHwnd(), nullptr);
  ClickAt(PopupHwnd(), two->GetPopup()->GetList()->GetItemRect(0).CenterPoint());
  ASSERT_EQ(dialog->Notes(NOTIFY_CLICKED).size(), 1u);
  EXPECT_EQ(dialog->Notes(NOTIFY_CLICKED)[0].id, 60u);
}

}  // namespace
