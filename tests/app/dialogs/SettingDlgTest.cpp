// The settings dialog on the headless backend with a private configuration folder: the autostart
// entry really written and removed, the close behaviour and the language stored, failures told.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/dialogs/Autostart.h"
#include "app/dialogs/SettingDlg.h"
#include "app/dialogs/SettingDlgIds.h"
#include "platform/os/AppRegistry.h"
#include "platform/os/Format.h"
#include "platform/os/Language.h"
#include "platform/window/HeadlessBackend.h"
#include "platform/os/Folders.h"
#include "platform/os/ProductName.h"
#include "tessel/controls/CCheckButton.h"
#include "tessel/controls/MComboBox.h"
#include "tessel/core/MControlFont.h"
#include "tessel/core/Notifications.h"
#include "tests/app/AppUiFixture.h"
#include "tests/support/TempDir.h"

namespace {

using Tessel::CRect;
namespace fs = std::filesystem;

// Returns the whole file as text; a missing file gives an empty string, since nothing can be read
// into the stream.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(DesktopExecArgumentTest, QuotesByTheDesktopEntryRules) {
  struct Case {
    const char* argument;
    const char* expected;
  } cases[] = {
      {"/usr/bin/orvek-driver", "/usr/bin/orvek-driver"},
      {"/opt/My Mouse/orvek-driver", "\"/opt/My Mouse/orvek-driver\""},
      // Inside quotes " ` $ and \ get a backslash; the key file then doubles every backslash.
      {"/opt/a\"b$c/x", "\"/opt/a\\\\\"b\\\\$c/x\""},
      {"/opt/100%/x", "/opt/100%%/x"},
      {"/opt/back\\slash/x", "\"/opt/back\\\\\\\\slash/x\""},
  };
  // Worked case: back\slash is quoted, the backslash gets one more inside the quotes (two), and
  // the key file doubles each, giving four; a percent sign becomes %% without quotes.
  for (const Case& c : cases) EXPECT_EQ(DesktopExecArgument(c.argument), c.expected) << c.argument;
}

TEST(AutostartTest, EntryWrittenReadBackAndRemoved) {
  testing_support::TempDir dir;
  // In this name the space and each full-width bracket become one hyphen, giving the expected file
  // name with .desktop appended, inside the folder passed in.
  const Autostart entry(L"ORVEK Driver（Q3）", plat::FromUtf8((dir.Path() / "autostart").string()));
  EXPECT_EQ(entry.EntryPath(), plat::FromUtf8((dir.Path() / "autostart" / "ORVEK-Driver-Q3-.desktop").string()));
  EXPECT_FALSE(entry.IsEnabled());
  // The autostart folder does not exist yet; Enable makes it.
  ASSERT_TRUE(entry.Enable(L"/opt/My Mouse/orvek-driver"));  // the folder is made on the way
  EXPECT_TRUE(entry.IsEnabled());
  const std::string text = ReadAll(plat::ToUtf8(entry.EntryPath()));
  EXPECT_NE(text.find("[Desktop Entry]\nType=Application\n"), std::string::npos);
  // The path with a space is quoted and followed by the -autorun argument.
  EXPECT_NE(text.find("\nExec=\"/opt/My Mouse/orvek-driver\" -autorun\n"), std::string::npos);
  ASSERT_TRUE(entry.Disable());
  EXPECT_FALSE(fs::exists(plat::ToUtf8(entry.EntryPath())));
  // Disabling when no entry exists still reports success.
  EXPECT_TRUE(entry.Disable());  // nothing there: still gone
}

TEST(AutostartTest, UnwritableFolderIsAFailure) {
  testing_support::TempDir dir;
  // A plain file in place of the folder makes Enable fail, and no entry counts as enabled.
  std::ofstream(dir.Path() / "autostart") << "a file where the folder should be";
  const Autostart entry(L"orvek", plat::FromUtf8((dir.Path() / "autostart").string()));
  EXPECT_FALSE(entry.Enable(L"/usr/bin/orvek-driver"));
  EXPECT_FALSE(entry.IsEnabled());
}

