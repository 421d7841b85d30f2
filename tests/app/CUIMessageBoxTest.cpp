// The skinned message box: its controls for each button style, and the result of each way out.
#include <gtest/gtest.h>

#include "app/CUIMessageBox.h"
#include "platform/window/WindowStyles.h"
#include "tessel/core/MControlFont.h"
#include "tests/app/AppUiFixture.h"

namespace {

using Tessel::CRect;

// Each test gets the headless backend, the build's program folder, English texts and a manual
// clock from the fixture.
class CUIMessageBoxTest : public app_test::AppUiTest {};

Tessel::CString TitleOf(Tessel::MControl* control) {
  auto* font = dynamic_cast<Tessel::MControlFont*>(control);
  return font != nullptr ? font->GetTitle() : L"<none>";
}

// The expected layout per button style: one wide button, two side by side, or none; every box has
// the same title and text controls.
TEST_F(CUIMessageBoxTest, ButtonsOfEachStyle) {
  struct Button {
    unsigned id;
    CRect rect;
    int textId;
  };
  struct Case {
    int style;
    std::vector<Button> buttons;
  } cases[] = {
      {0, {{33, CRect(60, 180, 370, 216), 20}}},
      {4, {{33, CRect(95, 180, 195, 216), 23}, {34, CRect(235, 180, 335, 216), 25}}},
      {7, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    CUIMessageBox box;
    box.SetTitleText(L"Reset");
    box.SetMessageText(L"Restore the factory settings?");
    box.SetButtonStyle(c.style);
    // Only WS_EX_TOOLWINDOW is passed, yet the box must come out topmost.
    ASSERT_NE(box.Create(nullptr, L"MessageBox", 0x96000000, plat::WS_EX_TOOLWINDOW, CRect(0, 0, 430, 230)), nullptr);
    EXPECT_NE(box.GetExStyle() & plat::WS_EX_TOPMOST, 0u);
    EXPECT_EQ(TitleOf(box.GetControl(CUIMessageBox::kTitleId)), L"Reset");
    EXPECT_EQ(TitleOf(box.GetControl(CUIMessageBox::kTextId)), L"Restore the factory settings?");
    ASSERT_NE(box.GetControl(CUIMessageBox::kTextId), nullptr);
    EXPECT_EQ(box.GetControl(CUIMessageBox::kTextId)->GetRect(), CRect(20, 50, 410, 180));
    // OK exists exactly when the case lists buttons, Cancel only when it lists two.
    EXPECT_EQ(box.GetControl(CUIMessageBox::kOkId) != nullptr, !c.buttons.empty());
    EXPECT_EQ(box.GetControl(CUIMessageBox::kCancelId) != nullptr, c.buttons.size() == 2);
    for (const Button& b : c.buttons) {
      Tessel::MControl* control = box.GetControl(b.id);
      ASSERT_NE(control, nullptr) << b.id;
      EXPECT_EQ(control->GetRect(), b.rect) << b.id;
      // Checked first so that an empty language text cannot make the title comparison pass on two
      // empty strings.
      EXPECT_FALSE(plat::LanText(b.textId).empty()) << b.textId;
      EXPECT_EQ(TitleOf(control), plat::LanText(b.textId)) << b.id;
    }
    box.DestroyWindow();
  }
}

TEST_F(CUIMessageBoxTest, ShowMessageBoxReturnsTheChoice) {
  struct Case {
    const char* what;
    std::function<void(plat::HWND)> act;
    int result;
  } cases[] = {
      {"OK clicked",
       [&](plat::HWND box) {
         // The middle of OK's rect in the two-button layout: (95 + 195) / 2 = 145 across, 198
         // inside 180..216 down.
         Headless().Click(box, plat::POINT{145, 198});
       },
       1},
      {"Cancel clicked",
       [&](plat::HWND box) {
         // The middle of Cancel's rect: (235 + 335) / 2 = 285.
         Headless().Click(box, plat::POINT{285, 198});
       },
       2},
      // How the main window shuts an open box when the mouse goes away.
      {"closed from outside", [](plat::HWND box) { plat::PostMessageW(box, plat::WM_CLOSE, 2, 0); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bool centred = false;
    // The step runs only once ShowMessageBox's modal loop pumps this thread's queue; the watchdog
    // must live until the loop returns.
    auto watchdog = DuringModalLoop(
        [&] {
          const plat::HWND box = plat::FindWindowW(L"MWindow", L"MessageBox");
          ASSERT_NE(box, nullptr);
          plat::RECT r{};
          plat::GetWindowRect(box, &r);
          // Centred on the headless 1920-pixel screen: (1920 - 430) / 2 = 745 for the left edge,
          // and the size unchanged.
          centred = r.left == (1920 - 430) / 2 && r.right - r.left == 430 && r.bottom - r.top == 230;
          c.act(box);
        },
        L"MessageBox");
    EXPECT_EQ(ShowMessageBox(nullptr, L"Pairing", L"Pair the mouse now?", CUIMessageBox::kStyleOkCancel), c.result);
    EXPECT_TRUE(centred);
    EXPECT_EQ(plat::FindWindowW(L"MWindow", L"MessageBox"), nullptr);
  }
}

TEST_F(CUIMessageBoxTest, SingleButtonAnswersOkAndReenablesTheOwner) {
  Tessel::MDialog owner;
  ASSERT_NE(owner.Create(nullptr, L"Owner", 0x96000000, 0, CRect(0, 0, 1280, 780)), nullptr);
  bool ownerDisabled = false;
  auto watchdog = DuringModalLoop(
      [&] {
        ownerDisabled = !plat::IsWindowEnabled(owner.GetSafeHwnd());
        // 215 is the middle of the single button's 60..370 span.
        Headless().Click(plat::FindWindowW(L"MWindow", L"MessageBox"), plat::POINT{215, 198});
      },
      L"MessageBox");
  EXPECT_EQ(ShowMessageBox(owner.GetSafeHwnd(), L"Firmware", L"No newer firmware.", CUIMessageBox::kStyleOk), 1);
  EXPECT_TRUE(ownerDisabled);
  // The owner is disabled during the loop and must be enabled again once the box returns.
  EXPECT_TRUE(plat::IsWindowEnabled(owner.GetSafeHwnd()));
}

}  // namespace
