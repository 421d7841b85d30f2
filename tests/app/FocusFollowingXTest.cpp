// Profiles following the focused application on a real X server: two client windows of
// different classes, activated through the root window's active-window property and, as on a
// desktop without a window manager, through the input focus.  The main window runs on the
// headless backend with the simulated mouse; only the focus comes from the X server.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/MainWindowIds.h"
#include "app/ProfileFollower.h"
#include "platform/os/FocusSource.h"
#include "store/ConfigDefaults.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/app/XClientWindows.h"
#include "tessel/core/Notifications.h"

namespace {

class FocusFollowingXTest : public app_test::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ASSERT_TRUE(x.Connected()) << "needs an X server (run under xvfb-run)";
  }

  // The X server answers on its own time: turns of the loop until the profile is the one
  // expected (the settling time passes on the manual clock).
  bool WaitForProfile(int profile) {
    for (int i = 0; i < 400; ++i) {
      Pump();
      clock.Advance(ProfileFollower::kSettle);
      Pump();
      RunTasks();
      if (dialog->GetProfileId() == profile) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  XClientWindows x;
};

TEST_F(FocusFollowingXTest, TheActivatedApplicationsProfileReachesTheMouse) {
  std::vector<std::wstring> notices;
  hooks.makeFocusSource = [] { return plat::MakeDesktopFocusSource(); };
  hooks.notify = [&](const std::wstring&, const std::wstring& body) { notices.push_back(body); };
  auto mouse = Plug(app_test::kWiredPid101);
  DeviceMainDlg& dlg = Open();
  RunTasks();
  dlg.OnMessage(frame_id::kDeviceList, Tessel::NOTIFY_CLICKED, 0, 0);
  RunTasks();
  ASSERT_TRUE(dlg.IsConnected());
  ASSERT_TRUE(dlg.FollowsFocus());
  ASSERT_EQ(dlg.GetProfileId(), 1);
  store.SetConfigInt(1, config_key::kReportRate, 3);
  store.SetConfigInt(2, config_key::kReportRate, 0);
  ASSERT_TRUE(store.LinkProfileApp(2, L"Blender"));

  const unsigned long editor = x.Create("blender", "Blender");
  const unsigned long terminal = x.Create("xterm", "XTerm");

  x.Activate(editor);
  ASSERT_TRUE(WaitForProfile(2));
  EXPECT_EQ(store.GetActiveProfile(), 2);
  EXPECT_EQ(mouse->State().report_rate, 0);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].find(L"Blender"), std::wstring::npos);

  x.Activate(terminal);
  ASSERT_TRUE(WaitForProfile(1));
  EXPECT_EQ(mouse->State().report_rate, 3);

  // No window manager names the active window: the input focus is followed.
  x.FocusWithoutWindowManager(editor);
  ASSERT_TRUE(WaitForProfile(2));
  EXPECT_EQ(mouse->State().report_rate, 0);
  EXPECT_EQ(notices.size(), 3u);
}

}  // namespace