class SettingDlgTest : public app_test::AppUiTest {
 protected:
  void SetUp() override {
    AppUiTest::SetUp();
    // The config home points at the temporary folder, so the app's configuration and its autostart
    // folder are made inside it; the variable lives until TearDown resets it.
    m_env = std::make_unique<testing_support::ScopedEnv>("XDG_CONFIG_HOME", m_dir.Path().string());
    // The configuration folder exists before any dialog reads or stores a setting.
    ASSERT_TRUE(plat::CreateFolderTree(plat::GetAppConfigFolder()));
    ASSERT_NE(m_main.Create(nullptr, L"Main", 0x96000000, 0, CRect(0, 0, 1280, 780)), nullptr);
  }
  void TearDown() override {
    // The window goes first, then the environment variable's scope, then the base fixture.
    m_main.DestroyWindow();
    m_env.reset();
    AppUiTest::TearDown();
  }

  SettingDlg::Context MakeContext() {
    SettingDlg::Context context;
    context.mainWindow = m_main.GetSafeHwnd();
    context.version = L"1.2.3";
    context.executable = L"/opt/My Mouse/orvek-driver";
    // Boxes are kept as title|text and answered with 1; tests that check the text take what
    // follows the '|'.
    context.messageBox = [this](plat::HWND, const std::wstring& title, const std::wstring& text, int) {
      m_told.push_back(title + L"|" + text);
      return 1;
    };
    return context;
  }

  // Opens the dialog without its modal loop so the test can drive it.
  void Open(SettingDlg& dialog) {
    // Created without its modal loop so the test can click and read controls directly.
    ASSERT_NE(dialog.Create(m_main.GetSafeHwnd(), L" Setting Window", 0x96000000, 0,
                            CRect(0, 0, SettingDlg::kWidth, SettingDlg::kHeight)),
              nullptr);
  }

