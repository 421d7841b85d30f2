// Zip packages: every name is checked first, then every entry is written and read to its end, so
// minizip checks its CRC; on any failure the files already written are removed again.
#include "device/PackageArchive.h"

#include <fcntl.h>
#include <unistd.h>
#include <unzip.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/os/TextConvert.h"
#include "platform/os/Trace.h"

namespace {

namespace fs = std::filesystem;

// kPieceBytes is the read buffer for each unzReadCurrentFile call. kLongestName bounds entry names
// both in the name check and in the name buffer.
constexpr std::size_t kPieceBytes = 16 * 1024;
constexpr std::size_t kLongestName = 1024;

// Closes the archive on every return path of ExtractAll. Copying is deleted so the handle is
// closed only once.
class OpenZip {
 public:
  explicit OpenZip(const std::string& path) : m_zip(unzOpen64(path.c_str())) {}
  ~OpenZip() {
    if (m_zip != nullptr) unzClose(m_zip);
  }
  OpenZip(const OpenZip&) = delete;
  OpenZip& operator=(const OpenZip&) = delete;
  unzFile Get() const { return m_zip; }

 private:
  unzFile m_zip;
};

// write may take fewer bytes than asked, so this loops until everything is written. EINTR is
// retried, while 0 or any other error fails.
bool WriteAll(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    const ssize_t n = ::write(fd, data, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    length -= static_cast<std::size_t>(n);
  }
  return true;
}

// Writes the current entry to path; false on a read, CRC, size or write failure.
bool ExtractCurrent(unzFile zip, const std::string& path, unsigned long long& total) {
  // The entry is opened before the file is created, so an unreadable entry creates nothing.
  // O_NOFOLLOW makes open fail when the last path component is a symbolic link, and O_TRUNC
  // replaces any existing file.
  if (unzOpenCurrentFile(zip) != UNZ_OK) return false;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  bool ok = fd >= 0;
  unsigned long long entryBytes = 0;
  char buffer[kPieceBytes];
  // A read of 0 ends the entry. total runs across all entries, so the total limit counts every
  // byte already unpacked. Both limits are checked before the piece that crosses them is written.
  while (ok) {
    const int n = unzReadCurrentFile(zip, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      ok = false;
      break;
    }
    entryBytes += static_cast<unsigned long long>(n);
    total += static_cast<unsigned long long>(n);
    if (entryBytes > PackageArchive::kLargestEntry || total > PackageArchive::kLargestTotal) {
      ok = false;
      break;
    }
    ok = WriteAll(fd, buffer, static_cast<std::size_t>(n));
  }
  // Closing the entry after reading it to its end checks its CRC.
  if (unzCloseCurrentFile(zip) != UNZ_OK) ok = false;
  // The file is closed even after a failure, and a failing close also counts as a failure.
  if (fd >= 0 && ::close(fd) != 0) ok = false;
  return ok;
}

}  // namespace

// Refused names are: empty names, names over 1024 bytes, names with a leading slash, backslash,
// colon or NUL, names with any ".." component, and names with an empty component between slashes.
// A trailing slash leaves an empty last part at the end, which is allowed, so "docs/" passes and
// "a/../b" does not.
bool PackageArchive::IsSafeEntryName(const std::string& name) {
  if (name.empty() || name.size() > kLongestName) return false;
  if (name.front() == '/' || name.find('\\') != std::string::npos || name.find(':') != std::string::npos) return false;
  if (name.find('\0') != std::string::npos) return false;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t slash = name.find('/', start);
    if (slash == std::string::npos) slash = name.size();
    const std::string part = name.substr(start, slash - start);
    if (part == "..") return false;
    if (part.empty() && slash != name.size()) return false;  // "a//b"
    start = slash + 1;
  }
  return true;
}

PackageArchive::Result PackageArchive::ExtractAll(const std::wstring& zipPath, const std::wstring& folder,
                                                  std::vector<std::wstring>* written) {
  if (written != nullptr) written->clear();
  OpenZip zip(plat::ToUtf8(zipPath));
  if (zip.Get() == nullptr) return Result::CannotOpen;

  // The names first: a package with one bad name writes nothing at all.
  std::vector<std::string> names;
  // The first pass only collects names. Both passes walk the archive in the same order, so
  // names[index] matches the entry in the second pass.
  for (int status = unzGoToFirstFile(zip.Get()); status == UNZ_OK; status = unzGoToNextFile(zip.Get())) {
    char name[kLongestName + 1] = {};
    unz_file_info64 info{};
    // The zeroed buffer of kLongestName+1 keeps the name terminated, and a longer stored name is
    // refused rather than cut.
    if (unzGetCurrentFileInfo64(zip.Get(), &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK ||
        info.size_filename > kLongestName || !IsSafeEntryName(name)) {
      ORVEK_TRACE("package %s: entry \"%s\" refused", plat::ToUtf8(zipPath).c_str(), name);
      return Result::BadEntry;
    }
    names.emplace_back(name);
  }

  const fs::path base(plat::ToUtf8(folder));
  std::vector<fs::path> files;
  // Removes only the files recorded so far, ignoring errors; folders created along the way remain.
  auto undo = [&files]() {
    std::error_code ec;
    for (const fs::path& file : files) fs::remove(file, ec);
  };
  unsigned long long total = 0;
  std::size_t index = 0;
  for (int status = unzGoToFirstFile(zip.Get()); status == UNZ_OK; status = unzGoToNextFile(zip.Get()), ++index) {
    const std::string& name = names[index];
    const fs::path target = base / name;
    std::error_code ec;
    // A name ending in '/' is a folder entry. It is created and not recorded in files.
    if (name.back() == '/') {
      fs::create_directories(target, ec);
      if (ec) {
        undo();
        return Result::WriteFailed;
      }
      continue;
    }
    fs::create_directories(target.parent_path(), ec);
    // A folder of that name, or a link planted there, is not written through.
    if (ec || fs::is_symlink(fs::symlink_status(target, ec)) || fs::is_directory(target, ec)) {
      undo();
      return Result::WriteFailed;
    }
    // The target is recorded before extraction so a partly written file is removed by undo.
    files.push_back(target);
    if (!ExtractCurrent(zip.Get(), target.string(), total)) {
      ORVEK_TRACE("package %s: entry \"%s\" could not be unpacked", plat::ToUtf8(zipPath).c_str(), name.c_str());
      undo();
      return Result::BadEntry;
    }
  }
  // written was cleared on entry, so it is filled only after every entry succeeded.
  if (written != nullptr) {
    for (const fs::path& file : files) written->push_back(plat::FromUtf8(file.string()));
  }
  return Result::Extracted;
}
