/*
 * Parses INI text into maps from section name to key to value, with names trimmed and lowercased,
 * and caches each parsed file by path. Load stats the file and reuses the cached parse while
 * device, inode, size, modification time and change time all match. Otherwise it reads at most 16
 * MiB, decodes the bytes by their byte-order mark and parses them again. GetPrivateProfileString
 * trims and lowercases the requested names the same way, falls back to the default text and cuts
 * the result to fit the buffer. Parses are shared as pointers to const maps, so a caller's copy
 * stays usable when the cache entry is replaced.
 */
#include "platform/os/ProfileString.h"

#include <sys/stat.h>

#include <cwctype>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "platform/os/RegularFile.h"
#include "platform/os/TextConvert.h"

namespace plat {
namespace {

// Language files are a few hundred kilobytes; anything far bigger is not one.
constexpr std::size_t kMaxIniBytes = 16u << 20;

using Section = std::unordered_map<std::wstring, std::wstring>;
using Sections = std::unordered_map<std::wstring, Section>;

// The change time is included because a rewrite can keep both the size and the modification time.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  long long modified = 0;
  long long changed = 0;
  bool operator==(const FileIdentity&) const = default;
};

struct CachedFile {
  FileIdentity identity;
  std::shared_ptr<const Sections> sections;
};

std::mutex g_cacheLock;
std::map<std::string, CachedFile> g_cache;

std::wstring Lower(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  return text;
}

std::wstring Trim(const std::wstring& text) {
  const wchar_t* blanks = L" \t\v\f";
  std::size_t first = text.find_first_not_of(blanks);
  if (first == std::wstring::npos) return std::wstring();
  std::size_t last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

std::wstring Unquote(const std::wstring& value) {
  // "'abc'" becomes abc; "\"abc'" and a lone quote character stay as they are.
  if (value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'') && value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

Sections ParseIni(const std::wstring& text) {
  Sections sections;
  Section* current = nullptr;
  std::size_t pos = 0;
  // "<=" gives a last line without a line break, and empty text, one pass; an empty line after a
  // final break is skipped.
  while (pos <= text.size()) {
    std::size_t end = text.find_first_of(L"\r\n", pos);
    if (end == std::wstring::npos) end = text.size();
    std::wstring line = Trim(text.substr(pos, end - pos));
    pos = end + 1;
    // A CR LF pair counts as one line break; a lone CR or a lone LF also ends a line.
    if (end < text.size() && text[end] == L'\r' && pos < text.size() && text[pos] == L'\n') ++pos;
    if (line.empty() || line[0] == L';') continue;
    if (line[0] == L'[') {
      std::size_t close = line.find(L']');
      // Without ']' the rest of the line is the name, so "[ Foo" gives the section "foo".
      std::wstring name = Lower(Trim(line.substr(1, close == std::wstring::npos ? std::wstring::npos : close - 1)));
      current = &sections[name];  // a repeated section continues the first one; first keys win
      continue;
    }
    // Keys that come before any section header are dropped.
    if (current == nullptr) continue;
    std::size_t eq = line.find(L'=');
    // A line without '=' becomes a key with an empty value.
    std::wstring key = Lower(Trim(line.substr(0, eq)));
    std::wstring value = eq == std::wstring::npos ? std::wstring() : Unquote(Trim(line.substr(eq + 1)));
    current->emplace(std::move(key), std::move(value));
  }
  return sections;
}

std::optional<FileIdentity> Identify(const std::string& path) {
  struct stat st {};
  // A missing path or anything that is not a regular file gives no identity.
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  FileIdentity id;
  id.device = st.st_dev;
  id.inode = st.st_ino;
  id.size = st.st_size;
  id.modified = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  id.changed = static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
  return id;
}

std::shared_ptr<const Sections> Load(const std::string& path) {
  auto identity = Identify(path);
  std::lock_guard<std::mutex> guard(g_cacheLock);
  if (!identity) {
    // A file that has gone also drops its cache entry.
    g_cache.erase(path);
    return nullptr;
  }
  auto it = g_cache.find(path);
  if (it != g_cache.end() && it->second.identity == *identity) return it->second.sections;
  auto bytes = ReadRegularFile(path, kMaxIniBytes);
  // A failed read, for example a file over the size limit, is not cached, so the next lookup tries
  // again.
  if (!bytes) return nullptr;
  auto sections = std::make_shared<const Sections>(ParseIni(DecodeTextFile(*bytes)));
  g_cache[path] = CachedFile{*identity, sections};
  return sections;
}

}  // namespace

// FF FE marks UTF-16 little-endian and FE FF big-endian.
std::wstring DecodeTextFile(const std::string& bytes) {
  auto starts = [&](const char* bom, std::size_t n) { return bytes.size() >= n && bytes.compare(0, n, bom, n) == 0; };
  if (starts("\xEF\xBB\xBF", 3)) return FromUtf8(std::string_view(bytes).substr(3));
  if (starts("\xFF\xFE", 2)) return FromUtf16Bytes(std::string_view(bytes).substr(2), false);
  if (starts("\xFE\xFF", 2)) return FromUtf16Bytes(std::string_view(bytes).substr(2), true);
  return FromUtf8(bytes);
}

std::wstring GetPrivateProfileString(const std::wstring& section, const std::wstring& key,
                                     const std::wstring& defaultText, std::size_t bufferChars,
                                     const std::wstring& path) {
  // A zero-size buffer has no room even for the terminator.
  if (bufferChars == 0) return std::wstring();
  std::wstring result = defaultText;
  if (auto sections = Load(ToUtf8(path))) {
    auto s = sections->find(Lower(Trim(section)));
    if (s != sections->end()) {
      auto k = s->second.find(Lower(Trim(key)));
      if (k != s->second.end()) result = k->second;
    }
  }
  // Example: with bufferChars 260, at most 259 characters are returned.
  if (result.size() > bufferChars - 1) result.resize(bufferChars - 1);
  return result;
}

}  // namespace plat
