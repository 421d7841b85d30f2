// Profile files: the exact text of an export, the round trip through a file, and imports of
// files that are partial, odd or not profile files at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/ProfileFile.h"
#include "platform/os/TextConvert.h"
#include "store/ConfigDefaults.h"
#include "tests/exchange/ExchangeTestUtil.h"
#include "tests/store/StoreTestUtil.h"
#include "tests/support/TempDir.h"

namespace {

using exchange_test::StoreFixture;
using testing_support::ReadFileBytes;

// Builds the model used by most tests: device type 101, which queues the "profile" write task, the
// lighting flag as given, and a list of the integers 0 to 8. Passing false gives a model whose
// exports carry no Lightitems and whose imports skip them.
ProfileFile::Model Kestrel(bool lighting = true) {
  return {101, lighting, {0, 1, 2, 3, 4, 5, 6, 7, 8}};
}

// Fills only the fields set here. The rest keep KeyMacroData's defaults, which is why stored rows
// show fn_layer 0.
KeyMacroData Key(int profile, int key_code, int type, int v1, int v2, int v3, const std::wstring& desc) {
  KeyMacroData key;
  key.profile = profile;
  key.key_code = key_code;
  key.macro_type = type;
  key.macro_value = v1;
  key.macro_value2 = v2;
  key.macro_value3 = v3;
  key.macro_desc = desc;
  return key;
}

// A profile file with the given sections inside profileinfo.
std::string ProfileText(const std::string& sections) {
  // The declaration plus CRLF is exactly 40 characters. The bad-file cases rely on this when they
  // cut it off with substr(40). The name "x" is never applied to the target profile.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<profile>\r\n<profileinfo name=\"x\">\r\n" + sections +
         "\r\n</profileinfo>\r\n</profile>";
}

// Every test works on the store and recorded tasks that StoreFixture provides. Helpers such as
// Snapshot, ProfileRows and Config compare whole tables or single values before and after a call.
class ProfileFileTest : public StoreFixture {
 protected:
  // Changes six columns of an existing light row. A failed ASSERT here only leaves this helper;
  // the calling test carries on.
  void SetLight(int profile, int mode, int brightness, int speed, int direction, int colorful, int colorindex,
                int color) {
    // Reading the row first keeps the columns not set below as they were, so only the six named
    // fields differ from the stored row.
    LightData row;
    ASSERT_TRUE(m_store.GetLight(profile, mode, row));
    row.brightness = brightness;
    row.speed = speed;
    row.direction = direction;
    row.colorful = colorful;
    row.colorindex = colorindex;
    row.color_value = color;
    ASSERT_TRUE(m_store.UpdateLight(profile, mode, row));
  }
};

// --- Export ------------------------------------------------------------------------------

TEST_F(ProfileFileTest, ExportWritesTheExpectedFile) {
  // Table order, not key order; a description with every character that needs escaping.
  ASSERT_GT(m_store.SaveKeyMacro(Key(1, 3, 5, 1, 1, 3, L"宏 \"1\" <&> 'x'")), 0);
  // Inserted after key 3, so the golden file shows key 3 before key 1.
  ASSERT_GT(m_store.SaveKeyMacro(Key(1, 1, 2, 4, 3, 0, L"Shift+ Ctrl + A")), 0);
  // Belongs to profile 2, so it must not appear in profile 1's export.
  ASSERT_GT(m_store.SaveKeyMacro(Key(2, 4, 8, 1, 0, 0, L"other profile")), 0);
  // 16711680 is 0xFF0000; mode 1 gets brightness 100 and speed 128.
  SetLight(1, 1, 100, 128, 0, 1, 0, 16711680);
  // Imports show that the Lightitems lightmode attribute chooses the active mode, so this choice
  // is part of the exported text.
  ASSERT_TRUE(m_store.SetActiveLight(1, 1));
  // Stages 0 and 5 differ from their stored values, so both DPI ends of the golden file are
  // checked.
  ASSERT_TRUE(m_store.SetConfigValue(1, L"dpi_group0_value", L"450"));
  ASSERT_TRUE(m_store.SetConfigValue(1, L"dpi_group5_value", L"6400"));
  ASSERT_TRUE(m_store.SetConfigValue(1, L"report_rate", L"3"));
  ASSERT_TRUE(m_store.SetConfigValue(1, L"highspeed_mode", L"1"));  // e-sports_flag itself stays "0"

  // PathOf names a file inside the test's temporary folder.
  const std::wstring path = PathOf("profile.xml");
  ASSERT_TRUE(ProfileFile(m_store, Kestrel()).Export(1, L"配置 1", path));
  // ORVEK_SOURCE_DIR is concatenated without a separator, so it must end with a slash. The
  // comparison is byte for byte, CRLF endings included.
  const std::string expected = ReadFileBytes(std::string(ORVEK_SOURCE_DIR) + "tests/exchange/golden/profile.xml");
  // A missing or unreadable golden file fails here, not as a confusing mismatch below.
  ASSERT_FALSE(expected.empty());
  // The wide path is turned into UTF-8 because ReadFileBytes takes a narrow string.
  EXPECT_EQ(ReadFileBytes(plat::ToUtf8(path)), expected);
  // Exporting only reads the store; no device write is queued.
  EXPECT_TRUE(m_tasks.codes.empty());
}

// Profile 2 has no assignments, so this also shows how an empty section is written.
TEST_F(ProfileFileTest, ModelWithoutLightingWritesNoLightingAndEmptySectionsAsEmptyTags) {
  const std::wstring path = PathOf("profile.xml");
  // The profile name is escaped in the name attribute: "<2>" becomes "&lt;2&gt;".
  ASSERT_TRUE(ProfileFile(m_store, Kestrel(false)).Export(2, L"Profile <2>", path));
  const std::string text = ReadFileBytes(plat::ToUtf8(path));
  // The searched text pins the order: profileinfo, then a self-closing keyitems, then Mouse_DPI
  // directly after it.
  EXPECT_NE(text.find("\r\n<profileinfo name=\"Profile &lt;2&gt;\">\r\n<keyitems/>\r\n<Mouse_DPI "), std::string::npos)
      << text;
  EXPECT_EQ(text.find("Lightitems"), std::string::npos);
  // highspeed_mode is absent along with lighting for this model.
  EXPECT_EQ(text.find("highspeed_mode"), std::string::npos);
}

// Each failing export must leave no file behind. Only the first case checks this directly.
TEST_F(ProfileFileTest, ExportOfAMissingProfileOrToAnUnwritablePathFails) {
  ProfileFile file(m_store, Kestrel());
  // Profile 9 is not in the store.
  EXPECT_FALSE(file.Export(9, L"none", PathOf("missing.xml")));
  EXPECT_FALSE(std::filesystem::exists(m_dir.Path() / "missing.xml"));
  // The parent folders do not exist, and Export does not create them.
  EXPECT_FALSE(file.Export(1, L"配置 1", PathOf("no/such/folder/p.xml")));
  // An empty name resolves to the temporary folder itself, which cannot be opened as a file.
  EXPECT_FALSE(file.Export(1, L"配置 1", PathOf("")));  // the folder itself
}

// --- Round trip --------------------------------------------------------------------------

TEST_F(ProfileFileTest, RoundTripIntoAnotherProfileReproducesTheCarriedSettings) {
  // Three assignments of different macro types on profile 1. Their non-ASCII descriptions must
  // survive the trip.
  ASSERT_GT(m_store.SaveKeyMacro(Key(1, 2, 2, 4, 3, 0, L"Shift+ Ctrl + A")), 0);
  ASSERT_GT(m_store.SaveKeyMacro(Key(1, 0, 4, 6, 0, 0, L"音量+")), 0);
  ASSERT_GT(m_store.SaveKeyMacro(Key(1, 8, 5, 1, 5, 0, L"宏 1")), 0);
  // 0x123456 and 0xFFFFFF test that full 24-bit colours survive the file.
  SetLight(1, 2, 10, 20, 1, 0, 3, 0x123456);
  SetLight(1, 6, 0, 255, 2, 1, 6, 0xFFFFFF);
  // Mode 6 is active in the source, so the target must end with mode 6 active too.
  ASSERT_TRUE(m_store.SetActiveLight(1, 6));
  // The first twenty keys are written to the file and restored. The last three stay with the
  // target profile.
  const struct {
    const wchar_t* key;
    const wchar_t* value;
  } settings[] = {
      {L"dpi_flag", L"7"},
      {L"dpi_index", L"3"},
      {L"dpi_count", L"4"},
      {L"dpi_group0_value", L"100"},
      {L"dpi_group1_value", L"200"},
      {L"dpi_group2_value", L"300"},
      {L"dpi_group3_value", L"400"},
      {L"dpi_group4_value", L"26000"},
      {L"dpi_group0_rgb", L"1"},
      {L"dpi_group1_rgb", L"2"},
      {L"dpi_group2_rgb", L"3"},
      {L"dpi_group3_rgb", L"4"},
      {L"dpi_group4_rgb", L"5"},
      {L"button_respondtime", L"8"},
      {L"report_rate", L"0"},
      {L"sensor_flag", L"6"},
      {L"liftoff_height", L"0"},
      {L"scroll_flag", L"0"},
      {L"highspeed_mode", L"1"},
      {L"leftbtn_lock", L"0"},
      // Not carried: the target's own values must survive.
      {L"dpi_group5_value", L"9000"},
      {L"dpi_group5_rgb", L"77"},
      {L"e-sports_flag", L"1"},
  };
  // The values go into profile 1, the source of the export.
  for (const auto& s : settings) ASSERT_TRUE(m_store.SetConfigValue(1, s.key, s.value));
  // The target has its own assignments, which the import replaces, and its own stage 5.
  ASSERT_GT(m_store.SaveKeyMacro(Key(2, 5, 8, 1, 0, 0, L"禁用")), 0);
  ASSERT_TRUE(m_store.SetConfigValue(2, L"dpi_group5_value", L"1550"));
  ASSERT_TRUE(m_store.SetConfigValue(2, L"e-sports_flag", L"0"));
  // Taken before the import, so the comparison at the end proves that only profile 2 changed.
  const std::vector<std::string> others = Snapshot(2);

  const std::wstring path = PathOf("p1.xml");
  ProfileFile file(m_store, Kestrel());
  ASSERT_TRUE(file.Export(1, L"配置 1", path));
  // A successful import queues exactly one "profile" task for model 101.
  ASSERT_TRUE(file.Import(2, path, m_tasks));
  EXPECT_EQ(m_tasks.codes, std::vector<std::string>{"profile"});

  // Profile 1's rows, with the uncarried keys swapped for profile 2's values, are what profile 2
  // must hold afterwards. Profile 2's own key 5 assignment must be gone.
  std::vector<std::string> expected = ProfileRows(1), got = ProfileRows(2);
  for (std::string& row : expected) {
    if (row == "dpi_group5_value=9000") row = "dpi_group5_value=1550";
    // 8388992 is profile 2's stored colour for stage 5; this test never sets it.
    if (row == "dpi_group5_rgb=77") row = "dpi_group5_rgb=8388992";
    if (row == "e-sports_flag=1") row = "e-sports_flag=0";
  }
  EXPECT_EQ(got, expected);
  std::wstring name;
  ASSERT_TRUE(m_store.GetProfileName(2, name));
  // The profile keeps its own name; the "配置 1" written into the file is not applied.
  EXPECT_EQ(name, L"配置 2");
  EXPECT_EQ(Snapshot(2), others);  // profile 1 (the source), the others and the macro library
}

// Profile 1 gets two linked applications and profile 3 one. Profile 2 has none, so its export
// carries no links.
TEST_F(ProfileFileTest, LinkedApplicationsTravelOnlyWhenTheFileCarriesThem) {
  ASSERT_TRUE(m_store.LinkProfileApp(1, L"Blender"));
  ASSERT_TRUE(m_store.LinkProfileApp(1, L"steam_app_730"));
  ASSERT_TRUE(m_store.LinkProfileApp(3, L"xterm"));
  const std::wstring linked = PathOf("linked.xml");
  ASSERT_TRUE(ProfileFile(m_store, Kestrel()).Export(1, L"配置 1", linked));
  const std::wstring plain = PathOf("plain.xml");
  ASSERT_TRUE(ProfileFile(m_store, Kestrel()).Export(2, L"配置 2", plain));

  std::wstring app;
  // A file of a profile without links (as every older file): the profile keeps its own.
  ASSERT_TRUE(ProfileFile(m_store, Kestrel()).Import(3, plain, m_tasks));
  ASSERT_TRUE(m_store.GetProfileApp(3, app));
  EXPECT_EQ(app, L"xterm");
  // A file with links: they replace the profile's and leave the profile they came from.
  ASSERT_TRUE(ProfileFile(m_store, Kestrel()).Import(3, linked, m_tasks));
  ASSERT_TRUE(m_store.GetProfileApp(3, app));
  // Several links read back joined by ';'.
  EXPECT_EQ(app, L"Blender;steam_app_730");
  ASSERT_TRUE(m_store.GetProfileApp(1, app));
  // The links moved, not copied: profile 1 is left with none, so no application is linked to two
  // profiles.
  EXPECT_EQ(app, L"");
}

// The file carries both keys with different values. Only e-sports_flag decides the stored
// high-speed mode.
TEST_F(ProfileFileTest, ImportTakesTheHighSpeedModeFromEsportsFlag) {
  const std::wstring path = WriteFile(
      "p.xml", ProfileText("<Mouse>\r\n<e-sports_flag value=\"1\"/>\r\n<highspeed_mode value=\"5\"/>\r\n</Mouse>"));
  ASSERT_TRUE(ProfileFile(m_store, Kestrel()).Import(1, path, m_tasks));
  // The file's highspeed_mode of 5 is ignored; e-sports_flag 1 is stored as highspeed_mode 1.
  EXPECT_EQ(Config(1, L"highspeed_mode"), L"1");
  // The stored e-sports_flag keeps its 0 rather than taking the file's 1.
  EXPECT_EQ(Config(1, L"e-sports_flag"), L"0");
}

// --- Partial and odd files ---------------------------------------------------------------

TEST_F(ProfileFileTest, PartialFileAppliesOnlyItsSectionsAndAlwaysReplacesTheAssignments) {
  // Profile 1 starts with one assignment. The file has no keyitems, yet this row must still
  // vanish.
  ASSERT_GT(m_store.SaveKeyMacro(Key(1, 2, 8, 1, 0, 0, L"禁用")), 0);
  // The remaining values of profile 1 are the fixture's, for example report_rate=2 and
  // dpi_count=6, as the loop below expects.
  const std::vector<std::string> before = ProfileRows(1);
  // Only two performance elements, and DPI2 alone under Mouse_DPI.
  const std::wstring path = WriteFile("p.xml", ProfileText("<Mouse>\r\n<report_rate value=\"1\"/>\r\n<leftbtn_lock "
                                                           "value=\"0\"/>\r\n</Mouse>\r\n<Mouse_DPI dpi_flag=\"2\" "
                                                           "dpi_index=\"0\" dpi_count=\"2\">\r\n<DPI2 value=\"950\" "
                                                           "color=\"9\"/>\r\n</Mouse_DPI>"));
  // The file's DPI2 maps to the zero-based stage dpi_group1. So 950 replaces 800, and color 9
  // replaces the stage's 65280.
  ASSERT_TRUE(ProfileFile(m_store, Kestrel()).Import(1, path, m_tasks));

  std::vector<std::string> expected;
  for (const std::string& row : before) {
    if (row.find("禁用") != std::string::npos) continue;  // no keyitems: the assignments are gone
    if (row == "report_rate=2") {
      expected.push_back("report_rate=1");
    } else if (row == "leftbtn_lock=1") {
      expected.push_back("leftbtn_lock=0");
    } else if (row == "dpi_flag=5") {
      expected.push_back("dpi_flag=2");
    } else if (row == "dpi_index=1") {
      expected.push_back("dpi_index=0");
    } else if (row == "dpi_count=6") {
      expected.push_back("dpi_count=2");
    } else if (row == "dpi_group1_value=800") {
      expected.push_back("dpi_group1_value=950");
    } else if (row == "dpi_group1_rgb=65280") {
      expected.push_back("dpi_group1_rgb=9");
    } else {
      expected.push_back(row);  // lighting rows, other keys and the other stages unchanged
    }
  }
  // Keys and stages missing from the file must keep their earlier values, row for row.
  EXPECT_EQ(ProfileRows(1), expected);
  // Even a partial file queues the single write task.
  EXPECT_EQ(m_tasks.codes, std::vector<std::string>{"profile"});
}

TEST_F(ProfileFileTest, ImportChangesOnlyRowsTheProfileHas) {
  // A profile made before leftbtn_lock existed: the import must not create the row.
  ASSERT_TRUE(store_test::Exec(DatabaseFile(), "DELETE FROM t_configdata WHERE profile = 3 AND key = 'leftbtn_lock'"));
  const std::vector<std::string> others = Snapshot(3);
  // Key 99 names no button, key -1 lacks most attributes, key 1 is disabled, and key 2 has
  // macro_type 1. The query below shows that type 1 leaves no row.
  const std::wstring path = WriteFile(
      "p.xml",
      ProfileText("<keyitems>\r\n"
                  "<item key_code=\"99\" macro_type=\"8\" macro_value=\"1\" macro_value2=\"0\" macro_value3=\"0\" "
                  "macro_desc=\"no such button\"/>\r\n"
                  "<item key_code=\"-1\" macro_type=\"8\" macro_value=\"1\"/>\r\n"
                  "<item key_code=\"1\" macro_type=\"8\" macro_value=\"1\" macro_value2=\"0\" macro_value3=\"0\" "
                  "macro_desc=\"禁用\"/>\r\n"
                  "<item key_code=\"2\" macro_type=\"1\" macro_value=\"0\" macro_value2=\"0\" macro_value3=\"0\" "
                  "macro_desc=\"default again\"/>\r\n"
                  "</keyitems>\r\n"
                  "<Lightitems lightmode=\"42\">\r\n"
                  "<item light_mode=\"42\" brightness=\"1\" speed=\"1\" direction=\"1\" colorful=\"1\" "
                  "colorindex=\"1\" color_value=\"1\"/>\r\n"
                  "<item light_mode=\"4\" brightness=\"7\" speed=\"6\" direction=\"5\" colorful=\"4\" colorindex=\"3\" "
                  "color_value=\"2\"/>\r\n"
                  "</Lightitems>\r\n"
                  "<Mouse>\r\n<leftbtn_lock value=\"0\"/>\r\n<scroll_flag value=\"0\"/>\r\n</Mouse>"));
  ASSERT_TRUE(ProfileFile(m_store, Kestrel()).Import(3, path, m_tasks));

  // Only key 1 is stored. The unknown and negative key codes are dropped, and type 1 returns key 2
  // to its default.
  EXPECT_EQ(store_test::Query(DatabaseFile(),
                              "SELECT profile, fn_layer, key_code, macro_type, macro_value, macro_desc "
                              "FROM t_key_macro_data"),
            std::vector<std::string>{"3|0|1|8|1|禁用"});
  // Mode 42 has no row: not made active (mode 3 stays), not created.  Mode 4 keeps its function
  // bits and name text.
  EXPECT_EQ(m_store.GetActiveLightMode(3), 3);
  // Profile 3 still has seven light rows; mode 42 was not added.
  EXPECT_EQ(m_store.CountLights(3), 7);
  EXPECT_EQ(store_test::Query(DatabaseFile(),
                              "SELECT brightness, speed, direction, colorful, colorindex, color_value, "
                              "config_func, reserved FROM t_light_data WHERE profile = 3 AND mode = 4"),
            std::vector<std::string>{"7|6|5|4|3|2|3|284"});
  std::wstring value;
  // GetConfigValue fails because the row is still absent; the file's leftbtn_lock was not written.
  EXPECT_FALSE(m_store.GetConfigValue(3, L"leftbtn_lock", value));
  // scroll_flag, a row the profile does have, takes the file's value.
  EXPECT_EQ(Config(3, L"scroll_flag"), L"0");
  EXPECT_EQ(Snapshot(3), others);
}

// Trace: A is stored for key 1 and B for key 2. C renames key 1 and moves it behind 2. Key 3 gets
// type 1, which leaves no row, then D. Finally key 2 goes back to its default, which removes B.
TEST_F(ProfileFileTest, RepeatedItemsEndAsIfEachWereStoredInTurn) {
  const std::wstring path =
      WriteFile("p.xml", ProfileText("<keyitems>\r\n"
                                     "<item key_code=\"1\" macro_type=\"8\" macro_value=\"1\" macro_desc=\"A\"/>\r\n"
                                     "<item key_code=\"2\" macro_type=\"8\" macro_value=\"1\" macro_desc=\"B\"/>\r\n"
                                     "<item key_code=\"1\" macro_type=\"8\" macro_value=\"1\" macro_desc=\"C\"/>\r\n"
                                     "<item key_code=\"3\" macro_type=\"1\" macro_value=\"0\"/>\r\n"
                                     "<item key_code=\"3\" macro_type=\"8\" macro_value=\"1\" macro_desc=\"D\"/>\r\n"
                                     "<item key_code=\"2\" macro_type=\"1\" macro_value=\"0\"/>\r\n"
                                     "</keyitems>\r\n"
                                     "<Lightitems lightmode=\"2\">\r\n"
                                     "<item light_mode=\"2\" brightness=\"1\" speed=\"1\"/>\r\n"
                                     "<item light_mode=\"2\" brightness=\"9\" speed=\"8\"/>\r\n"
                                     "</Lightitems>"));
  ASSERT_TRUE(ProfileFile(m_store, Kestrel()).Import(1, path, m_tasks));
  // Button 1 moved behind 2 when named again, then 2 went back to its default.
  EXPECT_EQ(store_test::Query(DatabaseFile(), "SELECT key_code, macro_desc FROM t_key_macro_data ORDER BY key_id"),
            (std::vector<std::string>{"1|C", "3|D"}));
  // Both items name mode 2, and the later one wins with 9 and 8. status reads 1 after lightmode
  // names mode 2.
  EXPECT_EQ(store_test::Query(DatabaseFile(),
                              "SELECT brightness, speed, status FROM t_light_data WHERE profile = 1 "
                              "AND mode = 2"),
            std::vector<std::string>{"9|8|1"});
}

// Each attribute is read as a decimal number from its start. Anything that does not begin with
// digits reads as 0.
TEST_F(ProfileFileTest, ValuesThatAreNotNumbersReadAsZero) {
  const std::wstring path = WriteFile(
      "p.xml", ProfileText("<keyitems>\r\n<item key_code=\"3\" macro_type=\"two\" macro_value=\"12abc\" "
                           "macro_value2=\"\" macro_desc=\"d\"/>\r\n</keyitems>\r\n"
                           "<Lightitems lightmode=\"one\">\r\n<item light_mode=\"5\" brightness=\"bright\" "
                           "speed=\" 40\" direction=\"-1\" colorful=\"1e3\" colorindex=\"0x10\" "
                           "color_value=\"99999999999\"/>\r\n</Lightitems>\r\n"
                           "<Mouse_DPI dpi_flag=\"on\" dpi_index=\"+2\" dpi_count=\"\">\r\n<DPI1/>\r\n</Mouse_DPI>\r\n"
                           "<Mouse>\r\n<report_rate value=\"fast\"/>\r\n<sensor_flag/>\r\n</Mouse>"));
  ASSERT_TRUE(ProfileFile(m_store, Kestrel()).Import(1, path, m_tasks));
  // "two" reads 0, "12abc" reads 12, an empty or missing macro_value2 or macro_value3 reads 0.
  EXPECT_EQ(store_test::Query(DatabaseFile(),
                              "SELECT key_code, macro_type, macro_value, macro_value2, macro_value3, "
                              "macro_desc FROM t_key_macro_data"),
            std::vector<std::string>{"3|0|12|0|0|d"});
  EXPECT_EQ(m_store.GetActiveLightMode(1), 0);  // "one" names mode 0, which exists
  // "bright" reads 0, " 40" reads 40, "-1" stays -1, "1e3" and "0x10" stop at their first letter,
  // and 99999999999 is capped at 2147483647.
  EXPECT_EQ(store_test::Query(DatabaseFile(),
                              "SELECT brightness, speed, direction, colorful, colorindex, color_value "
                              "FROM t_light_data WHERE profile = 1 AND mode = 5"),
            std::vector<std::string>{"0|40|-1|1|0|2147483647"});
  // button_respondtime and dpi_group1_value are absent from the file, so they keep their stored 1
  // and 800.
  const struct {
    const wchar_t* key;
    const wchar_t* value;
  } expected[] = {
      // Read as 0, then brought into what the mouse accepts: one stage of 50 DPI, selected.
      {L"dpi_flag", L"0"},          {L"dpi_index", L"0"},          {L"dpi_count", L"1"},
      {L"dpi_group0_value", L"50"}, {L"dpi_group0_rgb", L"0"},     {L"report_rate", L"0"},
      {L"sensor_flag", L"0"},       {L"dpi_group1_value", L"800"}, {L"button_respondtime", L"1"},
  };
  for (const auto& e : expected) EXPECT_EQ(Config(1, e.key), e.value) << plat::ToUtf8(e.key);
}

// Out-of-range values are not all handled alike. dpi_count 40 becomes 6, button_respondtime 500
// becomes 50 and sensor_flag 255 becomes 7, while dpi_index 9 and report_rate 7 become 0.
TEST_F(ProfileFileTest, NumbersOutsideWhatTheMouseAcceptsAreClampedBeforeTheyAreStored) {
  const std::wstring path =
      WriteFile("p.xml", ProfileText("<Mouse_DPI dpi_flag=\"5\" dpi_index=\"9\" dpi_count=\"40\">\r\n"
                                     "<DPI1 value=\"999999\" color=\"-1\"/>\r\n<DPI2 value=\"-300\" color=\"255\"/>\r\n"
                                     "<DPI3 value=\"1234\" color=\"65280\"/>\r\n</Mouse_DPI>\r\n"
                                     "<Mouse>\r\n<button_respondtime value=\"500\"/>\r\n<report_rate value=\"7\"/>\r\n"
                                     "<sensor_flag value=\"255\"/>\r\n<liftoff_height value=\"3\"/>\r\n"
                                     "<scroll_flag value=\"-4\"/>\r\n<e-sports_flag value=\"2\"/>\r\n</Mouse>"));
  // The DPI stages are limited as well: 999999 becomes 26000, -300 becomes 50, a colour of -1
  // becomes 16777215 (0xFFFFFF), and 1234 comes back as 1200.
  ASSERT_TRUE(ProfileFile(m_store, Kestrel()).Import(1, path, m_tasks));
  const struct {
    const wchar_t* key;
    const wchar_t* value;
  } expected[] = {
      {L"dpi_flag", L"5"},
      {L"dpi_count", L"6"},
      {L"dpi_index", L"0"},
      {L"dpi_group0_value", L"26000"},
      {L"dpi_group0_rgb", L"16777215"},
      {L"dpi_group1_value", L"50"},
      {L"dpi_group1_rgb", L"255"},
      {L"dpi_group2_value", L"1200"},
      {L"button_respondtime", L"50"},
      {L"report_rate", L"0"},
      {L"sensor_flag", L"7"},
      {L"liftoff_height", L"1"},
      {L"scroll_flag", L"0"},
      {L"highspeed_mode", L"1"},
  };
  // e-sports_flag 2 is stored as highspeed_mode 1, and liftoff_height 3 as 1.
  for (const auto& e : expected) EXPECT_EQ(Config(1, e.key), e.value) << plat::ToUtf8(e.key);
}

// Mouse comes before Mouse_DPI and keyitems, and DPI5 before DPI1. Each is still matched by its
// tag.
TEST_F(ProfileFileTest, SectionsAreFoundInAnyOrderAndNameIsNotUsed) {
  const std::wstring path = WriteFile(
      "p.xml", ProfileText("<Mouse>\r\n<scroll_flag value=\"0\"/>\r\n<report_rate value=\"3\"/>\r\n</Mouse>\r\n"
                           "<Mouse_DPI dpi_flag=\"1\" dpi_index=\"2\" dpi_count=\"3\">\r\n<DPI5 value=\"5000\" "
                           "color=\"5\"/>\r\n<DPI1 value=\"1000\" color=\"1\"/>\r\n</Mouse_DPI>\r\n"
                           "<keyitems>\r\n<item key_code=\"4\" macro_type=\"8\" macro_value=\"1\"/>\r\n</keyitems>"));
  ASSERT_TRUE(ProfileFile(m_store, Kestrel()).Import(4, path, m_tasks));
  EXPECT_EQ(Config(4, L"report_rate"), L"3");
  EXPECT_EQ(Config(4, L"scroll_flag"), L"0");
  // DPI1 and DPI5 land in stages 0 and 4 whatever their order in the file.
  EXPECT_EQ(Config(4, L"dpi_group0_value"), L"1000");
  EXPECT_EQ(Config(4, L"dpi_group4_value"), L"5000");
  EXPECT_EQ(Config(4, L"dpi_group4_rgb"), L"5");
  EXPECT_EQ(store_test::QueryOne(DatabaseFile(), "SELECT key_code FROM t_key_macro_data WHERE profile = 4"), "4");
  std::wstring name;
  ASSERT_TRUE(m_store.GetProfileName(4, name));
  // Profile 4 keeps its own name although the file names the profile "x".
  EXPECT_EQ(name, L"配置 4");
}

TEST_F(ProfileFileTest, LightingIsSkippedForAModelWithoutLighting) {
  const std::vector<std::string> before = ProfileRows(1);
  const std::wstring path = WriteFile(
      "p.xml",
      ProfileText("<Lightitems lightmode=\"5\">\r\n<item light_mode=\"5\" brightness=\"1\"/>\r\n</Lightitems>"));
  // With lighting off the Lightitems are ignored. The profile had no assignments, so every row
  // compares equal.
  ASSERT_TRUE(ProfileFile(m_store, Kestrel(false)).Import(1, path, m_tasks));
  EXPECT_EQ(ProfileRows(1), before);
}

TEST_F(ProfileFileTest, LargeModelIdsQueueTheirOwnWriteTask) {
  const struct {
    int dev_type;
    const char* write;
  } cases[] = {{101, "profile"}, {200, "profile"}, {201, "large profile"}, {305, "large profile"}};
  const std::wstring path = WriteFile("p.xml", ProfileText("<keyitems/>"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dev_type);
    // A fresh recorder per case, so each check sees only that import's task.
    exchange_test::RecordingTasks tasks;
    // A model with a two-item list is enough for an import that has only an empty keyitems.
    ProfileFile file(m_store, {c.dev_type, true, {0, 1}});
    ASSERT_TRUE(file.Import(1, path, tasks));
    EXPECT_EQ(tasks.codes, std::vector<std::string>{c.write});
  }
}

// --- Files that are not profile files ----------------------------------------------------

TEST_F(ProfileFileTest, BadFilesChangeNothing) {
  // An assignment to lose gives the snapshot something a faulty import would change.
  ASSERT_GT(m_store.SaveKeyMacro(Key(1, 2, 8, 1, 0, 0, L"禁用")), 0);
  const std::string keys = "<keyitems/>";
  // The bad files cover an absent path, empty bytes and binary bytes. They also cover text cut off
  // after 80 characters, a second root element and other root elements, with <profile> nested
  // under <root> once its 40-character declaration is dropped.
  const struct {
    const char* what;
    std::string bytes;
    bool write;  // false: no file at that path
  } cases[] = {
      {"missing file", "", false},
      {"empty file", "", true},
      {"binary", std::string("\x00\xFF\xFE\x01garbage", 11), true},
      {"ill-formed", ProfileText(keys).substr(0, 80), true},
      {"two roots", ProfileText(keys) + "<profile/>", true},
      {"wrong root", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<macro>\r\n<macroinfo/>\r\n</macro>", true},
      {"profile below another root", "<root>" + ProfileText(keys).substr(40) + "</root>", true},
      {"no profileinfo", "<profile>\r\n<keyitems/>\r\n<Mouse>\r\n<report_rate value=\"0\"/>\r\n</Mouse>\r\n</profile>",
       true},
      {"empty profile", "<profile/>\r\n", true},
      {"profileinfo as the root", "<profileinfo>\r\n<keyitems/>\r\n</profileinfo>", true},
  };
  // Snapshot without a profile covers the whole store, so any write by a failed import shows up.
  const std::vector<std::string> before = Snapshot();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The missing-file case uses a name that no case writes.
    const std::wstring path = c.write ? WriteFile("bad.xml", c.bytes) : PathOf("nothing-here.xml");
    EXPECT_FALSE(ProfileFile(m_store, Kestrel()).Import(1, path, m_tasks));
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(m_tasks.codes.empty());
    // Removing the file between cases means the next case writes into a clean slot. For the
    // missing-file case remove simply finds nothing.
    std::filesystem::remove(m_dir.Path() / "bad.xml");
  }
  // An empty name resolves to the temporary folder, which cannot be read as a profile file.
  EXPECT_FALSE(ProfileFile(m_store, Kestrel()).Import(1, PathOf(""), m_tasks));  // a folder
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(ProfileFileTest, ImportIntoAProfileTheStoreDoesNotHaveWritesNothing) {
  const std::wstring path = PathOf("p1.xml");
  ProfileFile file(m_store, Kestrel());
  // The macro makes the exported file carry an assignment that would land in the target if it were
  // accepted.
  ASSERT_GT(m_store.SaveKeyMacro(Key(1, 2, 8, 1, 0, 0, L"禁用")), 0);
  ASSERT_TRUE(file.Export(1, L"配置 1", path));
  const std::vector<std::string> before = Snapshot();
  // None of these profile numbers is in the store, so each import must fail before anything is
  // written.
  for (int profile : {0, -1, 5, 1000}) {
    SCOPED_TRACE(profile);
    EXPECT_FALSE(file.Import(profile, path, m_tasks));
    EXPECT_EQ(Snapshot(), before);
  }
  // A refused import queues no device task either.
  EXPECT_TRUE(m_tasks.codes.empty());
}

}  // namespace
