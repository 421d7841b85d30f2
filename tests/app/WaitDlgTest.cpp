// The wait dialog: placed over the centre of its parent, topmost, animated, and ended from
// another thread the way the device worker ends it after a factory reset.
#include <gtest/gtest.h>

#include <thread>

#include "app/WaitDlg.h"
#include "platform/window/WindowStyles.h"
#include "tessel/core/MControl.h"
#include "tessel/core/MDialog.h"
#include "tests/app/AppUiFixture.h"

namespace {

using Tessel::CRect;

class WaitDlgTest : public app_test::AppUiTest {};

TEST_F(WaitDlgTest, CentredOnTheParentWhateverItsSize) {
  struct Case {
    CRect parent;
    CRect expected;
  } cases[] = {
      {CRect(0, 0, 1280, 780), CRect(589, 339, 691, 441)},
      {CRect(100, 50, 741, 431), CRect(369, 189, 471, 291)},
      {CRect(300, 300, 350, 340), CRect(274, 269, 376, 371)},  // smaller than the dialog
  };
  for (const Case& c : cases) {
    Tessel::MDialog parent;
    ASSERT_NE(parent.Create(nullptr, L"Main", 0x96000000, 0, c.parent), nullptr);
    EXPECT_EQ(WaitDialogRect(parent.GetSafeHwnd()), c.expected);
  }
}

TEST_F(WaitDlgTest, RunsAboveTheMainWindowUntilTheWorkerClosesIt) {
  Tessel::MDialog main;
  ASSERT_NE(main.Create(nullptr, L"Main", 0x96000000, 0, CRect(0, 0, 1280, 780)), nullptr);
  WaitDlg wait;
  bool topmost = false, animated = false, mainDisabled = false;
  CRect placed;
  auto watchdog = DuringModalLoop(
      [&] {
        topmost = (wait.GetExStyle() & plat::WS_EX_TOPMOST) != 0;
        mainDisabled = !plat::IsWindowEnabled(main.GetSafeHwnd());
        wait.GetWindowRect(placed);
        Tessel::MControl* gif = wait.GetControl(WaitDlg::kAnimationId);
        animated = gif != nullptr && gif->GetRect() == CRect(1, 1, 101, 101);
        std::thread worker([&] { wait.Close(); });
        worker.join();
      },
      L"WaitDlg");
  EXPECT_EQ(ShowWaitDialog(main.GetSafeHwnd(), wait), 1u);
  EXPECT_TRUE(topmost);
  EXPECT_TRUE(animated);
  EXPECT_TRUE(mainDisabled);
  EXPECT_EQ(placed, CRect(589, 339, 691, 441));
  EXPECT_EQ(wait.GetPaintManager().GetBackColor(), 0x333333u);
  EXPECT_EQ(plat::FindWindowW(L"MWindow", L"WaitDlg"), nullptr);
  EXPECT_TRUE(plat::IsWindowEnabled(main.GetSafeHwnd()));
  // A late close from the worker finds no window and does nothing.
  wait.Close();
  plat::MSG msg;
  EXPECT_FALSE(plat::PeekMessageW(&msg, nullptr, Tessel::WM_TESSEL_CLOSE, Tessel::WM_TESSEL_CLOSE, plat::PM_NOREMOVE));
}

}  // namespace
