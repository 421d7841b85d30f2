/*
 * Checks the folder helpers against the real filesystem and environment: creating folder trees
 * with owner-only permissions, deriving the data, config, home and runtime folders from HOME and
 * the XDG variables, and overriding the application folder. ScopedEnv sets a variable for its
 * scope, so each block sees only the variables set around it.
 */
#include "platform/os/Folders.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "platform/os/ProductName.h"
#include "platform/os/TextConvert.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::ScopedEnv;
using testing_support::TempDir;

TEST(Folders, CreateFolderTreeMakesAllMissingParents) {
  TempDir dir;
  // Folder() ends with a separator, and the non-ASCII segment checks conversion of wide path
  // names.
  std::wstring deep = dir.Folder() + L"a/b/配置/db";
  EXPECT_TRUE(plat::CreateFolderTree(deep));
  EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "a/b/配置/db"));
  EXPECT_TRUE(plat::CreateFolderTree(deep + L"/"));  // with the trailing separator too
}

TEST(Folders, CreateFolderTreeLeavesAnExistingFolderAlone) {
  TempDir dir;
  auto kept = dir.Write("db/keep.db", "data");
  EXPECT_TRUE(plat::CreateFolderTree(dir.Folder() + L"db"));
  EXPECT_EQ(testing_support::ReadFileBytes(kept), "data");
}

TEST(Folders, CreateFolderTreeFailsWhenAFileIsInTheWay) {
  TempDir dir;
  dir.Write("file", "x");
  EXPECT_FALSE(plat::CreateFolderTree(dir.Folder() + L"file"));
  EXPECT_FALSE(plat::CreateFolderTree(dir.Folder() + L"file/below"));
  // An empty path is refused.
  EXPECT_FALSE(plat::CreateFolderTree(L""));
}

TEST(Folders, LocalDataFolderFollowsXdgAndTheProductName) {
  TempDir dir;
  {
    ScopedEnv data("XDG_DATA_HOME", dir.Path().string());
    EXPECT_EQ(plat::GetLocalDataFolder(), dir.Folder() + plat::kDefaultProductName + L" Files/");
  }
  {
    // A relative XDG_DATA_HOME is ignored, so the folder falls back to HOME/.local/share.
    ScopedEnv data("XDG_DATA_HOME", "relative/is/ignored");
    ScopedEnv home("HOME", dir.Path().string());
    EXPECT_EQ(plat::GetLocalDataFolder(), dir.Folder() + L".local/share/" + plat::kDefaultProductName + L" Files/");
    // An empty XDG_CONFIG_HOME counts as unset, giving HOME/.config.
    ScopedEnv config("XDG_CONFIG_HOME", "");
    EXPECT_EQ(plat::GetAppConfigFolder(), dir.Folder() + L".config/" + plat::kDefaultProductName + L"/");
  }
}

TEST(Folders, CreatedFoldersAreTheUsersAlone) {
  TempDir dir;
  ASSERT_TRUE(plat::CreateFolderTree(dir.Folder() + L"a/b"));
  for (const char* folder : {"a", "a/b"}) {
    // Both the new folder and its new parent get owner_all and nothing for group or others.
    EXPECT_EQ(std::filesystem::status(dir.Path() / folder).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all)
        << folder;
  }
}

// Without HOME the settings go below the account's home (or a private folder of ours), never to
// a predictable /tmp path another user could prepare.
TEST(Folders, WithoutHomeTheFoldersAreNotAPredictableTmpPath) {
  ScopedEnv home("HOME", "");
  ScopedEnv data("XDG_DATA_HOME", "");
  ScopedEnv config("XDG_CONFIG_HOME", "");
  const std::wstring homeFolder = plat::GetHomeFolder();
  ASSERT_FALSE(homeFolder.empty());
  for (const std::wstring& folder : {plat::GetLocalDataFolder(), plat::GetAppConfigFolder()}) {
    // rfind(prefix, 0) is 0 only when the folder starts with the prefix.
    EXPECT_EQ(folder.rfind(homeFolder, 0), 0u) << plat::ToUtf8(folder);
    EXPECT_EQ(folder.rfind(L"/tmp/.", 0), std::wstring::npos) << plat::ToUtf8(folder);
  }
}

TEST(Folders, ARuntimeFolderOfAnotherUserIsNotUsed) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write in any folder; run as a normal user";
  // After su the variable still names the first user's folder; "/" stands in for it.
  ScopedEnv runtime("XDG_RUNTIME_DIR", "/");
  // The runtime folder given by the variable is rejected, so the result differs from "/".
  EXPECT_NE(plat::GetRuntimeFolder(), L"/");
}

TEST(Folders, AppFolderIsTheExecutablesFolderUnlessSet) {
  std::wstring folder = plat::GetAppFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), L'/');
  // platform_os_tests is the executable running these tests, so its folder is the default app
  // folder.
  EXPECT_TRUE(std::filesystem::exists(plat::ToUtf8(folder) + "platform_os_tests"));
  plat::SetAppFolder(L"/opt/orvek");
  // A set folder gets a trailing separator added.
  EXPECT_EQ(plat::GetAppFolder(), L"/opt/orvek/");
  // An empty folder goes back to the executable's folder.
  plat::SetAppFolder(L"");
  EXPECT_EQ(plat::GetAppFolder(), folder);
}

}  // namespace
