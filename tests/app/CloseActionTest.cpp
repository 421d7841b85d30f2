// Closing the main window: to the tray only when asked for and when a tray host shows the icon.
#include <gtest/gtest.h>

#include "app/CloseAction.h"
#include "platform/os/AppRegistry.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::ScopedEnv;
using testing_support::TempDir;

TEST(CloseAction, HidesOnlyWithExitModeOneAndATrayHost) {
  struct Case {
    int exitMode;
    bool host;
    CloseAction action;
  } cases[] = {
      {1, true, CloseAction::HideToTray}, {1, false, CloseAction::Exit},  // the window would be unreachable
      {0, true, CloseAction::Exit},       {2, true, CloseAction::Exit},  {0, false, CloseAction::Exit},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MainWindowCloseAction(c.exitMode, c.host), c.action) << c.exitMode << " " << c.host;
  }
}

TEST(CloseAction, AnIconWithoutATrayHostClosesEvenInTrayMode) {
  TempDir home;
  ScopedEnv config("XDG_CONFIG_HOME", home.Path().string());
  // No session bus at all: the icon cannot be shown anywhere.
  ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (home.Path() / "no-bus").string());
  ASSERT_TRUE(plat::AppRegistryKey().Create());
  plat::WriteAppRegInt(L"exit_mode", 1);
  ASSERT_EQ(plat::ReadAppRegInt(L"exit_mode"), 1);

  plat::TrayIcon tray;
  plat::TrayIconImage image;
  image.width = image.height = 1;
  image.argb = {0xFFFFFFFFu};
  tray.Add(L"ORVEK", image, [](unsigned, int, int) {});
  EXPECT_FALSE(tray.IsHostAvailable());
  EXPECT_EQ(MainWindowCloseAction(tray), CloseAction::Exit);
}

}  // namespace
