// A program started with an argument vector (never a shell text) whose standard output and
// standard error both arrive on one pipe to us: the output is read as it comes, the exit status
// learnt at the end, and the program can be ended early.  One thread at a time uses an object.
#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace plat {

class ChildProcess {
 public:
  ChildProcess() = default;
  // Ends a program still running (SIGTERM, then SIGKILL) and collects it.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Starts program (a path, or a name looked up in PATH) with the arguments; environment adds
  // or replaces variables of ours for the child only.  False with the system error number in
  // ErrorNumber when the pipe or the process could not be made (the program is missing or not
  // executable).
  bool Start(const std::wstring& program, const std::vector<std::wstring>& arguments,
             const std::vector<std::pair<std::string, std::string>>& environment = {});

  // Reads what the program wrote, waiting up to timeoutMs (-1: until something arrives).
  // Returns the number of bytes read, 0 when nothing arrived in time, -1 at the end of the
  // output (the program closed it, usually by ending).
  int Read(char* buffer, int size, int timeoutMs);

  // Waits for the program to end.  True when it ended by itself (exit status in ExitStatus),
  // false when a signal ended it or there is no program.
  bool Wait();
  // Ends the program (SIGTERM; SIGKILL after graceMs) and collects it.
  void Terminate(int graceMs = 1000);

  bool IsStarted() const { return m_pid > 0; }
  int ExitStatus() const { return m_exit_status; }
  int ErrorNumber() const { return m_error; }

 private:
  void CloseOutput();

  pid_t m_pid = -1;
  int m_output = -1;
  bool m_collected = false;
  bool m_exited = false;
  int m_exit_status = -1;
  int m_error = 0;
};

}  // namespace plat
