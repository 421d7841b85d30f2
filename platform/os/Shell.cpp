/*
 * Starts programs with posix_spawn from an argument vector after resolving the program through
 * PATH. Several process-wide settings sit behind one mutex: the opener program, the elevation
 * program, and a record of the variables set through SetProgramVariable with the values they had
 * before. UserEnvironment uses that record to give each child the environment the user started
 * with. OpenWithDesktop and LaunchElevated put the configured helper program in front of the
 * arguments and start it through LaunchProgram. ShellOpen chooses between running an executable
 * and opening the target with the desktop. A detached thread waits for each started child.
 */
#include "platform/os/Shell.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/os/TextConvert.h"

extern char** environ;

namespace plat {
namespace {

std::mutex g_lock;
// Variables the program set for itself, with the user's own value (none: the user had none).
std::map<std::string, std::optional<std::string>> g_ownVariables;
std::wstring g_opener = L"xdg-open";
std::wstring g_elevator = L"pkexec";

// access with X_OK tests the permission of the real user id.
bool IsExecutableFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::wstring Opener() {
  std::lock_guard<std::mutex> guard(g_lock);
  return g_opener;
}

// The environment with the user's values in place of the program's own settings.
std::vector<std::string> UserEnvironment() {
  std::lock_guard<std::mutex> guard(g_lock);
  std::vector<std::string> out;
  // SetProgramVariable changes environ under the same lock.
  for (char** v = environ; v != nullptr && *v != nullptr; ++v) {
    const std::string entry = *v;
    // The name is the text before the first '='. Every variable the program set is dropped here
    // and added back below only when the user had a value for it.
    if (g_ownVariables.count(entry.substr(0, entry.find('='))) == 0) out.push_back(entry);
  }
  for (const auto& [name, value] : g_ownVariables) {
    if (value) out.push_back(name + "=" + *value);
  }
  return out;
}

}  // namespace

std::wstring ElevationHelper() {
  std::lock_guard<std::mutex> guard(g_lock);
  return g_elevator;
}

void SetProgramVariable(const char* name, const char* value, bool overwrite) {
  std::lock_guard<std::mutex> guard(g_lock);
  // Only the first call records the value; a later call would otherwise record the program's own
  // value as the user's.
  if (g_ownVariables.count(name) == 0) {
    const char* old = std::getenv(name);
    g_ownVariables[name] = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
  }
  ::setenv(name, value, overwrite ? 1 : 0);
}

void SetDesktopOpener(const std::wstring& program) {
  std::lock_guard<std::mutex> guard(g_lock);
  // An empty name restores the default.
  g_opener = program.empty() ? L"xdg-open" : program;
}

void SetElevationHelper(const std::wstring& program) {
  std::lock_guard<std::mutex> guard(g_lock);
  g_elevator = program.empty() ? L"pkexec" : program;
}

std::wstring FindProgramInPath(const std::wstring& name) {
  const std::string file = ToUtf8(name);
  if (file.empty()) return std::wstring();
  // A name containing '/' is checked as given, relative to the current folder, and is not searched
  // for.
  if (file.find('/') != std::string::npos) return IsExecutableFile(file) ? name : std::wstring();
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  // "<=" also visits an empty last entry. Empty entries are skipped, so "/a::/b:" tries only /a
  // and /b.
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    if (!dir.empty()) {
      std::string candidate = dir + "/" + file;
      if (IsExecutableFile(candidate)) return FromUtf8(candidate);
    }
    start = end + 1;
  }
  return std::wstring();
}

bool LaunchProgram(const std::wstring& program, const std::vector<std::wstring>& arguments,
                   const std::wstring& workingFolder) {
  // argv[0] is the resolved path because posix_spawn does not search PATH.
  const std::wstring resolved = FindProgramInPath(program);
  if (resolved.empty()) return false;
  std::vector<std::string> strings;
  strings.push_back(ToUtf8(resolved));
  for (const std::wstring& a : arguments) strings.push_back(ToUtf8(a));
  std::vector<char*> argv;
  // argv points into strings, which must outlive the spawn call.
  for (std::string& s : strings) argv.push_back(s.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string folder = ToUtf8(workingFolder);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 29))
  // The working folder is applied only with glibc 2.29 or later; otherwise it is ignored.
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
#endif
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // The child gets a session of its own: closing our program does not take it along.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  // The user's environment, not the settings the program made for its own windows.
  std::vector<std::string> variables = UserEnvironment();
  std::vector<char*> envp;
  for (std::string& v : variables) envp.push_back(v.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  int error = ::posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return false;
  // Waiting for the child keeps it from staying a zombie after it exits.
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

bool OpenWithDesktop(const std::wstring& target) {
  if (target.empty()) return false;
  return LaunchProgram(Opener(), {target});
}

bool LaunchElevated(const std::wstring& program, const std::vector<std::wstring>& arguments) {
  const std::wstring resolved = FindProgramInPath(program);
  if (resolved.empty()) return false;
  // The program is resolved here, so the helper receives its full path as the first argument.
  std::vector<std::wstring> all{resolved};
  all.insert(all.end(), arguments.begin(), arguments.end());
  return LaunchProgram(ElevationHelper(), all);
}

bool ShellOpen(const std::wstring& file, const std::wstring& parameters) {
  if (file.empty()) return false;
  const std::string path = ToUtf8(file);
  const bool looksLikePath = path.find('/') != std::string::npos;
  // A path containing '/' is started only when it is an executable file, and a bare name only when
  // PATH holds it. Anything else, such as a web address, goes to the opener.
  if ((looksLikePath && IsExecutableFile(path)) || (!looksLikePath && !FindProgramInPath(file).empty())) {
    return LaunchProgram(file, SplitParameters(parameters));
  }
  // The parameters are not passed to the opener.
  return OpenWithDesktop(file);
}

// Example: a "b c" \"d splits into a, b c and "d. A lone "" gives one empty argument, because a
// quote sets any.
std::vector<std::wstring> SplitParameters(const std::wstring& parameters) {
  std::vector<std::wstring> out;
  std::wstring current;
  bool inQuotes = false, any = false;
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    wchar_t c = parameters[i];
    if (c == L'\\' && i + 1 < parameters.size() && parameters[i + 1] == L'"') {
      current += L'"';
      any = true;
      ++i;
    } else if (c == L'"') {
      inQuotes = !inQuotes;
      any = true;
    } else if ((c == L' ' || c == L'\t') && !inQuotes) {
      if (any) out.push_back(current);
      current.clear();
      any = false;
    } else {
      current += c;
      any = true;
    }
  }
  if (any) out.push_back(current);
  return out;
}

}  // namespace plat
