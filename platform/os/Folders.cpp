#include "platform/os/Folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>

#include "platform/os/ProductName.h"
#include "platform/os/TextConvert.h"

namespace plat {
namespace {

std::mutex g_lock;
std::wstring g_appFolderOverride;

std::wstring EnvFolder(const char* name, const char* homeFallback) {
  const char* value = std::getenv(name);
  // The XDG rules ignore relative paths in these variables.
  if (value != nullptr && value[0] == '/') return WithTrailingSeparator(FromUtf8(value));
  const char* home = std::getenv("HOME");
  std::wstring base = (home != nullptr && home[0] == '/') ? FromUtf8(home) : std::wstring(L"/tmp");
  return WithTrailingSeparator(WithTrailingSeparator(base) + FromUtf8(homeFallback));
}

}  // namespace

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
  const char* value = std::getenv("XDG_RUNTIME_DIR");
  if (value != nullptr && value[0] == '/' && PathIsDirectory(FromUtf8(value))) {
    return WithTrailingSeparator(FromUtf8(value));
  }
  std::wstring folder = L"/tmp/orvek-" + std::to_wstring(::getuid()) + L"/";
  std::string path = ToUtf8(folder);
  ::mkdir(path.c_str(), 0700);
  struct stat st {};
  // Only a folder of our own that nobody else can write is good enough for the instance lock.
  if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
      (st.st_mode & 077) == 0) {
    return folder;
  }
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
    ::mkdir(bytes.substr(0, pos).c_str(), 0755);
  }
  if (::mkdir(bytes.c_str(), 0755) == 0) return true;
  return errno == EEXIST && PathIsDirectory(path);
}

}  // namespace plat
