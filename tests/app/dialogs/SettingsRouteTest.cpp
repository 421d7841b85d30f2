// The settings dialog as the main window opens it: the gear and WM_COMMAND 102 run it modally over
// the window, and a language chosen in it changes the window's own texts at once.
#include <gtest/gtest.h>

#include <functional>

#include "app/MainWindowIds.h"
#include "app/dialogs/SettingDlg.h"
#include "app/dialogs/SettingDlgIds.h"
#include "tessel/controls/MComboBox.h"
#include "tessel/core/Notifications.h"
#include "tests/app/MainWindowFixture.h"

namespace {

class SettingsRouteTest : public app_test::MainWindowTest {
 protected:
  void TearDown() override {
    plat::CurrentLanguage = plat::kLangEnglish;
    MainWindowTest::TearDown();
  }
  // Runs step inside the dialog's modal loop, then closes the dialog; false when none was open.
  bool WhileOpen(unsigned id, unsigned code, unsigned wParam, std::function<void(SettingDlg&)> step) {
    bool found = false;
    plat::PostThreadTask(plat::GetCurrentThreadId(), [&] {
      const plat::HWND hwnd = plat::FindWindowW(L"MWindow", L" Setting Window");
      auto* open = hwnd == nullptr ? nullptr
                                   : dynamic_cast<SettingDlg*>(reinterpret_cast<Tessel::MWindow*>(
                                         plat::GetWindowLongPtrW(hwnd, plat::GWLP_USERDATA)));
      if (open == nullptr) return;
      found = true;
      step(*open);
      open->OnMessage(setting_id::kClose, Tessel::NOTIFY_CLICKED, 0, 0);
    });
    if (code == 0) {
      dialog->OnWindowMessage(plat::WM_COMMAND, wParam, 0);
    } else {
      dialog->OnMessage(id, code, wParam, 0);
    }
    return found;
  }
};

TEST_F(SettingsRouteTest, GearAndCommandOpenTheDialogAndTheLanguageChangesTheWindowAtOnce) {
  hooks.shellOpen = [](const std::wstring&, const std::wstring&) { return true; };
  DeviceMainDlg& dlg = Open();
  RunTasks();
  Tessel::MControl* gear = dlg.GetControl(frame_id::kSettingsButton);
  ASSERT_NE(gear, nullptr);
  const std::wstring englishTip = gear->GetTooltip().c_str();
  EXPECT_EQ(englishTip, plat::LanText(11));

  EXPECT_TRUE(WhileOpen(frame_id::kSettingsButton, Tessel::NOTIFY_CLICKED, 0, [](SettingDlg& settings) {
    auto* combo = dynamic_cast<Tessel::MComboBox*>(settings.GetControl(setting_id::kLanguage));
    ASSERT_NE(combo, nullptr);
    combo->OnMessage(0, Tessel::NOTIFY_CLICKED, 0, 0);  // 简体中文
  }));
  Pump();
  EXPECT_EQ(plat::CurrentLanguage.load(), plat::kLangChinese);
  EXPECT_NE(std::wstring(gear->GetTooltip().c_str()), englishTip);
  EXPECT_EQ(std::wstring(gear->GetTooltip().c_str()), plat::LanText(11));

  EXPECT_TRUE(WhileOpen(0, 0, DeviceMainDlg::kCmdSettings, [](SettingDlg&) {}));
}

}  // namespace
