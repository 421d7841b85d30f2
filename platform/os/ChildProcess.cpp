/*
 * Starts a program through posix_spawn with our environment merged with the caller's variables,
 * its standard output and standard error sharing one pipe whose read end the object keeps. Read
 * polls that end and closes it once end of file or an error is seen. Wait and Terminate reap the
 * child and cache how it ended in m_collected, m_exited and m_exit_status, so the destructor only
 * has to end a child nobody collected. Start refuses while a process id is held.
 */
#include "platform/os/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <thread>

#include "platform/os/Shell.h"
#include "platform/os/TextConvert.h"

extern char** environ;

namespace plat {

ChildProcess::~ChildProcess() {
  // Terminate gives the child 200 ms after SIGTERM before SIGKILL, so a running child is reaped
  // before the object goes.
  if (m_pid > 0 && !m_collected) Terminate(200);
  CloseOutput();
}

void ChildProcess::CloseOutput() {
  if (m_output >= 0) ::close(m_output);
  m_output = -1;
}

bool ChildProcess::Start(const std::wstring& program, const std::vector<std::wstring>& arguments,
                         const std::vector<std::pair<std::string, std::string>>& environment) {
  if (m_pid > 0) {
    m_error = EBUSY;
    return false;
  }
  const std::wstring resolved = FindProgramInPath(program);
  if (resolved.empty()) {
    m_error = program.empty() ? EINVAL : ENOENT;
    return false;
  }
  // argv[0] is the resolved path; argv holds pointers into strings, so strings must not grow after
  // argv is built or the pointers would dangle.
  std::vector<std::string> strings{ToUtf8(resolved)};
  for (const std::wstring& a : arguments) strings.push_back(ToUtf8(a));
  std::vector<char*> argv;
  for (std::string& s : strings) argv.push_back(s.data());
  argv.push_back(nullptr);

  // Our environment with the child's own variables over it.
  std::map<std::string, std::string> variables;
  // Entries without '=' are dropped; the map keeps each name once, so the child's environment
  // comes out sorted by name.
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
    const std::string entry = *e;
    const auto equals = entry.find('=');
    if (equals != std::string::npos) variables[entry.substr(0, equals)] = entry.substr(equals + 1);
  }
  for (const auto& [name, value] : environment) variables[name] = value;
  std::vector<std::string> envStrings;
  for (const auto& [name, value] : variables) envStrings.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (std::string& s : envStrings) envp.push_back(s.data());
  envp.push_back(nullptr);

  int pipeEnds[2] = {-1, -1};
  // O_CLOEXEC keeps both ends out of other programs; the dup2 actions give the child descriptors 1
  // and 2 without that flag.
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
    m_error = errno;
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
  // Standard input comes from /dev/null, so the child cannot wait on our terminal.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // The child starts with the default signal mask (ours may block signals for a watcher thread).
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  pid_t pid = -1;
  // posix_spawn returns the error number instead of setting errno.
  const int error = ::posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  if (error != 0) {
    ::close(pipeEnds[0]);
    m_error = error;
    return false;
  }
  m_pid = pid;
  m_output = pipeEnds[0];
  m_collected = false;
  m_exited = false;
  m_exit_status = -1;
  m_error = 0;
  return true;
}

int ChildProcess::Read(char* buffer, int size, int timeoutMs) {
  if (m_output < 0 || size <= 0) return -1;
  pollfd fd{m_output, POLLIN, 0};
  int ready = 0;
  do {
    ready = ::poll(&fd, 1, timeoutMs);
  } while (ready < 0 && errno == EINTR);
  // A timeout gives 0; a poll error gives -1 but keeps the output open.
  if (ready == 0) return 0;
  if (ready < 0) return -1;
  ssize_t n = 0;
  do {
    n = ::read(m_output, buffer, static_cast<std::size_t>(size));
  } while (n < 0 && errno == EINTR);
  // n == 0 means every writer closed the pipe; after CloseOutput each further Read returns -1 at
  // once.
  if (n <= 0) {
    CloseOutput();
    return -1;
  }
  return static_cast<int>(n);
}

bool ChildProcess::Wait() {
  if (m_pid <= 0) return false;
  if (!m_collected) {
    int status = 0;
    pid_t done = -1;
    do {
      done = ::waitpid(m_pid, &status, 0);
    } while (done < 0 && errno == EINTR);
    m_collected = true;
    // A failed waitpid still marks the child collected, with exit status -1, so it is not waited
    // for again.
    if (done == m_pid && WIFEXITED(status)) {
      m_exited = true;
      m_exit_status = WEXITSTATUS(status);
    } else {
      m_exited = false;
      m_exit_status = -1;
    }
  }
  return m_exited;
}

void ChildProcess::Terminate(int graceMs) {
  if (m_pid <= 0 || m_collected) return;
  ::kill(m_pid, SIGTERM);
  // With graceMs 1000 the loop checks about every 10 ms, roughly 100 times, before SIGKILL.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(graceMs);
  for (;;) {
    int status = 0;
    const pid_t done = ::waitpid(m_pid, &status, WNOHANG);
    if (done == m_pid) {
      m_collected = true;
      m_exited = WIFEXITED(status);
      m_exit_status = m_exited ? WEXITSTATUS(status) : -1;
      return;
    }
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(m_pid, SIGKILL);
  Wait();
}

}  // namespace plat
