// The program's other windows on a desktop scaled to 100, 150 and 200 %: the message box, the
// settings dialog with its language drop-down, the menu and the wait dialog open at their
// owner's scale (size, control rectangles, text) and take clicks at the scaled places.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "app/CUIMessageBox.h"
#include "app/TrayMenu.h"
#include "app/WaitDlg.h"
#include "app/dialogs/SettingDlg.h"
#include "app/dialogs/SettingDlgIds.h"
#include "platform/os/Folders.h"
#include "platform/window/Input.h"
#include "tessel/controls/CComboBoxWnd.h"
#include "tessel/core/MControlFont.h"
#include "tessel/core/MenuItem.h"
#include "tessel/core/MenuWnd.h"
#include "tests/app/AppUiFixture.h"
#include "tests/support/TempDir.h"

namespace {

using Tessel::CRect;

// The skinned window object behind a window handle.
template <typename T>
T* ObjectOf(plat::HWND hwnd) {
  // A handle whose user data is zero yields a null pointer, and so does an object that is not a T;
  // the callers check this with ASSERT_NE before using the result.
  return dynamic_cast<T*>(reinterpret_cast<Tessel::MWindow*>(plat::GetWindowLongPtrW(hwnd, plat::GWLP_USERDATA)));
}

plat::POINT Centre(const CRect& r) {
  // Integer halves truncate. For example, the 100 % Cancel rectangle (235, 180, 335, 216) gives
  // the point (285, 198).
  return plat::POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

int FontSize(Tessel::MControl* control) {
  auto* font = dynamic_cast<Tessel::MControlFont*>(control);
  // A control without a font mix-in reports 0, so a size check on it fails instead of crashing.
  return font != nullptr ? static_cast<int>(font->GetFont().GetSize()) : 0;
}

class DialogScaleTest : public app_test::AppUiTest, public ::testing::WithParamInterface<double> {
 protected:
  void SetUp() override {
    AppUiTest::SetUp();
    // Points the config home at the test's own temporary folder until TearDown resets it. The
    // config folder must exist before the settings dialog can use it.
    m_env = std::make_unique<testing_support::ScopedEnv>("XDG_CONFIG_HOME", m_dir.Path().string());
    ASSERT_TRUE(plat::CreateFolderTree(plat::GetAppConfigFolder()));
    // A 3840 x 2160 screen holds even the 200 % main window (2560 x 1560). This keeps every scale
    // away from the shrink-to-fit case that DialogFitTest covers.
    Headless().SetScreen(3840, 2160);
    Headless().SetScale(GetParam());
    // The main window as the program makes it at this scale.
    m_main.SetScale(static_cast<float>(GetParam()));
    // The main window sits at the screen origin, so its screen coordinates and client coordinates
    // agree. The centring checks below rely on that.
    ASSERT_NE(m_main.Create(nullptr, L"Main", 0x96000000, 0, CRect(0, 0, S(1280), S(780))), nullptr);
  }
  void TearDown() override {
    // Undoes SetUp in reverse order: the window first, then the environment, then the base
    // fixture.
    m_main.DestroyWindow();
    m_env.reset();
    AppUiTest::TearDown();
  }
  // Rounds to the nearest pixel, with halves rounded away from zero. For example, S(25) at 1.5
  // gives 38 and S(430) gives 645. The CRect overload rounds each edge on its own, so a scaled
  // width can differ by a pixel from S(width).
  int S(int length) const { return static_cast<int>(std::lround(length * GetParam())); }
  CRect S(CRect r) const { return CRect(S(r.left), S(r.top), S(r.right), S(r.bottom)); }

  testing_support::TempDir m_dir;
  std::unique_ptr<testing_support::ScopedEnv> m_env;
  Tessel::MDialog m_main;
};

TEST_P(DialogScaleTest, TheMessageBoxGrowsWithItsOwnerAndIsClickedAtTheScaledPlace) {
  struct Case {
    const char* what;
    bool owned;  // else opened without an owner: the desktop's scale
  } cases[] = {{"over the main window", true}, {"without an owner", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plat::RECT placed{};
    CRect ok, cancel, text;
    int textSize = 0;
    // The lambda runs inside the box's modal loop and fills the captured locals, which the test
    // checks after ShowMessageBox returns.
    auto watchdog = DuringModalLoop(
        [&] {
          const plat::HWND hwnd = plat::FindWindowW(L"MWindow", L"MessageBox");
          auto* box = ObjectOf<CUIMessageBox>(hwnd);
          ASSERT_NE(box, nullptr);
          plat::GetWindowRect(hwnd, &placed);
          ok = box->GetControl(CUIMessageBox::kOkId)->GetRect();
          cancel = box->GetControl(CUIMessageBox::kCancelId)->GetRect();
          text = box->GetControl(CUIMessageBox::kTextId)->GetRect();
          textSize = FontSize(box->GetControl(CUIMessageBox::kTextId));
          // Where Cancel sits at 100 % is the message text at a larger scale: nothing happens.
          if (GetParam() > 1.0) Headless().Click(hwnd, plat::POINT{285, 198});
          Headless().Click(hwnd, Centre(cancel));
        },
        L"MessageBox");
    // Only the click on the scaled Cancel centre ends the box, so its result of 2 is what
    // ShowMessageBox must return. With and without an owner, the box gets the same scaled size,
    // because the desktop scale equals the test parameter.
    EXPECT_EQ(ShowMessageBox(c.owned ? m_main.GetSafeHwnd() : nullptr, L"Pairing", L"Pair the mouse now?",
                             CUIMessageBox::kStyleOkCancel),
              2);
    EXPECT_EQ(plat::RectWidth(placed), S(430));
    EXPECT_EQ(plat::RectHeight(placed), S(230));
    // At 1.5, middle is 645 / 2 = 322 and bottom is 345. OK is then expected at (142, 270, 292,
    // 324) and Cancel at (352, 270, 502, 324).
    const int middle = S(430) / 2, bottom = S(230);
    EXPECT_EQ(ok, CRect(middle - S(120), bottom - S(50), middle - S(20), bottom - S(14)));
    EXPECT_EQ(cancel, CRect(middle + S(20), bottom - S(50), middle + S(120), bottom - S(14)));
    EXPECT_EQ(text, CRect(S(20), S(50), S(430) - S(20), bottom - S(50)));
    EXPECT_EQ(textSize, S(16));
  }
}

TEST_P(DialogScaleTest, TheSettingsDialogAndItsDropDownAreLaidOutAndPickedAtTheScale) {
  SettingDlg::Context context;
  context.mainWindow = m_main.GetSafeHwnd();
  context.version = L"1.2.3";
  context.executable = L"/usr/bin/orvek-driver";
  SettingDlg dialog(std::move(context));
  CRect client, combo, autostart;
  plat::RECT popup{}, dialogRect{};
  int labelSize = 0, popupItems = 0;
  float popupScale = 0;
  auto watchdog = DuringModalLoop(
      [&] {
        const plat::HWND hwnd = dialog.GetSafeHwnd();
        dialog.GetClientRect(client);
        plat::GetWindowRect(hwnd, &dialogRect);
        combo = dialog.GetControl(setting_id::kLanguage)->GetRect();
        autostart = dialog.GetControl(setting_id::kAutostart)->GetRect();
        labelSize = FontSize(dialog.GetControl(setting_id::kLanguageLabel));
        // The drop-down opens below the field, at the dialog's scale.
        Headless().Click(hwnd, Centre(combo));
        // Pumping lets the click open the drop-down window before FindWindowW looks for it.
        Headless().PumpUntilIdle();
        const plat::HWND list = plat::FindWindowW(L"MWindow", Tessel::CComboBoxWnd::kTitle);
        ASSERT_NE(list, nullptr);
        plat::GetWindowRect(list, &popup);
        auto* drop = ObjectOf<Tessel::CComboBoxWnd>(list);
        ASSERT_NE(drop, nullptr);
        popupScale = drop->GetPaintManager().GetScale();
        popupItems = plat::RectHeight(popup);
        // Its first row (Chinese) at the scaled row height.
        Headless().Click(list, plat::POINT{plat::RectWidth(popup) / 2, 1 + S(30) / 2});
        Headless().PumpUntilIdle();
        // DoOK ends the modal loop, and RunSettingDialog then returns 1.
        dialog.DoOK();
      },
      L" Setting Window");
  EXPECT_EQ(RunSettingDialog(m_main.GetSafeHwnd(), dialog), 1u);
  EXPECT_EQ(client, CRect(0, 0, S(SettingDlg::kWidth), S(SettingDlg::kHeight)));
  EXPECT_EQ(combo, S(CRect(330, 110, 530, 140)));
  EXPECT_EQ(autostart, S(CRect(330, 170, 700, 200)));
  EXPECT_EQ(labelSize, S(16));
  // Centred on its owner.
  EXPECT_EQ(dialogRect.left, (S(1280) - S(SettingDlg::kWidth)) / 2);
  // The combo rectangle is in client coordinates. Adding the dialog's window corner turns it into
  // screen coordinates, which presumes the client area starts at that corner.
  EXPECT_EQ(popup.left, dialogRect.left + combo.left);
  EXPECT_EQ(popup.top, dialogRect.top + combo.bottom);
  EXPECT_EQ(plat::RectWidth(popup), combo.Width());
  EXPECT_FLOAT_EQ(popupScale, static_cast<float>(GetParam()));
  // Two rows of the combo's item height (30 at 100 %) and the frame.
  EXPECT_EQ(popupItems, 2 * S(30) + 2);
  // The pick in the drop-down is what changes the program-wide language.
  EXPECT_EQ(plat::CurrentLanguage.load(), plat::kLangChinese);
}

TEST_P(DialogScaleTest, TheMenuIsDrawnAtItsOwnersScaleAndItsItemClickedThere) {
  // The menu opens at the cursor, so its position is unscaled: exactly (300, 200).
  plat::SetCursorPos(300, 200);
  plat::RECT menuRect{};
  CRect item;
  int itemSize = 0;
  auto watchdog = DuringModalLoop(
      [&] {
        const plat::HWND hwnd = plat::FindWindowW(L"MWindow", L"Menu Window");
        auto* menu = ObjectOf<Tessel::MenuWnd>(hwnd);
        ASSERT_NE(menu, nullptr);
        plat::GetWindowRect(hwnd, &menuRect);
        ASSERT_EQ(menu->GetItems().size(), 1u);
        item = menu->GetItems()[0]->GetRect();
        itemSize = FontSize(menu->GetItems()[0]);
        // Below the item as it would be at 100 %, still on the item at a larger scale.
        Headless().Click(hwnd, plat::POINT{S(80), S(6) + S(25) - 2});
      },
      L"Menu Window");
  // The single item carries id 100, and clicking it makes the menu return that id.
  EXPECT_EQ(RunTrayMenu(m_main.GetSafeHwnd(), 100, L"Exit"), 100u);
  EXPECT_EQ(menuRect.left, 300);
  EXPECT_EQ(menuRect.top, 200);
  EXPECT_EQ(plat::RectWidth(menuRect), S(160));
  // Top padding, one row and bottom padding, each rounded on its own. At 1.5 this is 9 + 38 + 9 =
  // 56.
  EXPECT_EQ(plat::RectHeight(menuRect), S(6) + S(25) + S(6));
  EXPECT_EQ(item, CRect(S(2), S(6), S(160) - S(2), S(6) + S(25)));
  EXPECT_EQ(itemSize, S(14));
}

TEST_P(DialogScaleTest, TheWaitDialogGrowsAndStaysCentredOnTheMainWindow) {
  WaitDlg wait;
  CRect placed, animation;
  auto watchdog = DuringModalLoop(
      [&] {
        wait.GetWindowRect(placed);
        animation = wait.GetControl(WaitDlg::kAnimationId)->GetRect();
        // Closing ends the wait dialog's modal loop, which makes ShowWaitDialog return 1.
        wait.Close();
      },
      L"WaitDlg");
  EXPECT_EQ(ShowWaitDialog(m_main.GetSafeHwnd(), wait), 1u);
  EXPECT_EQ(placed.Width(), S(WaitDlg::kSize));
  EXPECT_EQ(placed.left, (S(1280) - S(WaitDlg::kSize)) / 2);
  EXPECT_EQ(placed.top, (S(780) - S(WaitDlg::kSize)) / 2);
  EXPECT_EQ(animation, CRect(S(1), S(1), S(1) + S(100), S(1) + S(100)));
}

INSTANTIATE_TEST_SUITE_P(DesktopScales, DialogScaleTest, ::testing::Values(1.0, 1.5, 2.0));

class DialogFitTest : public app_test::AppUiTest {};

// A dialog too large for the screen at the desktop's scale is drawn at the scale that fits.
TEST_F(DialogFitTest, ADialogTooLargeForTheScreenTakesTheScaleThatFits) {
  // The work area is 1040 pixels high, which is less than the 1080-pixel screen.
  Headless().SetScreen(1920, 1080, 192, plat::RECT{0, 0, 1920, 1040});
  Tessel::MDialog dialog;
  ASSERT_NE(dialog.CreateScaled(nullptr, L"Large", 0x86000000, 0, CRect(0, 0, 1280, 780)), nullptr);
  CRect client;
  dialog.GetClientRect(client);
  EXPECT_EQ(client.Height(), 1040);
  // The 780-pixel-high dialog is scaled to exactly fill the 1040-pixel work area, so the scale is
  // about 1.333. Its width, about 1707, then still fits within 1920.
  EXPECT_NEAR(dialog.GetScale(), 1040.0 / 780.0, 1e-3);
  EXPECT_LE(client.Width(), 1920);
}

}  // namespace
