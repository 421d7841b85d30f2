/*
 * Checks the program's start-up rules: which screens need DPI awareness and what scale a DPI
 * gives, how the language is chosen and stored, the autorun switch, and the single-instance lock.
 * The StartupRun tests call RunProgram in a temporary home. Each passes a callback that takes the
 * main window's place and receives the show command. In the second-start test, a first run stays
 * alive on a thread, waiting inside that callback, while a second RunProgram call brings it
 * forward. ClaimInstance is also called directly with lock places that cannot be used.
 */
#include "app/Startup.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/os/AppRegistry.h"
#include "platform/os/Clock.h"
#include "platform/os/Language.h"
#include "platform/os/ProductName.h"
#include "platform/os/TextConvert.h"
#include "platform/window/ShowCommand.h"
#include "tests/support/TempDir.h"

namespace {

using namespace std::chrono_literals;
using testing_support::ScopedEnv;
using testing_support::TempDir;

// Awareness is needed for small screens at 96 DPI (height below 788 or width below 1400) and for
// 1920 x 1080 at 150 % or 200 %. It is not needed at 125 %, nor for other scaled sizes such as
// 2560 x 1440.
TEST(Startup, DpiRule) {
  struct Case {
    int width, height, dpi;
    bool aware;
  } cases[] = {
      {1366, 768, 96, true},     // height below 788
      {1280, 1024, 96, true},    // width below 1400
      {1400, 788, 96, false},
      {1920, 1080, 120, false},  // 125 %
      {1920, 1080, 144, true},   // 150 %
      {1920, 1080, 192, true},   // 200 %
      {2560, 1440, 144, false},  // scaled, but not 1920 x 1080
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NeedsDpiAwareness(c.width, c.height, MonitorScaleFromDpi(c.dpi)), c.aware)
        << c.width << "x" << c.height << " at " << c.dpi;
  }
}

// The DPI steps 120, 144, 168 and 192 map to 125, 150, 175 and 200 percent. 72, 96, 110, 240 and 0
// all give 100.
TEST(Startup, MonitorScale) {
  const std::pair<int, int> dpiToScale[] = {{72, 100},  {96, 100},  {110, 100}, {120, 125}, {144, 150},
                                            {168, 175}, {192, 200}, {240, 100}, {0, 100}};
  for (auto [dpi, scale] : dpiToScale) EXPECT_EQ(MonitorScaleFromDpi(dpi), scale) << dpi;

  std::optional<std::pair<std::wstring, std::wstring>> shown;
  // Captures any message box that GetMonitorScale shows, so the test can prove one appears only
  // when the DPI query fails.
  plat::SetPlainMessageBox([&](const std::wstring& text, const std::wstring& caption) { shown.emplace(text, caption); });
  plat::ScreenInfo screen;
  EXPECT_EQ(GetMonitorScale(screen), 100);  // no monitor
  screen.hasMonitor = true;
  screen.dpiX = 144;
  EXPECT_EQ(GetMonitorScale(screen), 100);  // the DPI cannot be asked for: counts as 96
  screen.dpiAvailable = true;
  EXPECT_EQ(GetMonitorScale(screen), 150);
  EXPECT_FALSE(shown.has_value());
  // A failed query also gives 100, and the user is told through the plain message box.
  screen.dpiQueryFailed = true;
  EXPECT_EQ(GetMonitorScale(screen), 100);
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(shown->first, L"GetDpiForMonitor failed");
  EXPECT_EQ(shown->second, L"Notification");
  // Clears the hook so that later tests capture nothing.
  plat::SetPlainMessageBox(nullptr);
}

