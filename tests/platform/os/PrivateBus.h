// A private session bus (a dbus-daemon of its own) for a test: the bus programs of the platform
// layer are tested against stand-ins of the desktop services on it.
#pragma once

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "tests/support/TempDir.h"

namespace platform_test {

// A private session bus for the test process.
class PrivateBus {
 public:
  PrivateBus() {
    FILE* out = ::popen("dbus-daemon --session --fork --print-address=1 --print-pid=1 2>/dev/null", "r");
    if (out == nullptr) return;
    char line[512];
    if (std::fgets(line, sizeof line, out) != nullptr) m_address = Chomp(line);
    if (std::fgets(line, sizeof line, out) != nullptr) m_pid = std::atoi(line);
    ::pclose(out);
    if (!m_address.empty()) m_env.emplace("DBUS_SESSION_BUS_ADDRESS", m_address);
  }
  ~PrivateBus() {
    if (m_pid > 0) ::kill(m_pid, SIGTERM);
  }
  bool Ok() const { return !m_address.empty() && m_pid > 0; }
  const std::string& Address() const { return m_address; }

 private:
  static std::string Chomp(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
  }
  std::string m_address;
  int m_pid = 0;
  std::optional<testing_support::ScopedEnv> m_env;
};

}  // namespace platform_test
