#include "platform/os/AtomicFile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/TempDir.h"

namespace {

using testing_support::ReadFileBytes;
using testing_support::TempDir;

std::size_t FilesIn(const std::filesystem::path& folder) {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

TEST(AtomicFile, ReplacesTheWholeFile) {
  TempDir dir;
  auto file = dir.Write("profile.xml", "old content that is longer than the new one");
  ASSERT_TRUE(plat::WriteFileAtomically(file.string(), "new"));
  EXPECT_EQ(ReadFileBytes(file), "new");
  EXPECT_EQ(FilesIn(dir.Path()), 1u);  // no temporary file left behind
}

TEST(AtomicFile, AFailedWriteLeavesTheTargetAndNoTemporaryFile) {
  TempDir dir;
  std::filesystem::create_directories(dir.Path() / "folder");
  dir.Write("folder/keep", "x");
  // A folder in the target's place: the rename fails, the folder and its content stay.
  EXPECT_FALSE(plat::WriteFileAtomically((dir.Path() / "folder").string(), "bytes"));
  EXPECT_EQ(ReadFileBytes(dir.Path() / "folder/keep"), "x");
  EXPECT_EQ(FilesIn(dir.Path()), 1u);
  EXPECT_FALSE(plat::WriteFileAtomically((dir.Path() / "missing/file").string(), "bytes"));
  EXPECT_FALSE(plat::WriteFileAtomically("", "bytes"));
}

}  // namespace