  // A press and release in the middle of the control, as the mouse does it.
  static void Click(Tessel::MDialog& dialog, unsigned id) {
    Tessel::MControl* control = dialog.GetControl(id);
    ASSERT_NE(control, nullptr) << id;
    const CRect r = control->GetRect();
    const Tessel::CPoint at((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    // Both the press and the release land on the same control's centre, so the control sees one
    // whole click.
    control->OnControlLButtonDown(0, at);
    control->OnControlLButtonUp(0, at);
  }

  static bool Checked(Tessel::MDialog& dialog, unsigned id) {
    auto* c = dynamic_cast<Tessel::CCheckButton*>(dialog.GetControl(id));
    // A missing control, or one that is not a check button, counts as unchecked.
    return c != nullptr && c->GetCheck() != 0;
  }
  static std::wstring Title(Tessel::MDialog& dialog, unsigned id) {
    auto* c = dynamic_cast<Tessel::MControlFont*>(dialog.GetControl(id));
    // A missing or untitled control gives an empty title.
    return c == nullptr ? L"" : std::wstring(c->GetTitle().c_str());
  }

  testing_support::TempDir m_dir;
  std::unique_ptr<testing_support::ScopedEnv> m_env;
  Tessel::MDialog m_main;
  std::vector<std::wstring> m_told;
};

TEST_F(SettingDlgTest, AutostartToggledWritesAndRemovesTheEntry) {
  SettingDlg dialog(MakeContext());
  Open(dialog);
  const fs::path entry = plat::ToUtf8(dialog.AutostartEntry().EntryPath());
  // The entry lives in an autostart folder under the temporary config home.
  EXPECT_EQ(entry.parent_path(), m_dir.Path() / "autostart");
  EXPECT_FALSE(Checked(dialog, setting_id::kAutostart));
  // Start-minimized stays disabled while autostart is off.
  EXPECT_EQ(dialog.GetControl(setting_id::kStartMinimized)->IsEnabled(), 0);

  Click(dialog, setting_id::kAutostart);
  EXPECT_TRUE(fs::exists(entry));
  EXPECT_NE(ReadAll(entry).find("Exec=\"/opt/My Mouse/orvek-driver\" -autorun"), std::string::npos);
  EXPECT_EQ(dialog.GetControl(setting_id::kStartMinimized)->IsEnabled(), 1);
  Click(dialog, setting_id::kStartMinimized);
  // The choice is stored at once under autorun_minimize, with no need to close the dialog.
  EXPECT_EQ(plat::ReadAppRegInt(L"autorun_minimize"), 1);
  dialog.DestroyWindow();

  // Opened again, the dialog shows what is there.
  SettingDlg again(MakeContext());
  Open(again);
  // A fresh dialog takes its checks from the entry on disk and the stored value.
  EXPECT_TRUE(Checked(again, setting_id::kAutostart));
  EXPECT_TRUE(Checked(again, setting_id::kStartMinimized));
  // Turning autostart off removes the entry, unchecks and disables start-minimized, and stores 0
  // for it.
  Click(again, setting_id::kAutostart);
  EXPECT_FALSE(fs::exists(entry));
  EXPECT_FALSE(Checked(again, setting_id::kStartMinimized));
  EXPECT_EQ(again.GetControl(setting_id::kStartMinimized)->IsEnabled(), 0);
  EXPECT_EQ(plat::ReadAppRegInt(L"autorun_minimize"), 0);
  EXPECT_TRUE(m_told.empty());
}

TEST_F(SettingDlgTest, AutostartThatCannotBeWrittenIsToldAndTheCheckGoesBack) {
  // A file where the autostart folder belongs makes the write fail.
  std::ofstream(m_dir.Path() / "autostart") << "a file where the folder should be";
  SettingDlg dialog(MakeContext());
  Open(dialog);
  Click(dialog, setting_id::kAutostart);
  // The check goes back off and one box reports the failure with the entry's path.
  EXPECT_FALSE(Checked(dialog, setting_id::kAutostart));
  EXPECT_EQ(dialog.GetControl(setting_id::kStartMinimized)->IsEnabled(), 0);
  ASSERT_EQ(m_told.size(), 1u);
  EXPECT_NE(m_told[0].find(L"could not be set to start when you log in"), std::wstring::npos) << m_told[0];
  EXPECT_NE(m_told[0].find(dialog.AutostartEntry().EntryPath()), std::wstring::npos);
}

TEST_F(SettingDlgTest, CloseBehaviourStoredAndTrayOptionOffWithoutATrayHost) {
  {
    SettingDlg dialog(MakeContext());
    Open(dialog);
    // Closing exits by default; the two close options work as a pair, storing exit_mode 1 for the
    // tray and 0 for exit.
    EXPECT_TRUE(Checked(dialog, setting_id::kCloseExits));
    Click(dialog, setting_id::kCloseToTray);
    EXPECT_EQ(plat::ReadAppRegInt(L"exit_mode"), 1);
    EXPECT_FALSE(Checked(dialog, setting_id::kCloseExits));
    Click(dialog, setting_id::kCloseExits);
    EXPECT_EQ(plat::ReadAppRegInt(L"exit_mode"), 0);
    // This last click leaves exit_mode 1 stored for the second half of the test.
    Click(dialog, setting_id::kCloseToTray);
    dialog.DestroyWindow();
  }
  SettingDlg::Context context = MakeContext();
  // Without a tray host the tray option is disabled with a tooltip saying why, shown unchecked
  // even with 1 stored, and a click on it writes nothing.
  context.trayHost = false;
  SettingDlg dialog(std::move(context));
  Open(dialog);
  Tessel::MControl* tray = dialog.GetControl(setting_id::kCloseToTray);
  EXPECT_EQ(tray->IsEnabled(), 0);
  EXPECT_NE(std::wstring(tray->GetTooltip().c_str()).find(L"no tray icons"), std::wstring::npos);
  EXPECT_FALSE(Checked(dialog, setting_id::kCloseToTray));  // stored 1, but closing exits here
  EXPECT_TRUE(Checked(dialog, setting_id::kCloseExits));
  Click(dialog, setting_id::kCloseToTray);
  EXPECT_EQ(plat::ReadAppRegInt(L"exit_mode"), 1);  // untouched: the stored choice is kept
}

TEST_F(SettingDlgTest, ProfileChangeNoticeIsOnUntilSwitchedOff) {
  {
    SettingDlg dialog(MakeContext());
    Open(dialog);
    // The notice is on by default; switching it off stores quiet_profile_change 1, the opposite
    // sense of the check.
    EXPECT_TRUE(Checked(dialog, setting_id::kProfileNotice));
    Click(dialog, setting_id::kProfileNotice);
    EXPECT_EQ(plat::ReadAppRegInt(L"quiet_profile_change"), 1);
    dialog.DestroyWindow();
  }
  SettingDlg dialog(MakeContext());
  Open(dialog);
  // Reopened, the dialog reads the stored 1 and shows the notice off; checking it again stores 0.
  EXPECT_FALSE(Checked(dialog, setting_id::kProfileNotice));
  Click(dialog, setting_id::kProfileNotice);
  EXPECT_EQ(plat::ReadAppRegInt(L"quiet_profile_change"), 0);
}

TEST_F(SettingDlgTest, LanguageSwitchStoresTellsTheMainWindowAndRetitles) {
  SettingDlg dialog(MakeContext());
  Open(dialog);
  // The version line is built from context.version with a "v" in front.
  EXPECT_EQ(Title(dialog, setting_id::kVersion), L"Version: v1.2.3");
  auto* combo = dynamic_cast<Tessel::MComboBox*>(dialog.GetControl(setting_id::kLanguage));
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->GetCurData(), plat::kLangEnglish);
  combo->OnMessage(0, Tessel::NOTIFY_CLICKED, 0, 0);  // the list's first entry chosen
  // The choice is applied at once: the current language changes, the language code is stored and
  // the dialog's own titles are rewritten.
  EXPECT_EQ(plat::CurrentLanguage.load(), plat::kLangChinese);
  EXPECT_EQ(plat::ReadAppRegInt(L"LCID"), 2052);
  EXPECT_EQ(Title(dialog, setting_id::kVersion), L"版本: v1.2.3");
  EXPECT_EQ(Title(dialog, setting_id::kAutostart), L"登录时自动启动");
  plat::MSG msg;
  // The main window is told by a posted message, found here on its queue.
  EXPECT_TRUE(plat::PeekMessageW(&msg, m_main.GetSafeHwnd(), SettingDlg::kMsgLanguageChanged,
                                 SettingDlg::kMsgLanguageChanged, plat::PM_REMOVE));
}

TEST_F(SettingDlgTest, UpdateCheckSwitchedOffSaysSoAndTabsSwapThePages) {
  SettingDlg dialog(MakeContext());
  Open(dialog);
  // The update check belongs to the second tab; the tab click with kAboutTab in the last argument
  // shows that page and hides the general one.
  EXPECT_EQ(dialog.GetControl(setting_id::kUpdateCheck)->IsVisible(), 0);
  dialog.OnMessage(setting_id::kTabs, Tessel::NOTIFY_CLICKED, 0, setting_id::kAboutTab);
  EXPECT_EQ(dialog.GetControl(setting_id::kUpdateCheck)->IsVisible(), 1);
  EXPECT_EQ(dialog.GetControl(setting_id::kAutostart)->IsVisible(), 0);
  EXPECT_EQ(dialog.GetControl(setting_id::kWebsite)->IsVisible(), 0);  // no address: no link
  // With no checkSoftware in the context, the check only says it is switched off and never claims
  // the latest version.
  Click(dialog, setting_id::kUpdateCheck);
  ASSERT_EQ(m_told.size(), 1u);
  EXPECT_EQ(m_told[0].find(L"latest version"), std::wstring::npos);
  EXPECT_NE(m_told[0].find(L"switched off"), std::wstring::npos);

  SettingDlg::Context context = MakeContext();
  // With an address set, clicking the link hands exactly that address to shellOpen.
  context.websites[0] = L"https://example.org/";
  std::vector<std::wstring> opened;
  context.shellOpen = [&](const std::wstring& file, const std::wstring&) {
    opened.push_back(file);
    return true;
  };
  SettingDlg withLink(std::move(context));
  Open(withLink);
  withLink.OnMessage(setting_id::kTabs, Tessel::NOTIFY_CLICKED, 0, setting_id::kAboutTab);
  Click(withLink, setting_id::kWebsite);
  EXPECT_EQ(opened, std::vector<std::wstring>{L"https://example.org/"});
}

// Switched on, the check runs on the dialog's worker and its answer comes back to the dialog.
TEST_F(SettingDlgTest, UpdateCheckSwitchedOnTellsWhatTheServerSaid) {
  using Result = ServerUpdate::SoftwareResult;
  struct Case {
    Result result;
    std::wstring told;     // what the message box said last
    std::wstring version;  // the version line afterwards
    std::vector<std::wstring> opened;
  };
  // The expected offer is the translated text formatted with the remote version 2.0.0.
  const std::wstring offer = plat::FormatW(plat::LanText(setting_text::kSoftwareNewer).c_str(), L"2.0.0");
  // Newer shows the offer, puts the remote version in the version line and opens the download
  // page; the other two keep the local version and open nothing.
  const std::vector<Case> cases = {
      {Result::Newer, offer, L"Version: v2.0.0", {L"https://example.org/downloads/"}},
      {Result::NotNewer, plat::LanText(setting_text::kLatest), L"Version: v1.2.3", {}},
      {Result::NoVersion, plat::LanText(setting_text::kServerNoVersion), L"Version: v1.2.3", {}},
  };
  for (const Case& c : cases) {
    m_told.clear();
    // Atomic because the check runs on the dialog's worker thread while the test reads the count.
    std::atomic<int> checks{0};
    SettingDlg::Context context = MakeContext();
    // The fake check reports 2.0.0 as the remote version and returns this case's result.
    context.checkSoftware = [&](std::wstring& remote) {
      ++checks;
      remote = L"2.0.0";
      return c.result;
    };
    context.downloadPage = L"https://example.org/downloads/";
    std::vector<std::wstring> opened;
    context.shellOpen = [&](const std::wstring& file, const std::wstring&) {
      opened.push_back(file);
      return true;
    };
    SettingDlg dialog(std::move(context));
    Open(dialog);
    dialog.OnMessage(setting_id::kTabs, Tessel::NOTIFY_CLICKED, 0, setting_id::kAboutTab);
    Click(dialog, setting_id::kUpdateCheck);
    // Pumps the headless backend and sleeps 1 ms, up to 2000 rounds, until the worker's answer has
    // reached a message box.
    for (int i = 0; i < 2000 && m_told.empty(); ++i) {
      plat::GetHeadlessBackend()->PumpUntilIdle();
      if (m_told.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(m_told.empty());
    // One click makes exactly one check.
    EXPECT_EQ(checks.load(), 1);
    // Only the text after the first '|' is compared, leaving the title out.
    EXPECT_EQ(m_told.back().substr(m_told.back().find(L'|') + 1), c.told);
    EXPECT_EQ(Title(dialog, setting_id::kVersion), c.version);
    EXPECT_EQ(opened, c.opened);
    dialog.DestroyWindow();
  }
}

TEST_F(SettingDlgTest, CloseButtonEndsTheModalRun) {
  SettingDlg dialog(MakeContext());
  // Once the window titled " Setting Window" runs its modal loop, the close button is clicked; the
  // modal run must then end and return 1.
  auto watchdog = DuringModalLoop([&] { Click(dialog, setting_id::kClose); }, L" Setting Window");
  EXPECT_EQ(RunSettingDialog(m_main.GetSafeHwnd(), dialog), 1u);
}

}  // namespace
