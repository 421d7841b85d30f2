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

// Exporting over a profile the user keeps elsewhere through a link, with a mode of their own.
TEST(AtomicFile, WritingOverALinkWritesItsTargetAndKeepsTheMode) {
  namespace fs = std::filesystem;
  TempDir dir;
  auto target = dir.Write("kept/profile.xml", "old");
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink(target, dir.Path() / "link.xml");
  ASSERT_TRUE(plat::WriteFileAtomically((dir.Path() / "link.xml").string(), "new"));
  EXPECT_TRUE(fs::is_symlink(dir.Path() / "link.xml"));
  EXPECT_EQ(ReadFileBytes(target), "new");
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(FilesIn(dir.Path() / "kept"), 1u);
  // A link to nowhere is refused rather than replaced by a file.
  fs::create_symlink(dir.Path() / "missing" / "x.xml", dir.Path() / "dangling.xml");
  EXPECT_FALSE(plat::WriteFileAtomically((dir.Path() / "dangling.xml").string(), "new"));
  EXPECT_TRUE(fs::is_symlink(dir.Path() / "dangling.xml"));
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
