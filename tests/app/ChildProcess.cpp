/*
 * Starts a program as a child process with `posix_spawn`, giving it an environment built only from
 * the caller's map and pipes for its standard output and standard error. Drain is the only code
 * that reads the pipes: it appends to `m_out` and `m_err`, and it closes a pipe and sets its
 * descriptor to -1 once that pipe reaches its end. WaitForLine and Wait both loop over Drain until
 * a deadline. The destructor kills and reaps a child that is still tracked. IsolatedEnvironment
 * builds the map a test passes in and creates the folders it names.
 */
#include "tests/app/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

namespace app_test {

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const std::map<std::string, std::string>& env) {
  int out[2], err[2];
  // The pipes are close-on-exec, so the child keeps only the dup2 copies on descriptors 1 and 2.
  // If either pipe fails, the constructor returns with `m_pid` still -1, and Started() is false.
  if (pipe2(out, O_CLOEXEC) != 0) return;
  if (pipe2(err, O_CLOEXEC) != 0) {
    close(out[0]);
    close(out[1]);
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  // `argv[0]` is the program path. The strings live in `argStore` and `envStore`, which are
  // complete before any `data()` pointer is taken, so the pointers stay valid through the spawn.
  std::vector<std::string> argStore{program};
  argStore.insert(argStore.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStore;
  for (const auto& [k, v] : env) envStore.push_back(k + "=" + v);
  std::vector<char*> envp;
  for (std::string& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = -1;
  // `posix_spawn` does not search PATH, so `program` must be a path. If the spawn fails, the read
  // ends are still stored below, so the destructor closes them.
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) m_pid = pid;
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its write ends; otherwise `read` would never return 0 after the child
  // exits, and `m_outFd` would never become -1.
  close(out[1]);
  close(err[1]);
  m_outFd = out[0];
  m_errFd = err[0];
}

ChildProcess::~ChildProcess() {
  if (m_pid > 0) {
    // The blocking `waitpid` after SIGKILL reaps the child, so no zombie is left behind.
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
  }
  if (m_outFd >= 0) close(m_outFd);
  if (m_errFd >= 0) close(m_errFd);
}

void ChildProcess::Drain(int milliseconds) {
  // A closed pipe has fd -1, and poll ignores entries with a negative fd.
  pollfd fds[2] = {{m_outFd, POLLIN, 0}, {m_errFd, POLLIN, 0}};
  if (poll(fds, 2, milliseconds) <= 0) return;
  char buffer[4096];
  for (int i = 0; i < 2; ++i) {
    // A pipe at its end reports POLLHUP, and the read then returns 0. Each call reads at most 4096
    // bytes per pipe, so larger output needs several calls.
    if ((fds[i].revents & (POLLIN | POLLHUP)) == 0) continue;
    const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
    if (n > 0) (i == 0 ? m_out : m_err).append(buffer, static_cast<std::size_t>(n));
    if (n == 0) {
      close(fds[i].fd);
      (i == 0 ? m_outFd : m_errFd) = -1;
    }
  }
}

bool ChildProcess::WaitForLine(const std::string& line, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    std::size_t end;
    // `m_scanned` is where the first unchecked line starts. A trailing piece with no newline waits
    // for more data. For example, with "a\nready\nre" and line "ready": "a" fails, "ready"
    // matches, `m_scanned` becomes 8, and "re" waits. Lines passed over here are never checked
    // again.
    while ((end = m_out.find('\n', m_scanned)) != std::string::npos) {
      const bool match = m_out.compare(m_scanned, end - m_scanned, line) == 0;
      m_scanned = end + 1;
      if (match) return true;
    }
    // The lines already read are scanned before the deadline check, so a match that has already
    // arrived wins. Only the end of standard output stops the wait early.
    if (m_outFd < 0 || std::chrono::steady_clock::now() >= deadline) return false;
    Drain(50);
  }
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds timeout) {
  if (m_pid <= 0) return std::nullopt;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    int status = 0;
    const pid_t done = waitpid(m_pid, &status, WNOHANG);
    if (done == m_pid) {
      m_pid = -1;
      while (m_outFd >= 0 || m_errFd >= 0) Drain(1000);
      if (WIFEXITED(status)) return WEXITSTATUS(status);
      return std::nullopt;
    }
    // `waitpid` runs before this check, so even a zero timeout reaps a child that has already
    // exited.
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    // Reading while waiting keeps a child that writes a lot from blocking on a full pipe.
    if (m_outFd >= 0 || m_errFd >= 0) {
      Drain(20);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
}

void ChildProcess::Signal(int signal) {
  // Wait sets `m_pid` to -1 after reaping, so no signal is sent to a process id the system may
  // have reused.
  if (m_pid > 0) kill(m_pid, signal);
}

std::map<std::string, std::string> IsolatedEnvironment(const std::string& root) {
  std::map<std::string, std::string> env;
  const char* path = std::getenv("PATH");
  // Only PATH and the sanitizer options come from the parent environment; everything else is set
  // here.
  env["PATH"] = path != nullptr ? path : "/usr/bin:/bin";
  env["HOME"] = root + "/home";
  env["XDG_CONFIG_HOME"] = root + "/config";
  env["XDG_DATA_HOME"] = root + "/data";
  env["XDG_RUNTIME_DIR"] = root + "/run";
  env["LANG"] = "en_US.UTF-8";
  // A build with the update server switched on asks it at start: a closed local port answers at
  // once, so no test waits on the network.
  env["ORVEK_UPDATE_SERVER_URL"] = "http://127.0.0.1:9/";
  for (const char* keep : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* v = std::getenv(keep)) env[keep] = v;
  }
  for (const char* folder : {"/home", "/config", "/data", "/run"}) {
    // This `create_directories` overload throws on failure, so a folder that cannot be made stops
    // the test.
    std::filesystem::create_directories(root + folder);
  }
  // The XDG base directory spec expects the runtime folder to be readable only by its owner.
  chmod((root + "/run").c_str(), 0700);
  return env;
}

}  // namespace app_test
