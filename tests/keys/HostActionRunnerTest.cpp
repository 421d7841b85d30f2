// The host functions of the buttons: the stored program starts and the stored address opens as
// exactly what was stored (nothing is read by a shell), the stored text is typed, and a report
// that carries only the low byte of a stored id still finds its row.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "keys/HostActionRunner.h"
#include "keys/KeyAssignment.h"
#include "platform/os/Shell.h"
#include "platform/os/TextConvert.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::TempDir;

// A program that writes "run" and then its arguments, one per line, into a FIFO the test reads,
// so the test waits for the child on the FIFO rather than by time.
class ArgumentRecorder {
 public:
  ArgumentRecorder(const TempDir& dir, const std::string& name) {
    static int next = 0;
    m_fifo = (dir.Path() / ("args" + std::to_string(++next) + ".fifo")).string();
    EXPECT_EQ(::mkfifo(m_fifo.c_str(), 0600), 0);
    m_program = dir.Write(
        name, "#!/bin/sh\n{ echo run; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '" + m_fifo + "'\n");
    std::filesystem::permissions(m_program, std::filesystem::perms::owner_all);
    m_fd = ::open(m_fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  }
  ~ArgumentRecorder() { ::close(m_fd); }
  ArgumentRecorder(const ArgumentRecorder&) = delete;
  ArgumentRecorder& operator=(const ArgumentRecorder&) = delete;

  std::wstring Program() const { return plat::FromUtf8(m_program.string()); }

  // The lines the program wrote once it closed the FIFO (at most 10 s).
  std::vector<std::string> Lines() {
    std::string data;
    bool writerSeen = false;
    for (;;) {
      pollfd p{m_fd, POLLIN, 0};
      if (::poll(&p, 1, 10000) <= 0) break;
      char buffer[512];
      ssize_t n = ::read(m_fd, buffer, sizeof buffer);
      if (n > 0) {
        data.append(buffer, static_cast<std::size_t>(n));
        writerSeen = true;
      } else if (n == 0 && writerSeen) {
        break;
      } else if (n == 0) {
        pollfd again{m_fd, POLLIN, 0};
        ::poll(&again, 1, 50);
      }
    }
    std::vector<std::string> lines;
    std::size_t start = 0;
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

class RecordingTyper : public TextTyper {
 public:
  bool TypeText(const std::wstring& text) override {
    typed.push_back(text);
    return true;
  }
  std::vector<std::wstring> typed;
};

class HostActionRunnerTest : public ::testing::Test {
 protected:
  HostActionRunnerTest() {
    EXPECT_TRUE(store.OpenDatabase(dir.Folder(), L"kestrel"));
    profile = store.SetUpProfiles();
  }
  ~HostActionRunnerTest() override { plat::SetDesktopOpener(L""); }

  TempDir dir;
  SettingsStore store;
  int profile = 0;
  RecordingTyper typer;
  HostActionRunner runner{store, &typer};
};

TEST_F(HostActionRunnerTest, WebAddressRule) {
  const std::pair<std::wstring, std::wstring> cases[] = {
      {L"https://example.com", L"www.example.com"},
      {L"http://example.com/a", L"www.example.com/a"},
      {L"www.example.com", L"www.example.com"},
      {L"https://www.example.com", L"www.example.com"},
      {L"example.com", L"www.example.com"},
      {L"https://", L""},
      {L"", L""},
      // A scheme further on is part of the address, not one to remove.
      {L"a.com/?u=https://b", L"www.a.com/?u=https://b"},
  };
  for (const auto& [stored, opened] : cases) {
    EXPECT_EQ(HostActionRunner::WebAddressOf(stored), opened) << plat::ToUtf8(stored);
  }
  EXPECT_EQ(HostActionRunner::WebUrlOf(L"https://example.com"), L"https://www.example.com");
  EXPECT_EQ(HostActionRunner::WebUrlOf(L"www.example.com"), L"http://www.example.com");
  EXPECT_EQ(HostActionRunner::WebUrlOf(L"-x"), L"http://www.-x");
  EXPECT_EQ(HostActionRunner::WebUrlOf(L"http://"), L"");
}

TEST_F(HostActionRunnerTest, StoredAddressReachesTheOpenerAsOneArgument) {
  ArgumentRecorder opener(dir, "opener");
  plat::SetDesktopOpener(opener.Program());
  auto web = OpenWebPageAssignment(store, profile, 3, L"https://example.com/a b;$(touch pwned)'\"");
  ASSERT_TRUE(web);
  store.SaveKeyMacro(*web);
  ASSERT_TRUE(runner.Run(10, web->macro_value));
  EXPECT_EQ(opener.Lines(), (std::vector<std::string>{"run", "https://www.example.com/a b;$(touch pwned)'\""}));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "pwned"));
  EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(HostActionRunnerTest, StoredProgramStartsItselfAndNothingElse) {
  ArgumentRecorder program(dir, "a b; $(touch pwned) 'q\"");
  auto launch = LaunchProgramAssignment(store, profile, 3, L"prog", program.Program());
  ASSERT_TRUE(launch);
  store.SaveKeyMacro(*launch);
  ASSERT_TRUE(runner.Run(9, launch->macro_value));
  EXPECT_EQ(program.Lines(), std::vector<std::string>{"run"}) << "started, without arguments";
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "pwned"));

  // A name that starts with '-' is not handed to the opener as an option.
  ArgumentRecorder opener(dir, "opener");
  plat::SetDesktopOpener(opener.Program());
  auto dashed = LaunchProgramAssignment(store, profile, 4, L"x", L"-no-such-file");
  ASSERT_TRUE(dashed);
  ASSERT_TRUE(runner.Run(9, dashed->macro_value));
  EXPECT_EQ(opener.Lines(), (std::vector<std::string>{"run", "./-no-such-file"}));
}

TEST_F(HostActionRunnerTest, ARowOfAnotherTypeIsNotOpened) {
  auto web = OpenWebPageAssignment(store, profile, 3, L"example.com");
  ASSERT_TRUE(web);
  EXPECT_FALSE(runner.Run(9, web->macro_value)) << "an address row is no program";
  EXPECT_FALSE(runner.Run(10, 999));
  EXPECT_FALSE(runner.Run(8, 1));
}

TEST_F(HostActionRunnerTest, TextIsTypedAndTheLowByteFindsTheStoredId) {
  int id = 0;
  for (int i = 0; i < 300; ++i) {
    TextInfo text;
    text.name = L"t" + std::to_wstring(i);
    id = store.AddText(text);
    store.SetTextContent(id, L"content " + std::to_wstring(id));
  }
  ASSERT_GT(id, 255);
  TextInfo last;
  last.text_id = id;
  last.name = L"last";
  EXPECT_FALSE(SendTextAssignment(profile, 5, last)) << "new assignments refuse ids above one byte";
  // A row written by an earlier version is still found by its low byte.
  store.SaveKeyMacro(MakeKeyAssignment(profile, 5, KeyFunctionType::SendText, id, 0, 0, last.name));

  ASSERT_TRUE(runner.Run(11, id & 0xFF));
  ASSERT_TRUE(runner.Run(11, 1));  // no assignment with that low byte: the byte itself
  EXPECT_EQ(typer.typed, (std::vector<std::wstring>{L"content " + std::to_wstring(id), L"content 1"}));

  HostActionRunner noTyper(store);
  EXPECT_FALSE(noTyper.Run(11, 1));
}

}  // namespace
