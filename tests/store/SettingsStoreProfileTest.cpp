// Configuration keys, profile set-up, switching and reset of the settings store.
#include <gtest/gtest.h>

#include <string>

#include "platform/os/Folders.h"
#include "platform/os/Language.h"
#include "platform/os/TextConvert.h"
#include "store/ConfigDefaults.h"
#include "store/SettingsStore.h"
#include "tests/store/StoreTestUtil.h"
#include "tests/support/TempDir.h"

namespace {

using store_test::Exec;
using store_test::Query;
using store_test::QueryOne;
using testing_support::TempDir;

// The language is a process-wide global, so SetUp saves it and switches to Chinese, and TearDown
// puts it back. The app folder points at the program directory during the run and is cleared
// afterwards. Each test opens a fresh store in its own temporary folder.
class SettingsStoreProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_language = plat::CurrentLanguage;
    plat::CurrentLanguage = plat::kLangChinese;
    plat::SetAppFolder(plat::FromUtf8(ORVEK_PROGRAM_DIR));
    ASSERT_TRUE(m_store.OpenDatabase(m_dir.Folder(), L"kestrel"));
  }
  void TearDown() override {
    plat::CurrentLanguage = m_language;
    plat::SetAppFolder(L"");
  }
  // The store keeps its file at db/<model>_datav3.db under the folder it was opened with.
  std::filesystem::path File() const { return m_dir.Path() / "db" / "kestrel_datav3.db"; }
  // Yields an empty string when the read fails, because GetConfigValue clears its output in that
  // case.
  std::wstring Value(int profile, const std::wstring& key) {
    std::wstring value;
    m_store.GetConfigValue(profile, key, value);
    return value;
  }

  int m_language = 0;
  TempDir m_dir;
  SettingsStore m_store;
};

TEST_F(SettingsStoreProfileTest, NewDatabaseGetsFourSeededProfiles) {
  // SetUpProfiles returns the id of the active profile: here 1, after creating four profiles.
  EXPECT_EQ(m_store.SetUpProfiles(), 1);
  std::vector<ProfileInfo> profiles;
  ASSERT_EQ(m_store.ListProfiles(profiles), 4);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(profiles[i].profile, i + 1);
    EXPECT_EQ(profiles[i].name, L"配置 " + std::to_wstring(i + 1));
    // Only the first seeded profile is active.
    EXPECT_EQ(profiles[i].status, i == 0 ? 1 : 0);
    EXPECT_EQ(profiles[i].app, L"");
    EXPECT_EQ(profiles[i].type, 0);
  }
  // Each profile gets one row per entry of ConfigDefaults, 36 rows in all.
  EXPECT_EQ(Query(File(), "SELECT profile, count(*) FROM t_configdata GROUP BY profile"),
            (std::vector<std::string>{"1|36", "2|36", "3|36", "4|36"}));
  // Seeding order is the key table's order.
  EXPECT_EQ(Query(File(), "SELECT key || '=' || value FROM t_configdata WHERE profile = 3 ORDER BY config_id LIMIT 3"),
            (std::vector<std::string>{"version=1.0.1", "lightmode=3", "sleep_light=1"}));
  EXPECT_EQ(Value(2, L"dpi_group5_rgb"), L"8388992");
  EXPECT_EQ(Value(4, L"notify_fardistance"), L"1");

  // A later set-up finds the profiles and creates nothing.
  EXPECT_EQ(m_store.SetUpProfiles(), 1);
  EXPECT_EQ(QueryOne(File(), "SELECT count(*) FROM t_profile_data"), "4");
}

TEST_F(SettingsStoreProfileTest, SetUpActivatesProfileOneWhenNoneIsActive) {
  ASSERT_EQ(m_store.SetUpProfiles(), 1);
  // After profile 3 is activated, the next set-up reports 3 instead of 1.
  ASSERT_TRUE(m_store.SetActiveProfile(3));
  EXPECT_EQ(m_store.SetUpProfiles(), 3);
  ASSERT_TRUE(Exec(File(), "UPDATE t_profile_data SET status = 0"));
  // With every status cleared, no profile is active and GetActiveProfile gives 0.
  EXPECT_EQ(m_store.GetActiveProfile(), 0);
  EXPECT_EQ(m_store.SetUpProfiles(), 1);
  // Set-up marks profile 1 active again; group_concat lists the four statuses in row order.
  EXPECT_EQ(QueryOne(File(), "SELECT group_concat(status, '') FROM t_profile_data"), "1000");
}

TEST_F(SettingsStoreProfileTest, SetUpWithoutProfileOneActivatesAProfileThatExists) {
  ASSERT_TRUE(Exec(File(),
                   "INSERT INTO t_profile_data(profile, name, status, app, type) VALUES "
                   "(7, 'Profile 7', 0, '', 0), (9, 'Profile 9', 0, '', 0)"));
  // Profile 1 does not exist, so set-up picks 7, the lower and first-inserted of the two ids.
  EXPECT_EQ(m_store.SetUpProfiles(), 7);
  EXPECT_EQ(m_store.GetActiveProfile(), 7);
}