// Each row starts from a fresh temporary key. A stored id other than 0 is used for the run. Stored
// 0, unparsable text or a missing key defers to the system language. The value written back is
// 2052 only when 2052 is chosen, else 1033. So a Japanese system runs in 1041 yet stores 1033.
TEST(Startup, LanguageChoice) {
  struct Case {
    const char* what;
    std::optional<std::wstring> stored;  // nullopt: the key does not exist yet
    int userLanguage;
    int expected;
    const wchar_t* written;
  } cases[] = {
      {"first start, Chinese system", std::nullopt, 2052, 2052, L"2052"},
      {"first start, Japanese system", std::nullopt, 1041, 1041, L"1033"},
      {"stored English wins", std::wstring(L"1033"), 2052, 1033, L"1033"},
      {"stored 0 asks the system", std::wstring(L"0"), 1041, 1041, L"1033"},
      {"garbage asks the system", std::wstring(L"abc"), 2052, 2052, L"2052"},
      {"other stored id is kept for the run", std::wstring(L"1041"), 2052, 1041, L"1033"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    plat::RegistryKey key(dir.Folder() + L"key");
    if (c.stored) {
      ASSERT_TRUE(key.Create());
      ASSERT_TRUE(key.SetString(L"LCID", *c.stored));
    }
    EXPECT_EQ(ChooseLanguage(key, c.userLanguage), c.expected) << c.what;
    // ChooseLanguage also sets the process-wide current language.
    EXPECT_EQ(plat::CurrentLanguage.load(), c.expected) << c.what;
    EXPECT_EQ(key.QueryString(L"LCID"), c.written) << c.what;
  }
}

// A file sitting at the key's path keeps the key from being created. The choice is then 2052 even
// for an English system, and nothing is written.
TEST(Startup, LanguageWhenTheKeyCannotBeCreated) {
  TempDir dir;
  dir.Write("key", "a file where the key's folder belongs");
  plat::RegistryKey key(dir.Folder() + L"key");
  EXPECT_EQ(ChooseLanguage(key, 1033), 2052);
  EXPECT_FALSE(key.QueryString(L"LCID").has_value());
}

// The switch is a case-sensitive search for "-autorun" anywhere in the line. So x-autorunning
// counts, while -Autorun and autorun without the dash do not. EnableDebugPrivilege returns false
// in this environment.
TEST(Startup, AutorunSwitchIsASubstring) {
  const std::pair<const wchar_t*, bool> cases[] = {
      {L"-autorun", true}, {L"--minimized -autorun", true}, {L"x-autorunning", true},
      {L"-Autorun", false}, {L"autorun", false}, {L"", false},
  };
  for (auto [line, autorun] : cases) EXPECT_EQ(IsAutorunCommandLine(line), autorun) << plat::ToUtf8(line);
  EXPECT_FALSE(EnableDebugPrivilege());
}

// A user's home in a temporary folder: settings, data and runtime folders all below it.
class StartupRun : public ::testing::Test {
 protected:
  TempDir m_home;
  // Each ScopedEnv points one variable into the temporary home for the test's life. The Chinese
  // LC_ALL is why a first start chooses and stores 2052.
  ScopedEnv m_config{"XDG_CONFIG_HOME", (m_home.Path() / "config").string()};
  ScopedEnv m_data{"XDG_DATA_HOME", (m_home.Path() / "data").string()};
  ScopedEnv m_runtime{"XDG_RUNTIME_DIR", m_home.Path().string()};
  ScopedEnv m_lang{"LC_ALL", "zh_CN.UTF-8"};
};

TEST_F(StartupRun, FirstStartPreparesFoldersAndRunsTheWindow) {
  // RunProgram returns 1 after running the window. A plain start shows the window normally, and
  // -autorun starts it hidden. Both runs use the same home.
  const std::pair<const wchar_t*, int> cases[] = {{L"", plat::SW_SHOWNORMAL}, {L"-autorun", plat::SW_HIDE}};
  for (auto [commandLine, show] : cases) {
    std::optional<int> shownWith;
    EXPECT_EQ(RunProgram(commandLine, [&](int command) { shownWith = command; }), 1);
    EXPECT_EQ(shownWith, show);
  }
  const std::string name = plat::ToUtf8(plat::kDefaultProductName);
  // The data folder is named after the default product name with " Files" appended, and it must
  // hold the db folder.
  EXPECT_TRUE(std::filesystem::is_directory(m_home.Path() / "data" / (name + " Files") / "db"));
  EXPECT_EQ(plat::ReadAppRegInt(L"LCID"), 2052);
  EXPECT_EQ(plat::CurrentLanguage.load(), 2052);
}

TEST_F(StartupRun, SecondStartBringsTheFirstForwardAndReturnsZero) {
  std::mutex lock;
  std::condition_variable changed;
  bool ready = false, shown = false;
  int firstResult = -1;

  // The first instance runs on a thread and stays inside its window callback until its show
  // handler fires.
  std::thread first([&] {
    firstResult = RunProgram(L"-autorun", [&](int) {
      // What the main window does: install the show handler, then run until told to show.
      AppInstanceLock()->SetShowHandler([&] {
        std::lock_guard<std::mutex> guard(lock);
        shown = true;
        changed.notify_all();
      });
      // ready is set only after the show handler is installed, so the second start cannot reach
      // the first before the first can answer. The 20 s bounds keep a failure from hanging the
      // test.
      std::unique_lock<std::mutex> guard(lock);
      ready = true;
      changed.notify_all();
      changed.wait_for(guard, 20s, [&] { return shown; });
    });
  });
  {
    std::unique_lock<std::mutex> guard(lock);
    ASSERT_TRUE(changed.wait_for(guard, 20s, [&] { return ready; }));
  }
  bool secondRanWindow = false;
  // The second start makes the first show itself and returns 0 without running its own window. The
  // first then leaves its callback and returns 1.
  EXPECT_EQ(RunProgram(L"", [&](int) { secondRanWindow = true; }), 0);
  first.join();
  EXPECT_FALSE(secondRanWindow);
  EXPECT_TRUE(shown);
  EXPECT_EQ(firstResult, 1);
}

// The lock's place in the runtime folder is taken by a folder: the program starts with its lock in
// the next folder instead of taking that for a running instance.
TEST_F(StartupRun, ALockThatCannotBeCreatedFallsBackToTheNextFolder) {
  const std::string name = plat::ToUtf8(plat::kDefaultProductName);
  std::filesystem::create_directories(m_home.Path() / (name + ".lock"));
  bool ranWindow = false;
  // LockPath is read inside the window callback, while this run holds its instance lock.
  EXPECT_EQ(RunProgram(L"", [&](int) {
              ranWindow = true;
              EXPECT_NE(AppInstanceLock()->LockPath().find("data/"), std::string::npos);
            }),
            1);
  EXPECT_TRUE(ranWindow);
}

TEST_F(StartupRun, NoFolderForTheLockSaysWhyAndRunsNothing) {
  // Both candidate folders have a directory at app.lock, so every candidate fails. No owner is
  // returned, and why names each path along with the system's error text.
  std::filesystem::create_directories(m_home.Path() / "a" / "app.lock");
  std::filesystem::create_directories(m_home.Path() / "b" / "app.lock");
  std::unique_ptr<plat::SingleInstance> owner;
  std::string why;
  EXPECT_EQ(ClaimInstance(L"app", {m_home.Folder() + L"a/", m_home.Folder() + L"b/"}, owner, why),
            InstanceClaim::Failed);
  EXPECT_EQ(owner, nullptr);
  EXPECT_NE(why.find((m_home.Path() / "a" / "app.lock").string()), std::string::npos) << why;
  EXPECT_NE(why.find((m_home.Path() / "b" / "app.lock").string()), std::string::npos) << why;
  EXPECT_NE(why.find("Is a directory"), std::string::npos) << why;
}

// A process that holds the lock but does not answer is not taken for a running instance.
TEST_F(StartupRun, AHolderThatDoesNotAnswerIsNotARunningInstance) {
  // The claim below runs under a manual clock that is scoped to this test.
  plat::ManualClock clock;
  plat::ScopedClock scoped(clock);
  // The test takes an exclusive flock on app.lock through its own open. This stands for a process
  // that holds the lock but never answers.
  const int fd = ::open((m_home.Path() / "app.lock").c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  // flock locks belong to the open file: a second open of the same file is refused.
  std::unique_ptr<plat::SingleInstance> owner;
  std::string why;
  // The claim fails, and why says that the holder does not answer.
  EXPECT_EQ(ClaimInstance(L"app", {m_home.Folder()}, owner, why), InstanceClaim::Failed);
  EXPECT_NE(why.find("does not answer"), std::string::npos) << why;
  ::close(fd);
}

}  // namespace
