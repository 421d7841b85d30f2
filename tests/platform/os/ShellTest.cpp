/*
 * Tests how the platform layer starts programs and opens addresses. Arguments must reach the child
 * unchanged, with no shell interpreting them. Started programs get the user's environment, not
 * variables the program set for itself. Addresses go to a replaceable desktop opener, parameter
 * strings are split by quoting rules, and missing programs report failure. ArgumentRecorder is a
 * shell script that writes each argument on its own line into a FIFO, and the test reads the FIFO
 * until the script closes it instead of waiting for a set time.
 */
#include "platform/os/Shell.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/os/TextConvert.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::TempDir;

// A program that writes its arguments, one per line, into a FIFO the test reads: the test
// blocks on the FIFO instead of waiting for the child by time.
class ArgumentRecorder {
 public:
  explicit ArgumentRecorder(const TempDir& dir, const std::string& name = "recorder") {
    m_fifo = (dir.Path() / "args.fifo").string();
    EXPECT_EQ(::mkfifo(m_fifo.c_str(), 0600), 0);
    // The whole loop is redirected, so the script opens the FIFO once and closes it when it exits;
    // the FIFO path sits inside single quotes.
    m_program = dir.Write(name, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + m_fifo + "'\n");
    // owner_all makes the script executable for its owner.
    std::filesystem::permissions(m_program, std::filesystem::perms::owner_all);
    // Opened non-blocking because no writer exists yet: a blocking open would wait here, before
    // the child has even been started.
    m_fd = ::open(m_fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  }
  ~ArgumentRecorder() { ::close(m_fd); }

  std::wstring Program() const { return plat::FromUtf8(m_program.string()); }

  // The lines the program wrote, once it closed the FIFO (at most 10 s).
  std::vector<std::string> Lines() {
    std::string data;
    bool writerSeen = false;
    for (;;) {
      pollfd p{m_fd, POLLIN, 0};
      // Each poll waits up to 10 s; a timeout or an error ends reading with whatever was gathered.
      if (::poll(&p, 1, 10000) <= 0) break;
      char buffer[512];
      ssize_t n = ::read(m_fd, buffer, sizeof buffer);
      if (n > 0) {
        data.append(buffer, static_cast<std::size_t>(n));
        writerSeen = true;
      } else if (n == 0 && writerSeen) {
        break;  // the writer closed its end
      } else if (n == 0) {
        // No writer yet: POLLHUP without data; wait for the writer to open.
        pollfd again{m_fd, POLLIN, 0};
        ::poll(&again, 1, 50);
      }
    }
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Splits on '\n' and drops any trailing part without one, which the script never writes
    // because printf ends every argument with a line break.
    for (std::size_t nl; (nl = data.find('\n', start)) != std::string::npos; start = nl + 1) {
      lines.push_back(data.substr(start, nl - start));
    }
    return lines;
  }

 private:
  std::string m_fifo;
  std::filesystem::path m_program;
  int m_fd = -1;
};

TEST(Shell, ArgumentsReachTheProgramExactlyAsGiven) {
  TempDir dir;
  // The program's own path holds spaces, a semicolon, a command substitution and quotes; if a
  // shell parsed the path or the arguments, touch would run and create pwned.
  ArgumentRecorder recorder(dir, "my prog; $(touch pwned) 'q\"");
  const std::vector<std::wstring> args = {L"-rf", L"a b", L"$(touch pwned)", L"x;y", L"\"quoted\"", L"配置"};
  ASSERT_TRUE(plat::LaunchProgram(recorder.Program(), args));
  EXPECT_EQ(recorder.Lines(), (std::vector<std::string>{"-rf", "a b", "$(touch pwned)", "x;y", "\"quoted\"", "配置"}));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "pwned"));
  // Also checks the current folder, where a command run by a shell without a path would create the
  // file.
  EXPECT_FALSE(std::filesystem::exists("pwned"));
}