TEST_F(SettingsStoreProfileTest, OnlyOneProfileIsActive) {
  ASSERT_EQ(m_store.SetUpProfiles(), 1);
  ASSERT_TRUE(Exec(File(), "UPDATE t_profile_data SET status = 1"));  // a damaged file
  // Activating one profile clears every other status, even when several were set.
  ASSERT_TRUE(m_store.SetActiveProfile(4));
  EXPECT_EQ(QueryOne(File(), "SELECT group_concat(status, '') FROM t_profile_data"), "0001");
  EXPECT_EQ(m_store.GetActiveProfile(), 4);
  // An id without a row leaves no profile active; the next set-up repairs that.
  EXPECT_TRUE(m_store.SetActiveProfile(99));
  // Activating an id that has no row still succeeds, but it clears every status.
  EXPECT_EQ(m_store.GetActiveProfile(), 0);
}

TEST_F(SettingsStoreProfileTest, NamesAreStoredInTheLanguageOfCreationAndShownInTheReadersLanguage) {
  plat::CurrentLanguage = plat::kLangEnglish;
  ASSERT_EQ(m_store.SetUpProfiles(), 1);
  // A profile created while the language is English has its name stored in English.
  EXPECT_EQ(QueryOne(File(), "SELECT name FROM t_profile_data WHERE profile = 2"), "Profile 2");

  std::wstring name;
  ASSERT_TRUE(m_store.GetProfileName(2, name));
  EXPECT_EQ(name, L"Profile 2");
  plat::CurrentLanguage = plat::kLangChinese;
  ASSERT_TRUE(m_store.GetProfileName(2, name));
  // Read in Chinese, the stored English name is shown translated. The expected text has two blanks
  // before the number, where a name created in Chinese has one.
  EXPECT_EQ(name, L"配置  2");
  std::vector<ProfileInfo> profiles;
  m_store.ListProfiles(profiles);
  EXPECT_EQ(profiles[3].name, L"配置  4");

  ASSERT_TRUE(m_store.RenameProfile(2, L"My FPS"));
  ASSERT_TRUE(m_store.GetProfileName(2, name));
  // A renamed profile is shown exactly as stored, with no translation.
  EXPECT_EQ(name, L"My FPS");
  name = L"stale";
  EXPECT_FALSE(m_store.GetProfileName(9, name));
  // A missing profile makes the read fail and clears the output.
  EXPECT_EQ(name, L"");
}

TEST_F(SettingsStoreProfileTest, ConfigValuesAreUpdatedNeverInserted) {
  ASSERT_EQ(m_store.SetUpProfiles(), 1);
  // SetConfigInt stores the number as text; the other profiles keep their seed value of 2.
  ASSERT_TRUE(m_store.SetConfigInt(1, L"report_rate", 3));
  EXPECT_EQ(Value(1, L"report_rate"), L"3");
  EXPECT_EQ(Value(2, L"report_rate"), L"2");
  EXPECT_EQ(m_store.GetConfigInt(1, L"dpi_group4_value"), 2400);
  ASSERT_TRUE(m_store.SetConfigValue(1, L"deep_sleep", L"abc"));
  // A stored value that is not a number reads as 0.
  EXPECT_EQ(m_store.GetConfigInt(1, L"deep_sleep"), 0);

  // A key the profile has no row for: the update succeeds, changes nothing, and reads stay empty.
  ASSERT_TRUE(Exec(File(), "DELETE FROM t_configdata WHERE profile = 1 AND key = 'dpi_flag'"));
  EXPECT_TRUE(m_store.SetConfigInt(1, L"dpi_flag", 7));
  std::wstring value = L"stale";
  EXPECT_FALSE(m_store.GetConfigValue(1, L"dpi_flag", value));
  EXPECT_EQ(value, L"");
  EXPECT_EQ(m_store.GetConfigInt(1, L"dpi_flag"), 0);
  // 35 is the 36 seeded rows minus the one deleted, so the update inserted no new row.
  EXPECT_EQ(QueryOne(File(), "SELECT count(*) FROM t_configdata WHERE profile = 1"), "35");
}

