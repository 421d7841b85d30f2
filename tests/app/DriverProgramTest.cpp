// The whole program, run as a child process on the headless backend with its own HOME and XDG
// folders: --help, the error without a display, a simulated run that creates the user's files,
// the single instance, the end on SIGTERM, and the pictures of --screenshot.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>

#include "platform/os/AppRegistry.h"
#include "platform/os/Folders.h"
#include "platform/os/TextConvert.h"
#include "tests/app/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace {

using namespace std::chrono_literals;
using app_test::ChildProcess;
using testing_support::ScopedEnv;
using testing_support::TempDir;

const std::string kProgram = ORVEK_PROGRAM_DIR "orvek-driver";
constexpr auto kTimeout = 60s;

TEST(DriverProgram, HelpPrintsTheUsageAndSucceeds) {
  TempDir root;
  ChildProcess child(kProgram, {"--help"}, app_test::IsolatedEnvironment(root.Path().string()));
  ASSERT_TRUE(child.Started());
  EXPECT_EQ(child.Wait(kTimeout), 0);
  EXPECT_NE(child.Output().find("Usage: orvek-driver"), std::string::npos);
  EXPECT_NE(child.Output().find("--simulate"), std::string::npos);
  EXPECT_NE(child.Output().find("without hardware"), std::string::npos);
  EXPECT_NE(child.Output().find("ORVEK_REPORT_READY"), std::string::npos);
  EXPECT_TRUE(child.Errors().empty()) << child.Errors();
}

TEST(DriverProgram, BadCommandLineIsRefused) {
  TempDir root;
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--frobnicate"}, {"--screenshot"}}) {
    ChildProcess child(kProgram, args, app_test::IsolatedEnvironment(root.Path().string()));
    EXPECT_EQ(child.Wait(kTimeout), 2) << args[0];
    EXPECT_NE(child.Errors().find("--help"), std::string::npos) << child.Errors();
  }
}

TEST(DriverProgram, WithoutADisplayItSaysWhichBackendFoundNone) {
  TempDir root;
  // The SDL backend asked for, and the default (a desktop program opens its windows there).
  for (const char* backend : {"sdl", ""}) {
    auto env = app_test::IsolatedEnvironment(root.Path().string());
    if (backend[0] != 0) env["TESSEL_BACKEND"] = backend;
    ChildProcess child(kProgram, {"--simulate"}, env);
    EXPECT_EQ(child.Wait(kTimeout), 1) << backend;
    EXPECT_NE(child.Errors().find("the SDL window backend found no X11 or Wayland display"), std::string::npos)
        << child.Errors();
    // Nothing was set up for a program that could not run.
    EXPECT_FALSE(std::filesystem::exists(root.Path() / "data/ORVEK Driver（Q3） Files"));
  }
}

class DriverRun : public ::testing::Test {
 protected:
  void SetUp() override {
    m_env = app_test::IsolatedEnvironment(m_root.Path().string());
    m_env["TESSEL_BACKEND"] = "headless";
    m_env["ORVEK_REPORT_READY"] = "1";
  }
  TempDir m_root;
  std::map<std::string, std::string> m_env;
};

TEST_F(DriverRun, SimulatedRunCreatesTheUserFilesAndEndsOnSigterm) {
  ChildProcess first(kProgram, {"--simulate"}, m_env);
  ASSERT_TRUE(first.WaitForLine("ready", kTimeout)) << first.Errors();

  {
    ScopedEnv config("XDG_CONFIG_HOME", m_env["XDG_CONFIG_HOME"]);
    ScopedEnv data("XDG_DATA_HOME", m_env["XDG_DATA_HOME"]);
    EXPECT_EQ(plat::AppRegistryKey().ReadAll()[L"LCID"], L"1033");
    const std::filesystem::path db = plat::ToUtf8(plat::GetLocalDataFolder() + L"db");
    ASSERT_TRUE(std::filesystem::is_directory(db));
    bool database = false;
    for (const auto& entry : std::filesystem::directory_iterator(db)) {
      database = database || entry.path().filename().string().ends_with("_datav3.db");
    }
    EXPECT_TRUE(database) << "no settings database in " << db;
  }

  // A second start finds the first one, asks it to show itself and ends.
  ChildProcess second(kProgram, {"--simulate"}, m_env);
  EXPECT_EQ(second.Wait(kTimeout), 0) << second.Errors();
  EXPECT_EQ(second.Output().find("ready"), std::string::npos);

  first.Signal(SIGTERM);
  EXPECT_EQ(first.Wait(kTimeout), 0) << first.Errors();
  // The lock went with it: the next start is a first instance again.
  ChildProcess third(kProgram, {"--simulate"}, m_env);
  EXPECT_TRUE(third.WaitForLine("ready", kTimeout)) << third.Errors();
  third.Signal(SIGINT);
  EXPECT_EQ(third.Wait(kTimeout), 0) << third.Errors();
}

TEST_F(DriverRun, ScreenshotSavesTheMainWindowAndEnds) {
  const std::filesystem::path pictures = m_root.Path() / "pictures";
  ChildProcess child(kProgram, {"--simulate", "--screenshot", pictures.string()}, m_env);
  EXPECT_EQ(child.Wait(kTimeout), 0) << child.Errors();
  for (const char* name : {"home.png", "pages.png"}) {
    const std::string bytes = testing_support::ReadFileBytes(pictures / name);
    ASSERT_GT(bytes.size(), 8u) << name;
    EXPECT_EQ(bytes.substr(1, 3), "PNG") << name;
  }
}

// The diagnostic trace: the initial read's reports in hex on stderr with ORVEK_DEBUG=1 or
// --verbose, nothing without.
TEST_F(DriverRun, TheTraceShowsTheInitialReadsReportsOnlyWhenAskedFor) {
  const struct {
    const char* debug;
    bool verbose;
    bool traced;
  } cases[] = {{"1", false, true}, {nullptr, true, true}, {nullptr, false, false}, {"0", false, false}};
  for (const auto& c : cases) {
    auto env = m_env;
    if (c.debug != nullptr) env["ORVEK_DEBUG"] = c.debug;
    const std::filesystem::path pictures = m_root.Path() / "trace-pictures";
    std::vector<std::string> args = {"--simulate", "--screenshot", pictures.string()};
    if (c.verbose) args.push_back("--verbose");
    ChildProcess child(kProgram, args, env);
    EXPECT_EQ(child.Wait(kTimeout), 0) << child.Errors();
    // The status command and its reply (06 05 ...) as they went over the wire.
    EXPECT_EQ(child.Errors().find("orvek: sent 06 05") != std::string::npos, c.traced) << child.Errors();
    EXPECT_EQ(child.Errors().find("orvek: read 06 05") != std::string::npos, c.traced) << child.Errors();
  }
}

}  // namespace
