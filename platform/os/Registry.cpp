#include "platform/os/Registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>

#include "platform/os/AtomicFile.h"
#include "platform/os/Folders.h"
#include "platform/os/TextConvert.h"

namespace plat {
namespace {

constexpr const char* kHeader = "orvek-registry 1\n";
constexpr const char* kValuesFile = "values";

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

std::optional<std::string> ReadFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string data;
  char buffer[4096];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    data.append(buffer, static_cast<std::size_t>(n));
    if (data.size() > (1u << 20)) break;  // no settings file is this big: treat as damaged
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

std::optional<RegistryKey::Values> RegistryKey::Parse(const std::string& bytes) {
  const std::string header = kHeader;
  if (bytes.compare(0, header.size(), header) != 0 || !ValidUtf8(bytes)) return std::nullopt;
  if (bytes.back() != '\n') return std::nullopt;  // cut short
  Values values;
  std::size_t pos = header.size();
  while (pos < bytes.size()) {
    std::size_t end = bytes.find('\n', pos);
    std::string line = bytes.substr(pos, end - pos);
    pos = end + 1;
    std::size_t eq = line.find('=');
    if (eq == std::string::npos) return std::nullopt;
    auto name = Unescape(line.substr(0, eq));
    auto value = Unescape(line.substr(eq + 1));
    if (!name || !value || name->empty()) return std::nullopt;
    values[FromUtf8(*name)] = FromUtf8(*value);
  }
  return values;
}

RegistryKey::Values RegistryKey::ReadAll() const {
  auto bytes = ReadFile(ValuesPath());
  if (!bytes) return {};
  auto values = Parse(*bytes);
  return values ? *values : Values{};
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
