/*
 * Covers SettingsStore end to end on real files. It opens or creates a model's database and
 * schema, checks file permissions and switching between models, and tests a closed store and
 * writes blocked by another connection. It then runs the per-feature operations for texts, button
 * assignments and their payloads, lights, macros and macro events. Each test works in its own
 * temporary folder and reads results back both through the store and through a separate connection
 * with the Query helpers, which sees only committed data. The last tests check that RunAsOneUnit
 * groups operations so other connections see them only when the unit ends.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <tuple>

#include "platform/os/Language.h"
#include "platform/os/TextConvert.h"
#include "store/SettingsStore.h"
#include "tests/store/StoreTestUtil.h"
#include "tests/support/TempDir.h"

namespace {

using store_test::Exec;
using store_test::Query;
using store_test::QueryOne;
using testing_support::TempDir;

class SettingsStoreTest : public ::testing::Test {
 protected:
  // The path the store uses for a model: db/<model>_datav3.db below the temporary folder.
  std::filesystem::path File(const std::string& model) const { return m_dir.Path() / "db" / (model + "_datav3.db"); }
  void Open(const std::wstring& model = L"kestrel") { ASSERT_TRUE(m_store.OpenDatabase(m_dir.Folder(), model)); }

  TempDir m_dir;
  SettingsStore m_store;
};

// The file holds texts the user stores (which can be passwords): its folder and it are private.
TEST_F(SettingsStoreTest, NewDatabaseAndItsFolderAreTheUsersAlone) {
  Open();
  namespace fs = std::filesystem;
  // Only the owner may read, write or enter the folder (0700); the database file and its
  // write-ahead log are both 0600.
  EXPECT_EQ(fs::status(m_dir.Path() / "db").permissions() & fs::perms::all, fs::perms::owner_all);
  // The write-ahead log is checked as well, because in WAL mode it holds recent writes until they
  // are copied into the main file.
  for (const fs::path& file : {File("kestrel"), fs::path(File("kestrel").string() + "-wal")}) {
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write)
        << file;
  }
}

TEST_F(SettingsStoreTest, NewDatabaseGetsTheWholeSchema) {
  EXPECT_FALSE(m_store.IsOpened());
  Open();
  EXPECT_TRUE(m_store.IsOpened());
  EXPECT_EQ(m_store.DatabaseFile(), File("kestrel").string());
  ASSERT_TRUE(std::filesystem::exists(File("kestrel")));

  // There are eleven tables: ten t_ tables plus sqlite_sequence, which SQLite adds for
  // AUTOINCREMENT keys.
  auto tables = Query(File("kestrel"), "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
  EXPECT_EQ(tables, (std::vector<std::string>{"sqlite_sequence", "t_configdata", "t_key_light_data", "t_key_macro_data",
                                              "t_key_otherdata", "t_key_textdata", "t_light_data", "t_macro_data",
                                              "t_macrorecord", "t_profile_data", "t_text_data"}));
  // Nine named indexes, one for each t_ table except t_configdata.
  auto indexes =
      Query(File("kestrel"), "SELECT name || ':' || tbl_name FROM sqlite_master WHERE type = 'index' ORDER BY name");
  EXPECT_EQ(indexes,
            (std::vector<std::string>{
                "keyindex:t_key_macro_data", "keylightindex:t_key_light_data", "lightindex:t_light_data",
                "macroidindex:t_macro_data", "macrorecordindex:t_macrorecord", "otheridindex:t_key_otherdata",
                "profileindex:t_profile_data", "t_key_textdataindex:t_key_textdata", "textindex:t_text_data"}));
  // The stored schema text keeps its runs of tabs and blanks: other readers of these files
  // compare it.
  EXPECT_EQ(QueryOne(File("kestrel"), "SELECT sql FROM sqlite_master WHERE name = 't_light_data'"),
            "CREATE TABLE t_light_data(light_id INTEGER PRIMARY KEY AUTOINCREMENT, \t\t\t\t\t\t\t\t\t\t  profile "
            "INTEGER, name TEXT, mode INTEGER, brightness INTEGER, speed INTEGER, \t\t\t\t\t\t\t\t\t\tdirection "
            "INTEGER, colorful INTEGER, colorindex INTEGER, \t\t\t\t\t\t\t\t\t\tcolor_value INTEGER, config_func "
            "INTEGER, reserved INTEGER, status INTEGER)");
  EXPECT_EQ(QueryOne(File("kestrel"), "SELECT sql FROM sqlite_master WHERE name = 't_macro_data'"),
            "CREATE TABLE t_macro_data(macro_id INTEGER PRIMARY KEY AUTOINCREMENT, \t\t\t\t\t\t\t\t   name TEXT, "
            "play_type INTEGER, play_times INTEGER, delay_type INTEGER, delay_time INTEGER)");
}

TEST_F(SettingsStoreTest, MissingDbFolderIsCreated) {
  ASSERT_FALSE(std::filesystem::exists(m_dir.Path() / "db"));
  Open();
  // Open created the missing db folder and then the file inside it.
  EXPECT_TRUE(std::filesystem::is_regular_file(File("kestrel")));
}

TEST_F(SettingsStoreTest, ExistingFileIsUsedAsItIsEvenWithoutTheTables) {
  std::filesystem::create_directories(m_dir.Path() / "db");
  ASSERT_TRUE(Exec(File("old"),
                   "CREATE TABLE t_configdata(config_id INTEGER PRIMARY KEY, profile INTEGER, "
                   "key TEXT, value TEXT); INSERT INTO t_configdata(profile, key, value) "
                   "VALUES (1, 'report_rate', '3');"));
  Open(L"old");
  // An existing file is not upgraded: it keeps its single table.
  EXPECT_EQ(QueryOne(File("old"), "SELECT count(*) FROM sqlite_master"), "1");
  std::wstring value;
  EXPECT_TRUE(m_store.GetConfigValue(1, L"report_rate", value));
  EXPECT_EQ(value, L"3");
  // The tables the file lacks stay missing: their operations fail quietly.
  EXPECT_EQ(m_store.AddMacro(L"m"), 0);
  // Operations on tables the file lacks return 0 instead of creating them.
  EXPECT_EQ(m_store.AddProfile(ProfileInfo{}), 0);
}

TEST_F(SettingsStoreTest, EmptyFileLeftByAnInterruptedCreationGetsTheSchema) {
  // A zero-length file is treated as a new database and receives all eleven tables.
  m_dir.Write("db/kestrel_datav3.db", "");
  Open();
  EXPECT_EQ(QueryOne(File("kestrel"), "SELECT count(*) FROM sqlite_master WHERE type = 'table'"), "11");
  EXPECT_GT(m_store.AddMacro(L"m"), 0);
}

TEST_F(SettingsStoreTest, FileThatIsNoDatabaseIsReportedAndLeftAlone) {
  // 4096 bytes of one letter lack the SQLite file header, so opening fails.
  const std::string junk(4096, 'J');
  m_dir.Write("db/kestrel_datav3.db", junk);
  EXPECT_FALSE(m_store.OpenDatabase(m_dir.Folder(), L"kestrel"));
  EXPECT_FALSE(m_store.IsOpened());
  EXPECT_EQ(m_store.AddMacro(L"m"), 0);
  // The store neither overwrites nor truncates a file it cannot read.
  EXPECT_EQ(testing_support::ReadFileBytes(File("kestrel")), junk);
}

TEST_F(SettingsStoreTest, ModelNameCannotLeaveTheDbFolder) {
  // A model name containing .. is refused before anything is created, inside or outside the db
  // folder.
  EXPECT_FALSE(m_store.OpenDatabase(m_dir.Folder() + L"sub/", L"../escape"));
  EXPECT_FALSE(m_store.IsOpened());
  EXPECT_FALSE(std::filesystem::exists(m_dir.Path() / "sub" / "escape_datav3.db"));
  EXPECT_FALSE(std::filesystem::exists(m_dir.Path() / "sub" / "db" / ".." / "escape_datav3.db"));
}

TEST_F(SettingsStoreTest, OpeningAnotherModelWhileOpenMovesToItsFile) {
  Open(L"alpha");
  ASSERT_GT(m_store.AddMacro(L"in alpha"), 0);
  // Opening another model moves the store to that model's file without an explicit close.
  Open(L"beta");  // no CloseDatabase in between
  ASSERT_GT(m_store.AddMacro(L"in beta"), 0);
  Open(L"alpha");  // the file exists now
  ASSERT_GT(m_store.AddMacro(L"alpha again"), 0);
  // Both writes to alpha landed in alpha's file, in order, and none went to beta's.
  EXPECT_EQ(Query(File("alpha"), "SELECT name FROM t_macro_data"),
            (std::vector<std::string>{"in alpha", "alpha again"}));
  EXPECT_EQ(Query(File("beta"), "SELECT name FROM t_macro_data"), (std::vector<std::string>{"in beta"}));
}

TEST_F(SettingsStoreTest, SwitchingModelsKeepsEachModelsSettings) {
  ASSERT_TRUE(m_store.SwitchModel(m_dir.Folder(), L"alpha"));
  const int a = m_store.SetUpProfiles();
  ASSERT_TRUE(m_store.SetConfigInt(a, L"report_rate", 3));
  ASSERT_TRUE(m_store.SwitchModel(m_dir.Folder(), L"beta"));
  const int b = m_store.SetUpProfiles();
  // beta is a fresh file, so it has the seeded report_rate of 2, not alpha's 3.
  EXPECT_EQ(m_store.GetConfigInt(b, L"report_rate"), 2);
  ASSERT_TRUE(m_store.SwitchModel(m_dir.Folder(), L"alpha"));
  EXPECT_EQ(m_store.GetConfigInt(m_store.SetUpProfiles(), L"report_rate"), 3);
  m_store.CloseDatabase();
  EXPECT_FALSE(m_store.IsOpened());
  // beta's file keeps its own value after the store is closed.
  EXPECT_EQ(QueryOne(File("beta"), "SELECT value FROM t_configdata WHERE profile = 1 AND key = 'report_rate'"), "2");
}

TEST_F(SettingsStoreTest, EveryOperationOnAClosedStoreFailsWithoutSideEffects) {
  Open();
  m_store.SetUpProfiles();
  m_store.CloseDatabase();

  std::wstring text = L"kept";
  KeyMacroData key;
  key.macro_desc = L"kept";
  LightData light;
  light.name = L"kept";
  MacroData macro;
  macro.name = L"kept";
  int type = 42;
  std::vector<ProfileInfo> profiles(1);
  // The outputs start with non-empty values, to show which failing calls clear them and which
  // leave them alone.
  std::vector<MacroItem> items(1);

  EXPECT_FALSE(m_store.GetConfigValue(1, L"report_rate", text));
  // GetConfigValue clears its output even when it fails.
  EXPECT_EQ(text, L"");
  EXPECT_EQ(m_store.GetConfigInt(1, L"report_rate"), 0);
  EXPECT_FALSE(m_store.SetConfigValue(1, L"report_rate", L"3"));
  EXPECT_FALSE(m_store.SeedProfileConfig(1));
  EXPECT_FALSE(m_store.ResetProfileConfig(1));
  EXPECT_EQ(m_store.AddProfile(ProfileInfo{}), 0);
  EXPECT_FALSE(m_store.RenameProfile(1, L"x"));
  EXPECT_FALSE(m_store.SetActiveProfile(2));
  EXPECT_EQ(m_store.GetActiveProfile(), 0);
  EXPECT_EQ(m_store.ListProfiles(profiles), 0);
  // ListProfiles empties the vector it is given.
  EXPECT_TRUE(profiles.empty());
  EXPECT_EQ(m_store.SetUpProfiles(), 0);
  EXPECT_FALSE(m_store.ResetProfile(1));
  EXPECT_EQ(m_store.AddText(TextInfo{}), 0);
  EXPECT_FALSE(m_store.DeleteText(1));
  EXPECT_FALSE(m_store.SetTextContent(1, L"x"));
  key.macro_value = 1;
  EXPECT_EQ(m_store.SaveKeyMacro(key), 0);
  EXPECT_FALSE(m_store.GetKeyMacro(1, 1, key));
  // Unlike the config read, the button, payload, light and macro reads leave their outputs alone
  // when they fail.
  EXPECT_EQ(key.macro_desc, L"kept");
  EXPECT_FALSE(m_store.DeleteProfileKeyMacros(1));
  text = L"kept";
  EXPECT_FALSE(m_store.GetKeyOtherData(1, text, text, type));
  EXPECT_EQ(type, 42);
  EXPECT_EQ(m_store.CountLights(1), 0);
  EXPECT_FALSE(m_store.EnsureDefaultLights(1));
  EXPECT_FALSE(m_store.GetLight(1, 3, light));
  EXPECT_EQ(light.name, L"kept");
  EXPECT_EQ(m_store.AddMacro(L"m"), 0);
  EXPECT_FALSE(m_store.GetMacro(1, macro));
  EXPECT_EQ(macro.name, L"kept");
  EXPECT_FALSE(m_store.DeleteMacro(1));
  EXPECT_FALSE(m_store.AddMacroItems(items));
  EXPECT_EQ(m_store.ListMacroItems(1, items), 0);

  // The file still holds exactly what set-up wrote.
  EXPECT_EQ(QueryOne(File("kestrel"), "SELECT count(*) FROM t_profile_data"), "4");
  // 144 is 4 profiles times 36 keys.
  EXPECT_EQ(QueryOne(File("kestrel"), "SELECT count(*) FROM t_configdata"), "144");
  EXPECT_EQ(QueryOne(File("kestrel"), "SELECT count(*) FROM t_macro_data"), "0");
}

TEST_F(SettingsStoreTest, WritesThatCannotReachTheFileReportFailure) {
  Open();
  ASSERT_EQ(m_store.SetUpProfiles(), 1);
  // Another program in the middle of a write keeps our commits from going through (readers do
  // not: the file has a write-ahead log).
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open_v2(File("kestrel").c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  // The write lock is held until the ROLLBACK below, so every store write in between has to fail.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  // The add fails as a whole; the checks after the rollback show that no profile row remains.
  EXPECT_EQ(m_store.AddProfile(ProfileInfo{0, L"Extra", L"", 0, 0}), 0);
  EXPECT_FALSE(m_store.SetConfigInt(1, L"report_rate", 3));
  EXPECT_FALSE(m_store.SetActiveProfile(2));

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // Nothing of the failed writes is left, and the store is not stuck inside a transaction.
  std::vector<ProfileInfo> profiles;
  EXPECT_EQ(m_store.ListProfiles(profiles), 4);
  EXPECT_EQ(m_store.GetConfigInt(1, L"report_rate"), 2);
  EXPECT_EQ(m_store.GetActiveProfile(), 1);
  // Id 5 shows the failed add kept no row, and the new profile is seeded in full.
  EXPECT_EQ(m_store.AddProfile(ProfileInfo{0, L"Extra", L"", 0, 0}), 5);
  EXPECT_EQ(QueryOne(File("kestrel"), "SELECT count(*) FROM t_configdata WHERE profile = 5"), "36");
}

TEST_F(SettingsStoreTest, TextsRoundTripAsUtf8) {
  Open();
  TextInfo info;
  info.name = L"问候 😀";
  info.content = L"您好，很高兴为您服务！";
  info.status = 7;  // always stored as 0
  info.type = 9;
  const int id = m_store.AddText(info);
  ASSERT_EQ(id, 1);
  // Names are stored as UTF-8 bytes; hex() on the raw column checks those bytes exactly.
  EXPECT_EQ(QueryOne(File("kestrel"), "SELECT hex(name) FROM t_text_data"), "E997AEE5809920F09F9880");
  EXPECT_EQ(Query(File("kestrel"), "SELECT status, type FROM t_text_data"), (std::vector<std::string>{"0|0"}));

  std::wstring out = L"stale";
  ASSERT_TRUE(m_store.GetTextName(id, out));
  EXPECT_EQ(out, info.name);
  ASSERT_TRUE(m_store.RenameText(id, L"hello"));
  ASSERT_TRUE(m_store.SetTextContent(id, L"Hello, it's my pleasure to serve you!"));
  ASSERT_TRUE(m_store.GetTextContent(id, out));
  EXPECT_EQ(out, L"Hello, it's my pleasure to serve you!");
  EXPECT_EQ(m_store.AddText(TextInfo{0, L"second", L"", 0, 0}), 2);

  std::vector<TextInfo> list(3);
  // ListTexts returns the row count, 2, with the rows in id order.
  ASSERT_EQ(m_store.ListTexts(list), 2);
  EXPECT_EQ(list[0].name, L"hello");
  EXPECT_EQ(list[1].text_id, 2);
  // A text added with empty content reads back empty.
  EXPECT_EQ(list[1].content, L"");

  ASSERT_TRUE(m_store.DeleteText(id));
  EXPECT_FALSE(m_store.GetTextContent(id, out));
  EXPECT_EQ(out, L"");
  EXPECT_TRUE(m_store.DeleteText(99));  // nothing to delete is not a failure
}

// Builds a button assignment with a fixed type 2 and description; only the profile, key, values
// and layer vary.
KeyMacroData Key(int profile, int key_code, int value, int value2 = 0, int layer = 0) {
  KeyMacroData k;
  k.profile = profile;
  k.fn_layer = layer;
  k.key_code = key_code;
  k.macro_type = 2;
  k.macro_value = value;
  k.macro_value2 = value2;
  k.macro_value3 = 0;
  k.macro_desc = L"Shift+ Ctrl + A";
  return k;
}

TEST_F(SettingsStoreTest, SavingAButtonReplacesItsRow) {
  Open();
  const int first = m_store.SaveKeyMacro(Key(1, 3, 4, 3));
  ASSERT_GT(first, 0);
  // Saving the same profile and key again replaces the row with a new one, so the id grows while
  // the count stays at 1.
  const int second = m_store.SaveKeyMacro(Key(1, 3, 5));
  ASSERT_GT(second, first);
  EXPECT_EQ(QueryOne(File("kestrel"), "SELECT count(*) FROM t_key_macro_data"), "1");

  KeyMacroData read;
  ASSERT_TRUE(m_store.GetKeyMacro(1, 3, read));
  EXPECT_EQ(read.key_id, second);
  EXPECT_EQ(read.macro_value, 5);
  // The second value becomes 0; nothing is carried over from the earlier row.
  EXPECT_EQ(read.macro_value2, 0);
  EXPECT_EQ(read.macro_type, 2);
  EXPECT_EQ(read.macro_desc, L"Shift+ Ctrl + A");

  ASSERT_TRUE(m_store.SetKeyMacroDesc(1, 3, L"Macro 1"));
  ASSERT_TRUE(m_store.GetKeyMacro(1, 3, read));
  EXPECT_EQ(read.macro_desc, L"Macro 1");

  // Values 0 and 0 give the button its default function back: no row, result 0.
  EXPECT_EQ(m_store.SaveKeyMacro(Key(1, 3, 0, 0)), 0);
  EXPECT_FALSE(m_store.GetKeyMacro(1, 3, read));
  EXPECT_EQ(QueryOne(File("kestrel"), "SELECT count(*) FROM t_key_macro_data"), "0");
  // Only the second value set still stores a row.
  EXPECT_GT(m_store.SaveKeyMacro(Key(1, 3, 0, 2)), 0);
}

TEST_F(SettingsStoreTest, ButtonReadsSeeLayerZeroOfTheirProfileOnly) {
  Open();
  ASSERT_GT(m_store.SaveKeyMacro(Key(1, 1, 10)), 0);
  ASSERT_GT(m_store.SaveKeyMacro(Key(1, 2, 11, 0, 1)), 0);  // layer 1
  ASSERT_GT(m_store.SaveKeyMacro(Key(2, 1, 12)), 0);
  KeyMacroData read;
  // Reads see only layer 0, so the layer-1 row of key 2 is not found.
  EXPECT_FALSE(m_store.GetKeyMacro(1, 2, read));
  EXPECT_TRUE(m_store.SetKeyMacroDesc(1, 2, L"x"));  // matches no layer-0 row
  // The description update matched no row, so the layer-1 row keeps its text.
  EXPECT_EQ(QueryOne(File("kestrel"), "SELECT macro_desc FROM t_key_macro_data WHERE fn_layer = 1"), "Shift+ Ctrl + A");
  std::vector<KeyMacroData> list;
  ASSERT_EQ(m_store.ListKeyMacros(1, list), 1);
  EXPECT_EQ(list[0].macro_value, 10);

  // Deleting profile 1's buttons leaves profile 2's row in place.
  ASSERT_TRUE(m_store.DeleteProfileKeyMacros(1));
  EXPECT_EQ(m_store.ListKeyMacros(1, list), 0);
  EXPECT_EQ(m_store.ListKeyMacros(2, list), 1);
}

TEST_F(SettingsStoreTest, ButtonPayloadsAreFoundByTheirId) {
  Open();
  // AddKeyOtherData returns the new payload id, which a button then carries as its value.
  const int id = m_store.AddKeyOtherData(L"editor", L"/usr/bin/gedit", 9);
  ASSERT_GT(id, 0);
  std::wstring desc, param;
  int type = 0;
  ASSERT_TRUE(m_store.GetKeyOtherData(id, desc, param, type));
  EXPECT_EQ(desc, L"editor");
  EXPECT_EQ(param, L"/usr/bin/gedit");
  EXPECT_EQ(type, 9);

  // A stale id reports that nothing was found and leaves the outputs alone.
  desc = L"d";
  param = L"p";
  type = 1;
  EXPECT_FALSE(m_store.GetKeyOtherData(id + 1, desc, param, type));
  EXPECT_EQ(desc + param, L"dp");
  EXPECT_EQ(type, 1);
}

// Buttons carry payload and text ids in one byte.  The ids count up (AUTOINCREMENT) until the
// count passes that byte; then freed ids below it are given again, lowest first.
TEST_F(SettingsStoreTest, IdsButtonsReferToStayWithinAByteWhileOneIsFree) {
  Open();
  int payload = 0, text = 0;
  // Fill every id a button can refer to, for payloads and texts alike.
  for (int i = 0; i < kMaxButtonReferenceId; ++i) {
    payload = m_store.AddKeyOtherData(L"page", L"", 10);
    text = m_store.AddText(TextInfo{0, L"t", L"", 0, 0});
  }
  ASSERT_EQ(payload, kMaxButtonReferenceId);
  ASSERT_EQ(text, kMaxButtonReferenceId);
  EXPECT_EQ(m_store.AddKeyOtherData(L"page", L"", 10), 0) << "no id a button can carry is left";
  EXPECT_EQ(m_store.AddText(TextInfo{0, L"kept", L"", 0, 0}), kMaxButtonReferenceId + 1)
      << "a text is still stored; only buttons cannot take it";

  // Deleting 200 before 17 shows that reuse goes by the lowest free id, not by the order of
  // deletion.
  ASSERT_TRUE(m_store.DeleteKeyOtherData(200));
  ASSERT_TRUE(m_store.DeleteKeyOtherData(17));
  ASSERT_TRUE(m_store.DeleteText(40));
  EXPECT_EQ(m_store.AddKeyOtherData(L"new", L"", 10), 17);
  EXPECT_EQ(m_store.AddKeyOtherData(L"newer", L"", 10), 200);
  // Text ids are reused the same way once the count has passed the limit.
  EXPECT_EQ(m_store.AddText(TextInfo{0, L"new", L"", 0, 0}), 40);
  std::wstring desc, param;
  int type = 0;
  ASSERT_TRUE(m_store.GetKeyOtherData(17, desc, param, type));
  EXPECT_EQ(desc, L"new");
}

TEST_F(SettingsStoreTest, ReplacingAProgramButtonRemovesItsPayloadUnlessStillUsed) {
  Open();
  // A program button has type 9 and carries the payload id as its value.
  auto program = [](int profile, int key_code, int payload) {
    KeyMacroData k = Key(profile, key_code, payload);
    k.macro_type = 9;
    return k;
  };
  std::wstring desc, param;
  int type = 0;
  const int id = m_store.AddKeyOtherData(L"editor", L"/usr/bin/gedit", 9);
  ASSERT_GT(m_store.SaveKeyMacro(program(1, 2, id)), 0);
  ASSERT_GT(m_store.SaveKeyMacro(program(2, 2, id)), 0);  // the same program in a copied profile
  ASSERT_GT(m_store.SaveKeyMacro(program(1, 2, id)), 0);  // saved again unchanged: kept
  ASSERT_GT(m_store.SaveKeyMacro(Key(1, 2, 4)), 0);       // profile 1 moves to a key
  // Profile 2 still points at the payload, so it survives profile 1 moving to a key.
  EXPECT_TRUE(m_store.GetKeyOtherData(id, desc, param, type));
  KeyMacroData restore = Key(2, 2, 0);
  restore.macro_type = 1;
  m_store.SaveKeyMacro(restore);  // the last user restores the default
  // No button refers to the payload any more, so its row has been deleted.
  EXPECT_FALSE(m_store.GetKeyOtherData(id, desc, param, type));
}

TEST_F(SettingsStoreTest, ProfileGetsTheDefaultLightsOnce) {
  Open();
  EXPECT_EQ(m_store.CountLights(1), 0);
  ASSERT_TRUE(m_store.EnsureDefaultLights(1));
  // A second call finds the lights already there, adds none and reports false.
  EXPECT_FALSE(m_store.EnsureDefaultLights(1));
  EXPECT_EQ(m_store.CountLights(1), 7);
  EXPECT_EQ(m_store.CountLights(2), 0);
  // Mode 3 is the one seeded as active.
  EXPECT_EQ(m_store.GetActiveLightMode(1), 3);

  std::vector<LightData> lights;
  ASSERT_EQ(m_store.ListLights(1, lights), 7);
  // The expected config_func for each mode, as the defaults seed them.
  const int funcs[] = {0, 17, 19, 3, 3, 19, 3};
  for (int mode = 0; mode < 7; ++mode) {
    SCOPED_TRACE(mode);
    const LightData& l = lights[mode];
    EXPECT_EQ(l.mode, mode);
    EXPECT_EQ(l.reserved, 280 + mode);
    EXPECT_EQ(l.config_func, funcs[mode]);
    EXPECT_EQ(l.status, mode == 3 ? 1 : 0);
    EXPECT_EQ(std::make_tuple(l.brightness, l.speed, l.direction, l.colorful, l.colorindex, l.color_value),
              std::make_tuple(255, 128, 0, 1, 0, 255));
  }
  EXPECT_EQ(lights[0].name, L"关闭");
  EXPECT_EQ(lights[6].name, L"霓虹");
}

TEST_F(SettingsStoreTest, LightUpdatesTouchOneModeAndOneModeIsActive) {
  Open();
  ASSERT_TRUE(m_store.EnsureDefaultLights(1));
  ASSERT_TRUE(m_store.EnsureDefaultLights(2));

  LightData row;
  ASSERT_TRUE(m_store.GetLight(1, 2, row));
  row.brightness = 10;
  row.speed = 20;
  row.color_value = 0x00FF00;
  row.mode = 5;  // the operation's mode and profile decide the row, not the record's
  row.profile = 2;
  ASSERT_TRUE(m_store.UpdateLight(1, 2, row));
  LightData read;
  ASSERT_TRUE(m_store.GetLight(1, 2, read));
  EXPECT_EQ(std::make_tuple(read.brightness, read.speed, read.color_value), std::make_tuple(10, 20, 0x00FF00));
  ASSERT_TRUE(m_store.GetLight(1, 5, read));
  // The other modes of profile 1, and the same mode in profile 2, keep the default brightness of
  // 255.
  EXPECT_EQ(read.brightness, 255);
  ASSERT_TRUE(m_store.GetLight(2, 2, read));
  EXPECT_EQ(read.brightness, 255);

  ASSERT_TRUE(m_store.SetActiveLight(1, 6));
  EXPECT_EQ(m_store.GetActiveLightMode(1), 6);
  // Activating a light in profile 1 leaves profile 2 on its default mode 3.
  EXPECT_EQ(m_store.GetActiveLightMode(2), 3);
  EXPECT_EQ(QueryOne(File("kestrel"), "SELECT count(*) FROM t_light_data WHERE profile = 1 AND status = 1"), "1");

  read.name = L"untouched";
  // Mode 9 does not exist: the read fails and the record stays as it was.
  EXPECT_FALSE(m_store.GetLight(1, 9, read));
  EXPECT_EQ(read.name, L"untouched");
}

TEST_F(SettingsStoreTest, MacrosAndTheirEvents) {
  Open();
  const int id = m_store.AddMacro(L"combo");
  ASSERT_GT(id, 0);
  MacroData macro;
  ASSERT_TRUE(m_store.GetMacro(id, macro));
  // A macro added by name alone gets play type 0, one play, delay type 1 and a delay of 0.
  EXPECT_EQ(std::make_tuple(macro.macro_id, macro.play_type, macro.play_times, macro.delay_type, macro.delay_time),
            std::make_tuple(id, 0, 1, 1, 0));

  macro.delay_type = 2;
  macro.delay_time = 35;
  ASSERT_TRUE(m_store.UpdateMacro(macro));
  ASSERT_TRUE(m_store.RenameMacro(id, L"combo 2"));
  // The MacroData overload stores the given play and delay fields and returns a new, larger id.
  const int other = m_store.AddMacro(MacroData{0, L"copy", 3, 4, 0, 10});
  ASSERT_GT(other, id);

  std::vector<MacroData> macros;
  ASSERT_EQ(m_store.ListMacros(macros), 2);
  EXPECT_EQ(macros[0].name, L"combo 2");
  EXPECT_EQ(std::make_tuple(macros[0].delay_type, macros[0].delay_time), std::make_tuple(2, 35));
  EXPECT_EQ(std::make_tuple(macros[1].play_type, macros[1].play_times), std::make_tuple(3, 4));

  // Events come back in record_index order whatever order they were stored in.
  std::vector<MacroItem> items;
  // The indexes 2, 0, 3, 1 give event types 2 and 3 alternately, a value of 4 plus the index and a
  // delay of 10 times the index, so after sorting each field shows its position.
  for (int index : {2, 0, 3, 1}) items.push_back(MacroItem{0, id, 2 + index % 2, index, 4 + index, 10 * index, L"A"});
  ASSERT_TRUE(m_store.AddMacroItems(items));
  // One event for the other macro, which must not show up in id's list.
  ASSERT_GT(m_store.AddMacroItem(MacroItem{0, other, 2, 0, 30, 0, L"Q"}), 0);
  std::vector<MacroItem> read;
  ASSERT_EQ(m_store.ListMacroItems(id, read), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(read[i].record_index, i);
    EXPECT_EQ(read[i].value, 4 + i);
    EXPECT_EQ(read[i].delay_time, 10 * i);
    EXPECT_EQ(read[i].desc, L"A");
  }

  ASSERT_TRUE(m_store.DeleteMacro(id));
  EXPECT_FALSE(m_store.GetMacro(id, macro));
  // Deleting a macro also removes its events, but leaves other macros' events.
  EXPECT_EQ(m_store.ListMacroItems(id, read), 0);
  EXPECT_EQ(m_store.ListMacroItems(other, read), 1);
  // Deleting an id that does not exist still succeeds.
  EXPECT_TRUE(m_store.DeleteMacro(12345));

  // DeleteMacroItems empties a macro's events but keeps the macro itself.
  ASSERT_TRUE(m_store.DeleteMacroItems(other));
  EXPECT_EQ(m_store.ListMacroItems(other, read), 0);
  EXPECT_EQ(m_store.ListMacros(macros), 1);
}

TEST_F(SettingsStoreTest, ProcessWideStoreIsOneObject) {
  // Instance always hands out the same store object.
  EXPECT_EQ(&SettingsStore::Instance(), &SettingsStore::Instance());
  // DatabasePath uses the folder as given, trailing slash included, and appends db/ and the model
  // file name.
  EXPECT_EQ(SettingsStore::DatabasePath(L"/home/u/.local/share/ORVEK Files/", L"kestrel"),
            L"/home/u/.local/share/ORVEK Files/db/kestrel_datav3.db");
}

}  // namespace

namespace {

TEST_F(SettingsStoreTest, AUnitReachesTheFileOnlyWhenItEnds) {
  Open();
  const int profile = m_store.SetUpProfiles();
  const std::string read =
      "SELECT value FROM t_configdata WHERE profile = " + std::to_string(profile) + " AND key = 'report_rate'";
  std::string seenInside;
  // RunAsOneUnit groups the two writes; its result follows what the callback returns.
  EXPECT_TRUE(m_store.RunAsOneUnit([&] {
    m_store.SetConfigValue(profile, L"report_rate", L"3");
    m_store.SetConfigValue(profile, L"dpi_index", L"4");
    seenInside = QueryOne(File("kestrel"), read);  // another connection: the unit is not there yet
    return true;
  }));
  // Inside the unit, another connection still reads the seeded value 2.
  EXPECT_EQ(seenInside, "2");
  // After the unit ends, other connections see the new value 3.
  EXPECT_EQ(QueryOne(File("kestrel"), read), "3");
  // A callback that returns false makes the unit report false.
  EXPECT_FALSE(m_store.RunAsOneUnit([] { return false; }));
}

}  // namespace

namespace {

// Collects a macro's event values in the order they are listed; the vector is empty when the macro
// has no events or the read fails.
std::vector<int> Values(SettingsStore& store, int macro) {
  std::vector<MacroItem> read;
  store.ListMacroItems(macro, read);
  std::vector<int> values;
  for (const MacroItem& item : read) values.push_back(item.value);
  return values;
}

}  // namespace

TEST_F(SettingsStoreTest, ReplacingAMacrosEventsIsOneUnitThatKeepsTheOldEventsOnFailure) {
  Open();
  const int id = m_store.AddMacro(L"Macro 1");
  const int other = m_store.AddMacro(L"Macro 2");
  ASSERT_TRUE(m_store.AddMacroItems({MacroItem{0, id, 2, 0, 65, 10, L"↓  A"}, MacroItem{0, id, 3, 1, 65, 10, L"↑  A"}}));
  ASSERT_TRUE(m_store.AddMacroItems({MacroItem{0, other, 2, 0, 66, 10, L"↓  B"}}));

  // The items' own macro ids do not matter: they become the macro's.
  ASSERT_TRUE(m_store.ReplaceMacroItems(id, {MacroItem{0, 0, 4, 0, 1, 10, L"↓  LB"}, MacroItem{0, other, 5, 1, 1, 10, L"↑  LB"},
                                             MacroItem{0, 0, 2, 2, 67, 10, L"↓  C"}}));
  // id now holds the values 1, 1 and 67, while the other macro keeps its single 66, even though
  // one new item named it.
  EXPECT_EQ(Values(m_store, id), (std::vector<int>{1, 1, 67}));
  EXPECT_EQ(Values(m_store, other), (std::vector<int>{66}));

  // An insert the file refuses halfway: the events stay as they were, also inside an outer unit.
  ASSERT_TRUE(store_test::Exec(File("kestrel"),
                               "CREATE TRIGGER refuse BEFORE INSERT ON t_macrorecord WHEN NEW.value = 999 "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
  // The first item would go in before the trigger fires on the second, so any leftover 68 would
  // reveal a half-done replace.
  const std::vector<MacroItem> failing = {MacroItem{0, id, 2, 0, 68, 10, L"↓  D"}, MacroItem{0, id, 3, 1, 999, 10, L"x"}};
  EXPECT_FALSE(m_store.ReplaceMacroItems(id, failing));
  EXPECT_EQ(Values(m_store, id), (std::vector<int>{1, 1, 67}));
  bool renamed = false;
  EXPECT_FALSE(m_store.RunAsOneUnit([&] {
    renamed = m_store.RenameMacro(id, L"renamed");
    // The rename inside the unit succeeds, but the unit fails because the replace fails.
    return m_store.ReplaceMacroItems(id, failing) && renamed;
  }));
  EXPECT_TRUE(renamed);
  // Even inside an outer unit, the failed replace left the old events in place.
  EXPECT_EQ(Values(m_store, id), (std::vector<int>{1, 1, 67}));

  // Replacing with no events empties the macro.
  ASSERT_TRUE(m_store.ReplaceMacroItems(id, {}));
  EXPECT_TRUE(Values(m_store, id).empty());
  m_store.CloseDatabase();
  // On a closed store the replace reports failure.
  EXPECT_FALSE(m_store.ReplaceMacroItems(id, {}));
}