TEST_F(SettingsStoreProfileTest, ResetRestoresConfigurationAndDropsButtonsOnly) {
  ASSERT_EQ(m_store.SetUpProfiles(), 1);
  // Every key of profiles 1 and 2 is set to 77, so the effect of the reset shows key by key.
  for (const ConfigDefault& entry : ConfigDefaults()) {
    ASSERT_TRUE(m_store.SetConfigValue(1, entry.key, L"77"));
    ASSERT_TRUE(m_store.SetConfigValue(2, entry.key, L"77"));
  }
  ASSERT_TRUE(Exec(File(), "DELETE FROM t_configdata WHERE profile = 1 AND key = 'dpi_count'"));
  KeyMacroData key;
  key.profile = 1;
  key.key_code = 2;
  key.macro_value = 5;
  // Profiles 1 and 2 each get a button row; only profile 1's row should go.
  ASSERT_GT(m_store.SaveKeyMacro(key), 0);
  key.profile = 2;
  ASSERT_GT(m_store.SaveKeyMacro(key), 0);
  ASSERT_TRUE(m_store.EnsureDefaultLights(1));
  ASSERT_TRUE(m_store.SetActiveLight(1, 5));
  ASSERT_GT(m_store.AddMacro(L"m"), 0);
  ASSERT_GT(m_store.AddText(TextInfo{0, L"t", L"c", 0, 0}), 0);

  ASSERT_TRUE(m_store.ResetProfile(1));

  for (const ConfigDefault& entry : ConfigDefaults()) {
    SCOPED_TRACE(entry.key);
    const std::wstring key_name = entry.key;
    if (key_name == L"dpi_count") {
      EXPECT_EQ(Value(1, entry.key), L"");  // no row before, none after
    } else {
      // Keys with a reset value get it back; keys whose reset is null keep what they had.
      EXPECT_EQ(Value(1, entry.key), entry.reset != nullptr ? entry.reset : L"77");
    }
    // Resetting profile 1 leaves profile 2 untouched.
    EXPECT_EQ(Value(2, entry.key), L"77");
  }
  // This key's reset value differs from its seed, which the first test checks.
  EXPECT_EQ(Value(1, L"dpi_group5_rgb"), L"8388736");
  EXPECT_EQ(Value(1, L"version"), L"77");
  std::vector<KeyMacroData> keys;
  EXPECT_EQ(m_store.ListKeyMacros(1, keys), 0);
  EXPECT_EQ(m_store.ListKeyMacros(2, keys), 1);
  // Lights survive the reset along with their active mode 5; macros and texts belong to no profile
  // and stay as well.
  EXPECT_EQ(m_store.CountLights(1), 7);
  EXPECT_EQ(m_store.GetActiveLightMode(1), 5);
  EXPECT_EQ(QueryOne(File(), "SELECT count(*) FROM t_macro_data"), "1");
  EXPECT_EQ(QueryOne(File(), "SELECT count(*) FROM t_text_data"), "1");
}

TEST_F(SettingsStoreProfileTest, FreshVersionSurvivesAReset) {
  ASSERT_EQ(m_store.SetUpProfiles(), 1);
  ASSERT_TRUE(m_store.ResetProfile(1));
  // version has no reset value, so the seed written at set-up remains.
  EXPECT_EQ(Value(1, L"version"), L"1.0.1");
  EXPECT_EQ(Value(1, L"lightmode"), L"3");
}

TEST_F(SettingsStoreProfileTest, AddedProfileIsInactiveAndSeeded) {
  ProfileInfo info;
  info.name = L"Extra";
  info.app = L"game";
  info.status = 1;  // never stored: a new profile starts inactive
  info.type = 5;
  // On an empty database the first added profile gets id 1, and AddProfile also seeds its
  // configuration.
  const int id = m_store.AddProfile(info);
  ASSERT_EQ(id, 1);
  // Name and app are stored as given; status and type are both stored as 0, so the type of 5 is
  // not kept.
  EXPECT_EQ(Query(File(), "SELECT name, status, app, type FROM t_profile_data"),
            (std::vector<std::string>{"Extra|0|game|0"}));
  EXPECT_EQ(QueryOne(File(), "SELECT count(*) FROM t_configdata WHERE profile = 1"), "36");
  // Seeding a second time adds a second set, as the operation says; the program never does.
  EXPECT_TRUE(m_store.SeedProfileConfig(id));
  // 72 is two full sets of 36 rows.
  EXPECT_EQ(QueryOne(File(), "SELECT count(*) FROM t_configdata WHERE profile = 1"), "72");
}

TEST(ConfigDefaultsTest, KeyTableAndStageKeys) {
  // The key table has 36 entries, the same number of rows seeded per profile.
  EXPECT_EQ(ConfigDefaults().size(), 36u);
  EXPECT_EQ(DpiValueKey(0), L"dpi_group0_value");
  EXPECT_EQ(DpiColorKey(5), L"dpi_group5_rgb");
  // There are six DPI stages, 0 to 5, each with a value key and a colour key; stage 6 has neither.
  for (int stage = 0; stage < 6; ++stage) {
    ASSERT_NE(FindConfigDefault(DpiValueKey(stage)), nullptr);
    ASSERT_NE(FindConfigDefault(DpiColorKey(stage)), nullptr);
  }
  EXPECT_EQ(FindConfigDefault(L"version")->reset, nullptr);
  EXPECT_STREQ(FindConfigDefault(L"sensor_flag")->seed, L"53");
  EXPECT_EQ(FindConfigDefault(L"dpi_group6_value"), nullptr);
}

}  // namespace
