/*
 * Gives the exchange tests a fresh settings database in their temporary folder, with the program
 * folder, language and lighting rows set. SetUp must finish before any helper is used, and
 * TearDown undoes SetUp: it closes the database and restores the saved language and an empty app
 * folder. Snapshot and ProfileRows read the database file itself through store_test::Query, not
 * through SettingsStore, so a test can compare raw rows before and after an import.
 */
#include "tests/exchange/ExchangeTestUtil.h"

#include "platform/os/Folders.h"
#include "platform/os/Language.h"
#include "platform/os/TextConvert.h"
#include "tests/store/StoreTestUtil.h"

namespace exchange_test {

void StoreFixture::SetUp() {
  m_language = plat::CurrentLanguage;
  // The tests compare against Chinese texts, such as the " 导入" ending of imported names, so the
  // language is switched before the database is opened.
  plat::CurrentLanguage = plat::kLangChinese;
  plat::SetAppFolder(plat::FromUtf8(ORVEK_PROGRAM_DIR));
  ASSERT_TRUE(m_store.OpenDatabase(m_dir.Folder(), L"kestrel"));
  // A new database must report 1 here; the loop below then gives each of profiles 1 to 4 its
  // lighting rows.
  ASSERT_EQ(m_store.SetUpProfiles(), 1);
  for (int profile = 1; profile <= 4; ++profile) ASSERT_TRUE(m_store.EnsureDefaultLights(profile));
}

void StoreFixture::TearDown() {
  m_store.CloseDatabase();
  plat::CurrentLanguage = m_language;
  plat::SetAppFolder(L"");
}

std::wstring StoreFixture::PathOf(const std::string& name) const {
  return plat::FromUtf8((m_dir.Path() / name).string());
}

std::wstring StoreFixture::WriteFile(const std::string& name, const std::string& bytes) const {
  return plat::FromUtf8(m_dir.Write(name, bytes).string());
}

std::vector<std::string> StoreFixture::Snapshot(int exceptProfile) const {
  // The filter is added only to per-profile tables and only when exceptProfile is not 0;
  // Snapshot(2) reads "SELECT * FROM t_configdata WHERE profile <> 2 ORDER BY 1".
  const std::string other = " WHERE profile <> " + std::to_string(exceptProfile);
  const struct {
    const char* table;
    bool perProfile;
  } tables[] = {
      {"t_configdata", true},     {"t_profile_data", false},  {"t_text_data", false},  {"t_key_macro_data", true},
      {"t_key_otherdata", false}, {"t_key_textdata", false},  {"t_macro_data", false}, {"t_macrorecord", false},
      {"t_light_data", true},     {"t_key_light_data", true},
  };
  std::vector<std::string> rows;
  for (const auto& t : tables) {
    std::string sql = std::string("SELECT * FROM ") + t.table;
    if (t.perProfile && exceptProfile != 0) sql += other;
    // Sorting by the first column makes two snapshots list rows in the same order, and the
    // table-name prefix keeps equal rows of different tables apart.
    for (const std::string& row : store_test::Query(DatabaseFile(), sql + " ORDER BY 1")) {
      rows.push_back(std::string(t.table) + ": " + row);
    }
  }
  return rows;
}

std::vector<std::string> StoreFixture::ProfileRows(int profile) const {
  const std::string p = std::to_string(profile);
  std::vector<std::string> rows;
  // Naming the columns leaves out the row ids and the profile column, so the rows of two profiles
  // can be compared directly.
  for (const std::string& sql : {
           "SELECT key || '=' || value FROM t_configdata WHERE profile = " + p + " ORDER BY config_id",
           "SELECT fn_layer, key_code, layout_value, layout_desc, macro_type, macro_value, macro_value2, macro_value3, "
           "macro_desc FROM t_key_macro_data WHERE profile = " +
               p + " ORDER BY key_id",
           "SELECT name, mode, brightness, speed, direction, colorful, colorindex, color_value, config_func, reserved, "
           "status FROM t_light_data WHERE profile = " +
               p + " ORDER BY light_id",
       }) {
    for (const std::string& row : store_test::Query(DatabaseFile(), sql)) rows.push_back(row);
  }
  return rows;
}

std::wstring StoreFixture::Config(int profile, const std::wstring& key) {
  std::wstring value;
  // The return value is ignored and value starts empty.
  m_store.GetConfigValue(profile, key, value);
  return value;
}

}  // namespace exchange_test
