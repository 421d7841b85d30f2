/*
 * Creates a uniquely named folder under the system temporary directory with mkdtemp, and removes
 * it with everything below it on destruction, ignoring errors there. ScopedEnv saves a variable's
 * previous value, if it has one, and restores or unsets it on destruction. ReadFileBytes returns a
 * file's whole contents.
 */
#include "tests/support/TempDir.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/os/TextConvert.h"

namespace testing_support {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "orvek-test-XXXXXX").string();
  // mkdtemp replaces the XXXXXX inside the string's own buffer, so pattern holds the real name
  // afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  m_path = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(m_path, ec);
}

std::wstring TempDir::Folder() const { return plat::FromUtf8(m_path.string()) + L"/"; }

std::filesystem::path TempDir::Write(const std::string& relative, const std::string& bytes) const {
  std::filesystem::path file = m_path / relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return file;
}

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : m_name(name) {
  // An unset variable leaves m_old empty, which the destructor treats as "unset" rather than as an
  // empty value.
  if (const char* old = std::getenv(name)) m_old = old;
  ::setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
  if (m_old) {
    ::setenv(m_name.c_str(), m_old->c_str(), 1);
  } else {
    ::unsetenv(m_name.c_str());
  }
}

std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives an empty string.
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace testing_support
