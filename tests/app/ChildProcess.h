// Runs orvek-driver as a child process with an environment of the test's choosing, reads its
// output and waits for it with a time-out.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace app_test {

class ChildProcess {
 public:
  // env: the complete environment of the child (nothing is inherited).
  ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
               const std::map<std::string, std::string>& env);
  ~ChildProcess();  // kills a child that still runs
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return m_pid > 0; }
  pid_t Pid() const { return m_pid; }
  // Reads standard output until a line equal to `line` arrives; false at the end of the output
  // or when the time ran out.
  bool WaitForLine(const std::string& line, std::chrono::milliseconds timeout);
  // The exit status, or nullopt when the child did not end in time (or died by a signal).
  std::optional<int> Wait(std::chrono::milliseconds timeout);
  void Signal(int signal);
  // Everything read so far (Wait reads the rest).
  const std::string& Output() const { return m_out; }
  const std::string& Errors() const { return m_err; }

 private:
  void Drain(int milliseconds);

  pid_t m_pid = -1;
  int m_outFd = -1;
  int m_errFd = -1;
  std::string m_out;
  std::string m_err;
  std::size_t m_scanned = 0;
};

// The environment of a child that must not reach the user's own settings: HOME and the XDG
// folders below `root`, PATH kept, no display.
std::map<std::string, std::string> IsolatedEnvironment(const std::string& root);

}  // namespace app_test
