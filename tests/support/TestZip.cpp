// Zip archives for the tests: written to a temporary file by minizip, then read back.
#include "tests/support/TestZip.h"

#include <zip.h>

#include "tests/support/TempDir.h"

namespace testing_support {

std::string MakeZip(const std::vector<std::pair<std::string, std::string>>& entries) {
  TempDir folder;
  const std::string path = (folder.Path() / "archive.zip").string();
  // The archive is built inside a TempDir, which is removed when the function returns, after the
  // bytes have been read.
  zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  if (zip == nullptr) return {};
  bool ok = true;
  for (const auto& [name, bytes] : entries) {
    zip_fileinfo info{};
    // Once a step fails, ok short-circuits so later entries are not written, but the archive is
    // still closed below.
    ok = ok &&
         zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                               Z_DEFAULT_COMPRESSION, 0) == ZIP_OK &&
         zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size())) == ZIP_OK &&
         zipCloseFileInZip(zip) == ZIP_OK;
  }
  // Any failure gives an empty string, whatever was already written to the file.
  if (zipClose(zip, nullptr) != ZIP_OK || !ok) return {};
  return ReadFileBytes(path);
}

}  // namespace testing_support
