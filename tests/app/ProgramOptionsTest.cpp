// The command line of orvek-driver.
#include <gtest/gtest.h>

#include "app/ProgramOptions.h"

namespace {

// Each row is one command line with its expected results: the help and simulate flags, the
// screenshot folder, commandLine (the words joined by single spaces) and whether error is set.
// --screenshot needs a non-empty folder after it. A misspelt option such as --simulat is an error.
// The word x-autorunx is accepted and kept in commandLine.
TEST(ProgramOptions, Table) {
  struct Case {
    std::vector<std::string> args;
    bool help, simulate;
    std::string screenshot;
    std::wstring commandLine;
    bool error;
  } cases[] = {
      {{}, false, false, "", L"", false},
      {{"--simulate"}, false, true, "", L"--simulate", false},
      {{"-autorun", "--simulate"}, false, true, "", L"-autorun --simulate", false},
      {{"--help"}, true, false, "", L"--help", false},
      {{"--screenshot", "out dir", "--simulate"}, false, true, "out dir", L"--screenshot out dir --simulate", false},
      {{"--screenshot"}, false, false, "", L"--screenshot", true},
      {{"--screenshot", ""}, false, false, "", L"--screenshot", true},
      {{"--simulat"}, false, false, "", L"--simulat", true},
      // The desktop's autostart entry may pass more words; the start-up rules look into them.
      {{"x-autorunx"}, false, false, "", L"x-autorunx", false},
  };
  for (const Case& c : cases) {
    const ProgramOptions o = ParseProgramOptions(c.args);
    SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
    EXPECT_EQ(o.help, c.help);
    EXPECT_EQ(o.simulate, c.simulate);
    EXPECT_EQ(o.screenshotFolder, c.screenshot);
    EXPECT_EQ(o.commandLine, c.commandLine);
    EXPECT_EQ(!o.error.empty(), c.error) << o.error;
  }
}

// Each unpaired-receiver option turns on simulate as well as its own flag. --simulate alone leaves
// simulateUnlinked off. The usage text must name both options, each followed by a space.
TEST(ProgramOptions, TheUnpairedReceiverStartsSimulateAndAreExplainedInTheHelp) {
  const ProgramOptions unlinked = ParseProgramOptions({"--simulate-unlinked"});
  EXPECT_TRUE(unlinked.simulate);
  EXPECT_TRUE(unlinked.simulateUnlinked);
  EXPECT_FALSE(unlinked.simulateUnpairable);
  const ProgramOptions unpairable = ParseProgramOptions({"--simulate-unpairable"});
  EXPECT_TRUE(unpairable.simulate);
  EXPECT_TRUE(unpairable.simulateUnpairable);
  EXPECT_FALSE(ParseProgramOptions({"--simulate"}).simulateUnlinked);
  EXPECT_NE(ProgramUsage().find("--simulate-unlinked "), std::string::npos);
  EXPECT_NE(ProgramUsage().find("--simulate-unpairable "), std::string::npos);
}

}  // namespace
