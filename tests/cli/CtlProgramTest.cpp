// orvekctl and orvek-driver as the user runs them, each a process of its own in private
// folders: while the program runs, orvekctl's request goes to it over the single-instance socket
// and the program applies it; the simulated mouse keeps what it got after both have ended.
#include <gtest/gtest.h>
#include <signal.h>

#include <nlohmann/json.hpp>

#include <chrono>

#include "tests/app/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace {

using namespace std::chrono_literals;
using app_test::ChildProcess;
using testing_support::TempDir;

const std::string kProgram = ORVEK_PROGRAM_DIR "orvek-driver";
const std::string kCtl = ORVEK_PROGRAM_DIR "orvekctl";
constexpr auto kTimeout = 60s;

class CtlProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    env = app_test::IsolatedEnvironment(root.Path().string());
    env["TESSEL_BACKEND"] = "headless";
    env["ORVEK_REPORT_READY"] = "1";
  }
  struct Run {
    int status = -1;
    std::string out, err;
  };
  Run Ctl(const std::vector<std::string>& args) {
    ChildProcess child(kCtl, args, env);
    Run r;
    r.status = child.Wait(kTimeout).value_or(-1);
    r.out = child.Output();
    r.err = child.Errors();
    return r;
  }
  TempDir root;
  std::map<std::string, std::string> env;
};

TEST_F(CtlProgram, TheRunningProgramAppliesTheRequestAndTheMouseKeepsIt) {
  {
    ChildProcess program(kProgram, {"--simulate"}, env);
    ASSERT_TRUE(program.WaitForLine("ready", kTimeout)) << program.Errors();

    Run r = Ctl({"--simulate", "set", "report-rate", "250"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The answer came after the worker sent it: the simulated mouse has it, and kept it.
    EXPECT_NE(testing_support::ReadFileBytes(root.Path() / "data/ORVEK Driver（Q3） Files/simulated/7a3c_1101.state")
                  .find("performance 1 "),
              std::string::npos);
    r = Ctl({"--simulate", "get", "report-rate", "--json"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(nlohmann::json::parse(r.out)["value"], 250);

    // The program's rules and statuses: refused values, and a request for the other devices.
    r = Ctl({"--simulate", "set", "report-rate", "300"});
    EXPECT_EQ(r.status, 6);
    EXPECT_NE(r.err.find("125, 250, 500 or 1000"), std::string::npos) << r.err;
    r = Ctl({"get", "report-rate"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("simulated"), std::string::npos) << r.err;

    r = Ctl({"--simulate", "text", "add", "Note", "typed by a button"});
    EXPECT_EQ(r.status, 0) << r.err;
    r = Ctl({"--simulate", "show", "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(nlohmann::json::parse(r.out)["report_rate"], 250);

    program.Signal(SIGTERM);
    EXPECT_EQ(program.Wait(kTimeout), 0) << program.Errors();
  }
  // On its own, orvekctl reads the simulated mouse the program wrote to.
  Run r = Ctl({"--simulate", "get", "report-rate"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "250\n");
  r = Ctl({"--simulate", "text", "list"});
  EXPECT_NE(r.out.find("typed by a button"), std::string::npos) << r.out;

  // And the program started afterwards sees the same mouse.
  ChildProcess program(kProgram, {"--simulate"}, env);
  ASSERT_TRUE(program.WaitForLine("ready", kTimeout)) << program.Errors();
  r = Ctl({"--simulate", "get", "report-rate"});
  EXPECT_EQ(r.out, "250\n") << r.err;
  program.Signal(SIGTERM);
  EXPECT_EQ(program.Wait(kTimeout), 0);

  // A factory start forgets it.
  r = Ctl({"--simulate-factory", "get", "report-rate"});
  EXPECT_EQ(r.out, "500\n") << r.err;
}

}  // namespace
