// The stored form of a profile's application links, and linking through the store.
#include "store/ProfileLinks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/os/Folders.h"
#include "platform/os/TextConvert.h"
#include "store/SettingsStore.h"
#include "tests/store/StoreTestUtil.h"
#include "tests/support/TempDir.h"

namespace {

// Parse splits on ';', trims blanks, drops empty names and later duplicates that differ only in
// case, keeping the first spelling; Format joins with ';', and parsing the formatted text gives
// the same names.
TEST(ProfileLinksTest, ReadsTheStoredForm) {
  struct Case {
    std::wstring stored;
    std::vector<std::wstring> names;
    std::wstring formatted;
  } const cases[] = {
      {L"", {}, L""},  // every profile stored before links existed
      {L";; ;", {}, L""},
      {L"blender", {L"blender"}, L"blender"},
      {L" steam_app_730 ; Blender;blender;", {L"steam_app_730", L"Blender"}, L"steam_app_730;Blender"},
      {L"Google-chrome;my game.exe", {L"Google-chrome", L"my game.exe"}, L"Google-chrome;my game.exe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(plat::ToUtf8(c.stored));
    const ProfileLinks links = ProfileLinks::Parse(c.stored);
    EXPECT_EQ(links.Names(), c.names);
    EXPECT_EQ(links.Format(), c.formatted);
    EXPECT_EQ(ProfileLinks::Parse(links.Format()).Names(), c.names);
  }
}

// Add trims before comparing, so "steam " clashes with "Steam", and refuses names with ';', a line
// break or nothing but blanks; Has and Remove ignore case.
TEST(ProfileLinksTest, NamesCompareWithoutCaseAndRejectWhatCannotBeStored) {
  ProfileLinks links;
  EXPECT_TRUE(links.Add(L"Steam"));
  EXPECT_FALSE(links.Add(L"steam "));
  EXPECT_FALSE(links.Add(L"a;b"));
  EXPECT_FALSE(links.Add(L"line\nbreak"));
  EXPECT_FALSE(links.Add(L"   "));
  EXPECT_TRUE(links.Has(L"STEAM"));
  EXPECT_FALSE(links.Remove(L"blender"));
  EXPECT_TRUE(links.Remove(L"sTeAm"));
  EXPECT_TRUE(links.Empty());
}

class ProfileLinkStoreTest : public ::testing::Test {
 protected:
  // The app folder is set before the store opens and cleared in TearDown so it does not reach
  // later tests.
  void SetUp() override {
    plat::SetAppFolder(plat::FromUtf8(ORVEK_PROGRAM_DIR));
    ASSERT_TRUE(m_store.OpenDatabase(m_dir.Folder(), L"kestrel"));
    ASSERT_EQ(m_store.SetUpProfiles(), 1);
  }
  void TearDown() override { plat::SetAppFolder(L""); }
  std::wstring App(int profile) {
    std::wstring app;
    m_store.GetProfileApp(profile, app);
    return app;
  }

  testing_support::TempDir m_dir;
  SettingsStore m_store;
};

// Linking a name already on another profile moves it, matching without case, and re-linking in
// another case keeps the stored spelling; profile 9 is beyond the four listed, so calls on it
// fail, and ListProfiles puts profile n at index n - 1.
TEST_F(ProfileLinkStoreTest, LinkMovesTheApplicationAndSurvivesReopening) {
  EXPECT_TRUE(m_store.LinkProfileApp(2, L"blender"));
  EXPECT_TRUE(m_store.LinkProfileApp(2, L"steam_app_730"));
  EXPECT_TRUE(m_store.LinkProfileApp(3, L"Blender"));  // taken from profile 2
  EXPECT_EQ(App(2), L"steam_app_730");
  EXPECT_EQ(App(3), L"Blender");
  EXPECT_TRUE(m_store.LinkProfileApp(3, L"blender"));  // already there: nothing doubles
  EXPECT_EQ(App(3), L"Blender");

  EXPECT_FALSE(m_store.LinkProfileApp(9, L"blender"));
  EXPECT_FALSE(m_store.LinkProfileApp(1, L"a;b"));
  EXPECT_FALSE(m_store.UnlinkProfileApp(1, L"blender"));
  EXPECT_FALSE(m_store.SetProfileApp(9, L"x"));
  EXPECT_EQ(App(3), L"Blender");  // the failed link took nothing away

  m_store.CloseDatabase();
  ASSERT_TRUE(m_store.OpenDatabase(m_dir.Folder(), L"kestrel"));
  std::vector<ProfileInfo> profiles;
  ASSERT_EQ(m_store.ListProfiles(profiles), 4);
  EXPECT_EQ(profiles[1].app, L"steam_app_730");
  EXPECT_EQ(profiles[2].app, L"Blender");
  EXPECT_TRUE(m_store.UnlinkProfileApp(3, L"BLENDER"));
  EXPECT_EQ(App(3), L"");
}

}  // namespace
