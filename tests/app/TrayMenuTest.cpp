// The tray icon's menu: its one item ends the menu with the item's id, anything else with 0.
#include <gtest/gtest.h>

#include "app/TrayMenu.h"
#include "platform/window/Input.h"
#include "tessel/core/MDialog.h"
#include "tests/app/AppUiFixture.h"

namespace {

using Tessel::CRect;

class TrayMenuTest : public app_test::AppUiTest {};

TEST_F(TrayMenuTest, TheItemIsChosenOnlyByAClickOnIt) {
  Tessel::MDialog owner;
  // The owner gives the menu a parent window. The second case clicks at (50, 50) on the owner,
  // away from the menu.
  ASSERT_NE(owner.Create(nullptr, L"Owner", 0x96000000, 0, CRect(0, 0, 1280, 780)), nullptr);
  struct Case {
    const char* what;
    bool onItem;  // else on the owner window beside the menu
    unsigned result;
  } cases[] = {
      {"its item clicked", true, 100},
      {"a click beside the menu", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cursor is placed first because the menu opens at the pointer.
    plat::SetCursorPos(300, 200);
    plat::RECT menuRect{};
    // While RunTrayMenu's modal loop shows "Menu Window", the lambda records the menu's rect. It
    // then clicks either 40, 15 inside it, on its item, or on the owner. watchdog must live until
    // RunTrayMenu returns.
    auto watchdog = DuringModalLoop(
        [&] {
          const plat::HWND menu = plat::FindWindowW(L"MWindow", L"Menu Window");
          ASSERT_NE(menu, nullptr);
          plat::GetWindowRect(menu, &menuRect);
          Headless().ClickScreen(c.onItem ? plat::POINT{menuRect.left + 40, menuRect.top + 15} : plat::POINT{50, 50});
        },
        L"Menu Window");
    EXPECT_EQ(RunTrayMenu(owner.GetSafeHwnd(), 100, L"Exit"), c.result);
    EXPECT_EQ(menuRect.left, 300);  // at the pointer
    EXPECT_EQ(menuRect.top, 200);
    // The menu window is gone after either way of ending.
    EXPECT_EQ(plat::FindWindowW(L"MWindow", L"Menu Window"), nullptr);
  }
}

TEST_F(TrayMenuTest, AQuitRequestEndsTheMenuAndStaysQueued) {
  // A quit posted while the menu runs ends the menu with 0. The quit is posted again, so the next
  // GetMessageW returns false and carries its code 3.
  auto watchdog = DuringModalLoop([] { plat::PostQuitMessage(3); }, L"Menu Window");
  EXPECT_EQ(RunTrayMenu(nullptr, 100, L"Exit"), 0u);
  EXPECT_EQ(plat::FindWindowW(L"MWindow", L"Menu Window"), nullptr);
  plat::MSG msg{};
  EXPECT_FALSE(plat::GetMessageW(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.wParam, 3u);
}

}  // namespace
