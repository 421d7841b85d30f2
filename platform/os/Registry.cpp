#include "platform/os/Registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>

#include "platform/os/AtomicFile.h"
#include "platform/os/Folders.h"
#include "platform/os/TextConvert.h"

namespace plat {
namespace {

constexpr const char* kHeader = "orvek-registry 1\n";
constexpr const char* kValuesFile = "values";
// No values file of ours comes near this; only this much of a bigger one is read.
constexpr std::size_t kMaxValuesBytes = 1u << 20;

std::mutex g_writeLock;  // one read-modify-write at a time within the process

std::string Escape(const std::string& text, bool isName) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '=':
        out += isName ? "\\e" : "=";
        break;
      default: out += c;
    }
  }
  return out;
}

std::optional<std::string> Unescape(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (++i == text.size()) return std::nullopt;
    switch (text[i]) {
      case '\\': out += '\\'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 'e': out += '='; break;
      default: return std::nullopt;
    }
  }
  return out;
}

bool ValidUtf8(const std::string& bytes) {
  return FromUtf8(bytes).find(L'\uFFFD') == std::wstring::npos;
}

// At most kMaxValuesBytes of the file; a longer file is read up to there (its last, cut line is
// dropped by the parser).  A FIFO or a device in the file's place reads as no file.
std::optional<std::string> ReadFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  std::string data;
  char buffer[4096];
  while (data.size() < kMaxValuesBytes) {
    ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, kMaxValuesBytes - data.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    data.append(buffer, static_cast<std::size_t>(n));
  }
  if (data.size() >= kMaxValuesBytes) {
    // Whatever follows the last full line is a piece of a longer one.
    const auto lastBreak = data.rfind('\n');
    data.resize(lastBreak == std::string::npos ? 0 : lastBreak + 1);
  }
  ::close(fd);
  return data;
}

}  // namespace

RegistryKey::RegistryKey(std::wstring folder) : m_folder(WithTrailingSeparator(std::move(folder))) {}

bool RegistryKey::Exists() const { return PathIsDirectory(m_folder); }

bool RegistryKey::Create() { return CreateFolderTree(m_folder); }

std::string RegistryKey::ValuesPath() const { return ToUtf8(m_folder) + kValuesFile; }

std::string RegistryKey::Serialize(const Values& values) {
  std::string out = kHeader;
  for (const auto& [name, value] : values) {
    out += Escape(ToUtf8(name), true);
    out += '=';
    out += Escape(ToUtf8(value), false);
    out += '\n';
  }
  return out;
}

RegistryKey::Values RegistryKey::Parse(const std::string& bytes) {
  // Line by line: a line that cannot be read (foreign text, a bad escape, invalid UTF-8, no
  // separator) is skipped and every other value kept, so that the next write, which writes the
  // values read here, loses only what was already lost.
  Values values;
  const std::string header = kHeader;
  std::size_t pos = bytes.compare(0, header.size(), header) == 0 ? header.size() : 0;
  while (pos < bytes.size()) {
    std::size_t end = bytes.find('\n', pos);
    if (end == std::string::npos) end = bytes.size();  // no final line break: still a line
    const std::string line = bytes.substr(pos, end - pos);
    pos = end + 1;
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos || !ValidUtf8(line)) continue;
    auto name = Unescape(line.substr(0, eq));
    auto value = Unescape(line.substr(eq + 1));
    if (!name || !value || name->empty()) continue;
    values[FromUtf8(*name)] = FromUtf8(*value);
  }
  return values;
}

RegistryKey::Values RegistryKey::ReadAll() const {
  auto bytes = ReadFile(ValuesPath());
  if (!bytes) return {};
  return Parse(*bytes);
}

std::optional<std::wstring> RegistryKey::QueryString(const std::wstring& name) const {
  Values values = ReadAll();
  auto it = values.find(name);
  if (it == values.end()) return std::nullopt;
  return it->second;
}

bool RegistryKey::SetString(const std::wstring& name, const std::wstring& value) {
  return Update(name, &value);
}

bool RegistryKey::DeleteValue(const std::wstring& name) { return Update(name, nullptr); }

bool RegistryKey::Update(const std::wstring& name, const std::wstring* value) {
  if (name.empty() || !Exists()) return false;
  std::lock_guard<std::mutex> guard(g_writeLock);
  const std::string folder = ToUtf8(m_folder);
  // Another process of ours may write the same key: serialise the read-modify-write with it.
  int lock = ::open((folder + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lock >= 0) {
    while (::flock(lock, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  Values values = ReadAll();
  bool changed = true;
  if (value != nullptr) {
    values[name] = *value;
  } else {
    changed = values.erase(name) > 0;
  }
  bool ok = !changed || WriteFileAtomically(ValuesPath(), Serialize(values), 0600);
  if (lock >= 0) ::close(lock);
  return ok;
}

}  // namespace plat
