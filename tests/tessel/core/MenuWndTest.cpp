// Context menus: layout and size, notifications posted to the owner, closing.
#include <gtest/gtest.h>

#include "platform/window/MessageQueue.h"
#include "platform/window/ShowCommand.h"
#include "platform/window/Window.h"
#include "tessel/core/MenuItem.h"
#include "tessel/core/MenuWnd.h"
#include "tests/tessel/core/TesselTestSupport.h"

namespace {

using namespace tessel_test;
using namespace Tessel;

// A message id of the test's own, given to each menu, so OwnerDialog can pick out the menu's
// notifications.
constexpr plat::UINT kNotify = plat::WM_APP + 7;

// The owner window records the notify messages it gets.
class OwnerDialog : public ProbeDialog {
 public:
  // Records the notification before passing it on, so the dialog's usual handling still runs.
  long OnWindowMessage(unsigned msg, unsigned wParam, long lParam) override {
    if (msg == kNotify) posted.push_back({wParam, lParam});
    return MDialog::OnWindowMessage(msg, wParam, lParam);
  }
  std::vector<std::pair<unsigned, long>> posted;
};

// SetUp creates a visible 800x600 owner before each test, and TearDown destroys it before the base
// fixture tears down.
class MenuWndTest : public TesselTest {
 protected:
  void SetUp() override {
    TesselTest::SetUp();
    m_owner = std::make_unique<OwnerDialog>();
    m_owner->Create(nullptr, L"Owner", 0x96000000, 0, CRect(0, 0, 800, 600));
    Pump();
  }
  void TearDown() override {
    m_owner.reset();
    TesselTest::TearDown();
  }
  // A shown menu at (100, 100) with two items 11 and 12; its window.
  plat::HWND ShowMenu(int size) {
    // The menu is allocated on the heap and not held anywhere. The tests rely on it deleting
    // itself when its window is destroyed.
    auto* menu = new MenuWnd(m_owner.get());
    EXPECT_EQ(menu->Create(m_owner->GetSafeHwnd(), CPoint(100, 100), kNotify, size), 1);
    menu->AddMenu(L"Copy", 11, L"", 0, 0);
    menu->AddMenu(L"Paste", 12, L"", 0, 0);
    menu->ShowWindow(plat::SW_SHOWNORMAL);
    Pump();
    return menu->GetSafeHwnd();
  }
  std::unique_ptr<OwnerDialog> m_owner;
};

// Opened by the pointer at the screen's edge, the menu is moved into the work area whole.
TEST_F(MenuWndTest, AMenuAtTheEdgeOfTheScreenIsMovedIntoTheWorkArea) {
  // Opened at (1900, 1030), the 80x62 menu would reach (1980, 1092). It is pushed back to the
  // right and bottom edges of the work area: 1920 - 80 = 1840 and 1040 - 62 = 978.
  Headless().SetScreen(1920, 1080, 96, plat::RECT{0, 0, 1920, 1040});
  auto* menu = new MenuWnd(m_owner.get());
  ASSERT_EQ(menu->Create(m_owner->GetSafeHwnd(), CPoint(1900, 1030), kNotify, 80), 1);
  menu->AddMenu(L"Copy", 11, L"", 0, 0);
  menu->AddMenu(L"Paste", 12, L"", 0, 0);
  CRect r;
  plat::GetWindowRect(menu->GetSafeHwnd(), r);
  EXPECT_EQ(r, CRect(1840, 978, 1920, 1040));
  plat::DestroyWindow(menu->GetSafeHwnd());
  Pump();
}

// Items are 25 high below a top margin of 6, with 6 more below them: 6 + 25 + 25 + 6 = 62.
TEST_F(MenuWndTest, TwoItemsInAMenuOf80AreEightyBySixtyTwo) {
  plat::HWND menu = ShowMenu(80);
  CRect r;
  plat::GetWindowRect(menu, r);
  EXPECT_EQ(r, CRect(100, 100, 180, 162));
  plat::DestroyWindow(menu);  // the menu deletes itself
  Pump();
}

// Only the release posts. wParam is 0 and lParam carries the id of the item under the pointer, and
// the menu closes itself after posting.
TEST_F(MenuWndTest, ClickingAnItemPostsItsIdThenCloses) {
  plat::HWND menu = ShowMenu(200);
  // Hovering and pressing post nothing.
  Headless().MoveMouse(menu, CPoint(50, 15));
  Pump();
  Headless().ButtonDown();
  Pump();
  EXPECT_TRUE(m_owner->posted.empty());
  Headless().ButtonUp();
  Pump();
  ASSERT_EQ(m_owner->posted.size(), 1u);
  EXPECT_EQ(m_owner->posted[0].first, 0u);
  EXPECT_EQ(m_owner->posted[0].second, 11);  // 6 + 25: the first item
  EXPECT_FALSE(plat::IsWindow(menu));
}

// The press lands on the second item, at y 40 inside 31..56, and the release lands on the first.
// That is no click: nothing is posted and the menu stays open.
TEST_F(MenuWndTest, ReleaseOutsideTheItemPostsNothing) {
  plat::HWND menu = ShowMenu(200);
  Headless().MoveMouse(menu, CPoint(50, 40));  // the second item
  Pump();
  Headless().ButtonDown();
  Pump();
  Headless().MoveMouse(menu, CPoint(50, 15));
  Pump();
  Headless().ButtonUp();
  Pump();
  EXPECT_TRUE(m_owner->posted.empty());
  EXPECT_TRUE(plat::IsWindow(menu));
  plat::DestroyWindow(menu);
  Pump();
}

// (600, 500) lies outside the menu's rect (100, 100, 180, 162) on the owner. The click closes the
// menu without posting anything.
TEST_F(MenuWndTest, ClickingOutsideClosesTheMenuWithoutAMessage) {
  plat::HWND menu = ShowMenu(200);
  ClickAt(m_owner->GetSafeHwnd(), CPoint(600, 500));
  EXPECT_FALSE(plat::IsWindow(menu));
  EXPECT_TRUE(m_owner->posted.empty());
}

// A separator sits 1 px high, between y 32 and 33, followed by a 2 px gap, so the next item moves
// down to 35..60 and the window grows to 66. SetItemTitle takes the id as text, and the new title
// appears only after InitUI.
TEST_F(MenuWndTest, SeparatorsAndPendingChanges) {
  auto* menu = new MenuWnd(m_owner.get());
  ASSERT_EQ(menu->Create(m_owner->GetSafeHwnd(), CPoint(0, 0), kNotify, 100), 1);
  menu->AddMenu(L"One", 11, L"", 0, 0);
  menu->AddSeparator(20, L"");
  menu->AddMenu(L"Two", 12, L"", 0, 0);
  std::vector<MenuItem*> items = menu->GetItems();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[1]->GetRect(), CRect(6, 32, 99, 33));
  EXPECT_EQ(items[2]->GetRect(), CRect(2, 35, 98, 60));
  CRect r;
  menu->GetWindowRect(r);
  EXPECT_EQ(r.Height(), 66);
  menu->SetItemTitle(L"12", L"Renamed");
  menu->InitUI(CRect());
  EXPECT_EQ(items[2]->GetTitle(), L"Renamed");
  menu->DestroyWindow();
  Pump();
}

}  // namespace
