#include "platform/os/Folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>

#include "platform/os/ProductName.h"
#include "platform/os/TextConvert.h"

namespace plat {
namespace {

// The program's folders hold the user's settings and texts (which can be passwords): private.
constexpr mode_t kFolderMode = 0700;

std::mutex g_lock;
std::wstring g_appFolderOverride;

// /tmp/orvek-<uid>/, created 0700; empty unless it is a folder of ours nobody else can write in
// (anyone may create that name first in /tmp).
std::wstring PrivateTmpFolder() {
  const std::string path = "/tmp/orvek-" + std::to_string(::getuid()) + "/";
  ::mkdir(path.c_str(), 0700);
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
      (st.st_mode & 077) == 0) {
    return FromUtf8(path);
  }
  return {};
}

std::wstring EnvFolder(const char* name, const char* homeFallback) {
  const char* value = std::getenv(name);
  // The XDG rules ignore relative paths in these variables.
  if (value != nullptr && value[0] == '/') return WithTrailingSeparator(FromUtf8(value));
  std::wstring base = GetHomeFolder();
  // Without a home the settings must not land in a folder someone else prepared: a folder under
  // /proc cannot be created, so every write fails (and start-up refuses before that).
  if (base.empty()) base = L"/proc/orvek-no-home/";
  return WithTrailingSeparator(base + FromUtf8(homeFallback));
}

}  // namespace

std::wstring GetHomeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return WithTrailingSeparator(FromUtf8(home));
  // HOME unset (a service, env -i): the account's home, else a private folder of ours.
  const passwd* account = ::getpwuid(::getuid());
  if (account != nullptr && account->pw_dir != nullptr && account->pw_dir[0] == '/' &&
      PathIsDirectory(FromUtf8(account->pw_dir))) {
    return WithTrailingSeparator(FromUtf8(account->pw_dir));
  }
  return PrivateTmpFolder();
}

std::wstring WithTrailingSeparator(std::wstring folder) {
  if (folder.empty() || folder.back() != L'/') folder += L'/';
  return folder;
}

void SetAppFolder(const std::wstring& folder) {
  std::lock_guard<std::mutex> guard(g_lock);
  g_appFolderOverride = folder.empty() ? folder : WithTrailingSeparator(folder);
}

std::wstring GetAppFolder() {
  {
    std::lock_guard<std::mutex> guard(g_lock);
    if (!g_appFolderOverride.empty()) return g_appFolderOverride;
  }
  std::string buffer(4096, '\0');
  ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (n <= 0) return L"./";
  buffer.resize(static_cast<std::size_t>(n));
  auto slash = buffer.rfind('/');
  return FromUtf8(buffer.substr(0, slash + 1));
}

std::wstring GetLocalDataFolder() {
  return EnvFolder("XDG_DATA_HOME", ".local/share") + GetProductName() + L" Files/";
}

std::wstring GetAppConfigFolder() { return EnvFolder("XDG_CONFIG_HOME", ".config") + GetProductName() + L"/"; }

std::wstring GetRuntimeFolder() {
  // After su the variable still names the first user's folder: only a folder of our own that
  // we can write in is ours.
  const char* value = std::getenv("XDG_RUNTIME_DIR");
  struct stat own {};
  if (value != nullptr && value[0] == '/' && ::stat(value, &own) == 0 && S_ISDIR(own.st_mode) &&
      own.st_uid == ::getuid() && ::access(value, W_OK | X_OK) == 0) {
    return WithTrailingSeparator(FromUtf8(value));
  }
  std::wstring folder = PrivateTmpFolder();
  if (!folder.empty()) return folder;
  return WithTrailingSeparator(GetLocalDataFolder());
}

bool PathIsDirectory(const std::wstring& path) {
  struct stat st {};
  return !path.empty() && ::stat(ToUtf8(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateFolderTree(const std::wstring& path) {
  if (path.empty()) return false;
  if (PathIsDirectory(path)) return true;
  const std::string bytes = ToUtf8(path);
  // Create every parent from the first level down; errors are looked at only for the whole path.
  for (std::size_t pos = bytes.find('/', 1); pos != std::string::npos; pos = bytes.find('/', pos + 1)) {
    ::mkdir(bytes.substr(0, pos).c_str(), kFolderMode);
  }
  if (::mkdir(bytes.c_str(), kFolderMode) == 0) return true;
  return errno == EEXIST && PathIsDirectory(path);
}

}  // namespace plat