// What the program sets for its own windows (SDL's settings) is not handed to the programs a
// button starts: they get the user's value, or none.
TEST(Shell, StartedProgramsGetTheUsersEnvironment) {
  TempDir dir;
  ArgumentRecorder recorder(dir);
  ::unsetenv("ORVEK_TEST_OWN_ONLY");
  testing_support::ScopedEnv user("ORVEK_TEST_USER_HAD", "user");
  testing_support::ScopedEnv plain("ORVEK_TEST_PLAIN", "plain");
  // ORVEK_TEST_OWN_ONLY is set only by the program, and ORVEK_TEST_USER_HAD replaces a value the
  // user had. The child must see the first as unset and the second back at "user".
  plat::SetProgramVariable("ORVEK_TEST_OWN_ONLY", "0", false);
  plat::SetProgramVariable("ORVEK_TEST_USER_HAD", "program", true);
  ASSERT_STREQ(std::getenv("ORVEK_TEST_USER_HAD"), "program");
  // sh -c receives the recorder as $0, and the ${VAR-unset} form tells an unset variable apart
  // from an empty one.
  ASSERT_TRUE(plat::LaunchProgram(
      L"/bin/sh",
      {L"-c", L"exec \"$0\" \"${ORVEK_TEST_OWN_ONLY-unset}\" \"${ORVEK_TEST_USER_HAD-unset}\" \"$ORVEK_TEST_PLAIN\"",
       recorder.Program()}));
  EXPECT_EQ(recorder.Lines(), (std::vector<std::string>{"unset", "user", "plain"}));
  ::unsetenv("ORVEK_TEST_OWN_ONLY");
}

TEST(Shell, AddressesAndDocumentsGoToTheDesktopOpener) {
  TempDir dir;
  ArgumentRecorder recorder(dir);
  // With the recorder as the opener, the address arrives as its only argument.
  plat::SetDesktopOpener(recorder.Program());
  // An address full of shell characters must arrive as one argument, unchanged.
  ASSERT_TRUE(plat::ShellOpen(L"https://example.com/?q=$(id)&x=';'"));
  EXPECT_EQ(recorder.Lines(), (std::vector<std::string>{"https://example.com/?q=$(id)&x=';'"}));
  // Resets the opener so later tests do not use the recorder.
  plat::SetDesktopOpener(L"");
}

TEST(Shell, ExecutablesStartWithSplitParameters) {
  TempDir dir;
  ArgumentRecorder recorder(dir);
  // Double quotes group words and \" gives a literal quote.
  ASSERT_TRUE(plat::ShellOpen(recorder.Program(), L"/name \"Mouse Settings\" a\\\"b"));
  EXPECT_EQ(recorder.Lines(), (std::vector<std::string>{"/name", "Mouse Settings", "a\"b"}));
}

TEST(Shell, SplitParametersTable) {
  // An empty pair of quotes gives one empty argument, and a quoted part joins the text right after
  // it into one word. Shell characters stay literal.
  const std::pair<std::wstring, std::vector<std::wstring>> cases[] = {
      {L"", {}},
      {L"  a  b ", {L"a", L"b"}},
      {L"\"\"", {L""}},
      {L"\"a b\"c d", {L"a bc", L"d"}},
      {L"$(x);y", {L"$(x);y"}},
  };
  for (const auto& [text, args] : cases) EXPECT_EQ(plat::SplitParameters(text), args) << plat::ToUtf8(text);
}

TEST(Shell, MissingProgramsFail) {
  EXPECT_FALSE(plat::LaunchProgram(L"/nonexistent/program", {}));
  // A bare name not found on PATH fails as well; FindProgramInPath gives an empty result for an
  // empty name and finds sh.
  EXPECT_FALSE(plat::LaunchProgram(L"surely-not-a-program-here", {}));
  EXPECT_EQ(plat::FindProgramInPath(L""), L"");
  EXPECT_NE(plat::FindProgramInPath(L"sh"), L"");
  EXPECT_FALSE(plat::OpenWithDesktop(L""));
}

}  // namespace
