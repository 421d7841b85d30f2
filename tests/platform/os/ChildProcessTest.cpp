// Programs started with an argument vector, their output (standard output and standard error on
// one pipe) read to the end, their exit status.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/os/ChildProcess.h"

namespace {

using ::testing::HasSubstr;

std::string ReadAll(plat::ChildProcess& child) {
  std::string out;
  char buffer[256];
  for (int n; (n = child.Read(buffer, sizeof buffer, 5000)) != -1;) out.append(buffer, static_cast<std::size_t>(n));
  return out;
}

TEST(ChildProcess, OutputAndExitStatus) {
  struct Case {
    std::wstring program;
    std::vector<std::wstring> arguments;
    std::vector<std::pair<std::string, std::string>> environment;
    std::string output;  // contained in what it wrote
    int status;
  };
  const Case cases[] = {
      {L"printf", {L"%s|%s", L"a b", L"$(x);'\""}, {}, "a b|$(x);'\"", 0},  // nothing is expanded
      {L"false", {}, {}, "", 1},
      {L"ls", {L"/no/such/file"}, {}, "/no/such/file", 2},  // standard error arrives too
      {L"env", {}, {{"ORVEK_CHILD_TEST", "1"}}, "ORVEK_CHILD_TEST=1", 0},
  };
  for (const Case& c : cases) {
    plat::ChildProcess child;
    ASSERT_TRUE(child.Start(c.program, c.arguments, c.environment));
    EXPECT_THAT(ReadAll(child), HasSubstr(c.output));
    EXPECT_TRUE(child.Wait());
    EXPECT_EQ(child.ExitStatus(), c.status);
  }
}

TEST(ChildProcess, AProgramThatCannotStartGivesItsErrorNumber) {
  plat::ChildProcess child;
  EXPECT_FALSE(child.Start(L"/no/such/program", {}));
  EXPECT_EQ(child.ErrorNumber(), ENOENT);
  EXPECT_FALSE(child.IsStarted());
  char buffer[8];
  EXPECT_EQ(child.Read(buffer, sizeof buffer, 0), -1);
  EXPECT_FALSE(child.Wait());
}

TEST(ChildProcess, TerminateEndsAProgramThatKeepsRunning) {
  plat::ChildProcess child;
  ASSERT_TRUE(child.Start(L"sleep", {L"30"}));
  char buffer[8];
  EXPECT_EQ(child.Read(buffer, sizeof buffer, 0), 0);  // nothing yet, no wait
  child.Terminate(1000);
  EXPECT_FALSE(child.Wait());  // ended by a signal
}

}  // namespace
