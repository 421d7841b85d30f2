// How assignments are stored and shown, against a real settings file and the shipped English
// language texts.
#include <gtest/gtest.h>

#include "keys/KeyAssignment.h"
#include "platform/os/Folders.h"
#include "platform/os/Language.h"
#include "platform/os/TextConvert.h"
#include "tests/support/TempDir.h"

namespace {

class KeyAssignmentTest : public ::testing::Test {
 protected:
  // Language texts come from the folder named by ORVEK_PROGRAM_DIR and English is forced, so
  // LanText gives the English strings the tests compare against; each test opens a fresh settings
  // database in its own temporary folder.
  KeyAssignmentTest() {
    plat::SetAppFolder(plat::FromUtf8(ORVEK_PROGRAM_DIR));
    plat::CurrentLanguage = plat::kLangEnglish;
    EXPECT_TRUE(store.OpenDatabase(dir.Folder(), L"kestrel"));
    profile = store.SetUpProfiles();
  }
  // The app folder is global state, so it is cleared when the fixture ends.
  ~KeyAssignmentTest() override { plat::SetAppFolder(L""); }

  testing_support::TempDir dir;
  SettingsStore store;
  int profile = 0;
};

TEST_F(KeyAssignmentTest, KeyboardDescriptionsJoinTheTogglesInTheirOrder) {
  // The expected texts fix the order Shift, Ctrl, Win, Alt whatever toggles are set, with "+ "
  // after each modifier but the last and " + " before the key; with no key the last modifier
  // stands alone.
  const std::tuple<ModifierToggles, std::wstring, std::wstring> cases[] = {
      {{.ctrl = true, .shift = true}, L"A", L"Shift+ Ctrl + A"},
      {{.ctrl = true, .alt = true, .win = true}, L"F4", L"Ctrl+ Win+ Alt + F4"},
      {{.alt = true}, L"", L"Alt"},
      {{}, L"Enter", L"Enter"},
      {{.shift = true, .win = true}, L"", L"Shift+ Win"},
  };
  for (const auto& [toggles, key, desc] : cases) EXPECT_EQ(KeyboardKeyDescription(toggles, key), desc);
}

TEST_F(KeyAssignmentTest, CapturedAndListedKeys) {
  auto captured = CapturedKeyAssignment(profile, 3, 'A', L"A", {.ctrl = true, .shift = true});
  ASSERT_TRUE(captured);
  // Ctrl+Shift+A is stored as type 2, value 4 and value2 3; ShowingStoredAssignments reads value 4
  // back as 'A'.
  EXPECT_EQ(captured->macro_type, 2);
  EXPECT_EQ(captured->macro_value, 4);
  EXPECT_EQ(captured->macro_value2, 3);
  EXPECT_EQ(captured->macro_desc, L"Shift+ Ctrl + A");
  EXPECT_FALSE(CapturedKeyAssignment(profile, 3, 0, L"", {})) << "nothing pressed: nothing to store";

  const BuiltInKey* rightCtrl = nullptr;
  // The table is searched by name, so the test does not depend on where R-Ctrl sits in it.
  for (const BuiltInKey& key : BuiltInKeyTable()) {
    if (key.name == L"R-Ctrl") rightCtrl = &key;
  }
  ASSERT_NE(rightCtrl, nullptr);
  const KeyMacroData listed = ListedKeyAssignment(profile, 3, *rightCtrl);
  // A listed key stores its table code with no modifiers in value2.
  EXPECT_EQ(listed.macro_value, 228);
  EXPECT_EQ(listed.macro_value2, 0);
  EXPECT_EQ(listed.macro_desc, L"R-Ctrl");
}

TEST_F(KeyAssignmentTest, MacroPlayModesAndRepeatCounts) {
  struct Case {
    int radio;
    std::wstring count;
    int mode;
    int repeat;
  };
  // Radio 0 gives mode 1 and radio 2 gives mode 3, both with repeat 1 whatever the count; radio 3
  // gives mode 0 with the count as repeat, an empty count or 0 becoming 1 and 300 clamped to 255.
  const Case cases[] = {{0, L"7", 1, 1}, {2, L"", 3, 1},      {3, L"5", 0, 5},
                        {3, L"", 0, 1},  {3, L"300", 0, 255}, {3, L"0", 0, 1}};
  for (const Case& c : cases) {
    auto data = MacroAssignment(profile, 2, 17, L"Macro 1", c.radio, c.count);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->macro_value, 17);
    EXPECT_EQ(data->macro_value3, c.mode) << c.radio;
    EXPECT_EQ(data->macro_value2, c.repeat) << c.radio << " " << plat::ToUtf8(c.count);
  }
  // Macro id 0 is refused.
  EXPECT_FALSE(MacroAssignment(profile, 2, 0, L"", 0, L""));
}

TEST_F(KeyAssignmentTest, ListValuesTakeTheirLanguageTexts) {
  auto mouse = MouseButtonAssignment(profile, 1, 3);
  ASSERT_TRUE(mouse);
  // Each description is the language text of the chosen entry, so these expectations depend on the
  // English texts the fixture loads.
  EXPECT_EQ(mouse->macro_desc, plat::LanText(151));
  EXPECT_FALSE(MouseButtonAssignment(profile, 1, 12)) << "12 is not offered";
  auto media = MultimediaAssignment(profile, 1, 12);
  ASSERT_TRUE(media);
  EXPECT_EQ(media->macro_desc, plat::LanText(129));
  EXPECT_FALSE(ShortcutAssignment(profile, 1, 14));
  EXPECT_EQ(DisabledAssignment(profile, 1).macro_value, 1);
  EXPECT_EQ(DisabledAssignment(profile, 1).macro_desc, plat::LanText(139));
}

TEST_F(KeyAssignmentTest, ReferencesTheMouseCannotReportAreRefused) {
  // Fill the payload table up to the last id one report byte carries.
  int last = 0;
  while (last < 0xFF) last = store.AddKeyOtherData(L"x", L"", 10);
  // The assertion checks the loop ended on 0xFF exactly rather than past it.
  ASSERT_EQ(last, 0xFF);
  // With every one-byte id taken, a new row would need 0x100, which one report byte cannot carry,
  // so both assignments are refused.
  EXPECT_FALSE(OpenWebPageAssignment(store, profile, 4, L"example.com"));
  EXPECT_FALSE(LaunchProgramAssignment(store, profile, 4, L"true", L"/usr/bin/true"));
  std::wstring desc, param;
  int type = 0;
  EXPECT_FALSE(store.GetKeyOtherData(0x100, desc, param, type)) << "the refused row is not left behind";
  TextInfo text;
  text.text_id = 0x100;
  text.name = L"t";
  // Text ids follow the same limit: 0x100 is refused and 0xFF accepted.
  EXPECT_FALSE(SendTextAssignment(profile, 4, text));
  text.text_id = 0xFF;
  EXPECT_TRUE(SendTextAssignment(profile, 4, text));

  // A freed id is given to the next program.
  ASSERT_TRUE(store.DeleteKeyOtherData(17));
  // The row freed above is reused, so the new assignment gets id 17 rather than one above 0xFF.
  auto launch = LaunchProgramAssignment(store, profile, 4, L"true", L"/usr/bin/true");
  ASSERT_TRUE(launch);
  EXPECT_EQ(launch->macro_value, 17);
}

TEST_F(KeyAssignmentTest, ProgramsAndAddressesNeedANameAndAStoredRow) {
  // An empty name or address refuses the assignment before any row is written, which the lookup
  // below confirms.
  EXPECT_FALSE(LaunchProgramAssignment(store, profile, 4, L"", L"/usr/bin/true"));
  EXPECT_FALSE(OpenWebPageAssignment(store, profile, 4, L""));
  std::wstring desc, param;
  int type = 0;
  EXPECT_FALSE(store.GetKeyOtherData(1, desc, param, type)) << "a cancelled assignment inserts nothing";

  auto launch = LaunchProgramAssignment(store, profile, 4, L"true", L"/usr/bin/true");
  ASSERT_TRUE(launch);
  ASSERT_TRUE(store.GetKeyOtherData(launch->macro_value, desc, param, type));
  EXPECT_EQ(desc, L"true");
  EXPECT_EQ(param, L"/usr/bin/true");
  // Type 9 marks a program row and type 10 an address row; an address row keeps the address as its
  // description with an empty parameter.
  EXPECT_EQ(type, 9);

  auto web = OpenWebPageAssignment(store, profile, 5, L"https://example.com");
  ASSERT_TRUE(web);
  EXPECT_EQ(web->macro_desc, L"https://example.com");
  ASSERT_TRUE(store.GetKeyOtherData(web->macro_value, desc, param, type));
  EXPECT_EQ(type, 10);
  EXPECT_EQ(param, L"");
}

TEST_F(KeyAssignmentTest, ShowingStoredAssignments) {
  EXPECT_FALSE(ShowStoredAssignment(store, profile, 2).preselect) << "no row";

  // Right Ctrl is captured with Alt, so the display below can be checked to show the generic Ctrl
  // key 17.
  store.SaveKeyMacro(*CapturedKeyAssignment(profile, 2, 0xA3 /* right Ctrl */, L"", {.alt = true}));
  store.SaveKeyMacro(MakeKeyAssignment(profile, 3, KeyFunctionType::KeyboardKey, 4, kModShift | kModWin, 0, L"x"));
  store.SaveKeyMacro(MakeKeyAssignment(profile, 4, KeyFunctionType::Macro, 9, 5, 0, L"m"));
  // Stored with value2 1 and value3 2, this macro is shown with play radio 1 and count text 10.
  store.SaveKeyMacro(MakeKeyAssignment(profile, 5, KeyFunctionType::Macro, 9, 1, 2, L"m"));
  store.SaveKeyMacro(*ShortcutAssignment(profile, 6, 30));
  store.SaveKeyMacro(*ShortcutAssignment(profile, 7, 7));
  // A program path containing a space shows back unchanged.
  store.SaveKeyMacro(*LaunchProgramAssignment(store, profile, 8, L"editor", L"/opt/a b/editor"));

  AssignmentDisplay key = ShowStoredAssignment(store, profile, 3);
  ASSERT_TRUE(key.preselect);
  EXPECT_EQ(key.type, 2);
  EXPECT_EQ(key.picture_desc, L"x");
  EXPECT_TRUE(key.toggles.shift && key.toggles.win && !key.toggles.ctrl && !key.toggles.alt);
  EXPECT_EQ(key.captured_vk, 'A');
  EXPECT_EQ(key.capture_text, L"A");

  AssignmentDisplay rightCtrl = ShowStoredAssignment(store, profile, 2);
  EXPECT_EQ(rightCtrl.captured_vk, 17);
  EXPECT_EQ(rightCtrl.capture_text, L"Ctrl");

  AssignmentDisplay repeat = ShowStoredAssignment(store, profile, 4);
  EXPECT_EQ(repeat.macro_id, 9);
  EXPECT_EQ(repeat.play_radio, 3);
  EXPECT_EQ(repeat.count_text, L"5");
  AssignmentDisplay mode2 = ShowStoredAssignment(store, profile, 5);
  EXPECT_EQ(mode2.play_radio, 1);
  EXPECT_EQ(mode2.count_text, L"10");

  EXPECT_EQ(ShowStoredAssignment(store, profile, 6).shortcut_group, 5);
  EXPECT_EQ(ShowStoredAssignment(store, profile, 7).shortcut_group, 1) << "Ctrl+Z is in the first group";

  AssignmentDisplay launch = ShowStoredAssignment(store, profile, 8);
  EXPECT_EQ(launch.name_field, L"editor");
  EXPECT_EQ(launch.program_path, L"/opt/a b/editor");
}

TEST_F(KeyAssignmentTest, ShownNames) {
  // ShownMacroName relabels the default names "宏 1" and "Macro 2" with the language's macro word
  // and leaves "Mine" alone; ShownMacroNameAfterCreate instead relabels "Custom 3" and keeps "宏
  // 1".
  const std::wstring macroText = plat::LanText(351);
  ASSERT_FALSE(macroText.empty());
  EXPECT_EQ(ShownMacroName(L"宏 1"), macroText + L" 1");
  EXPECT_EQ(ShownMacroName(L"Macro 2"), macroText + L" 2");
  EXPECT_EQ(ShownMacroName(L"Mine"), L"Mine");
  EXPECT_EQ(ShownMacroNameAfterCreate(L"Custom 3"), macroText + L" 3");
  EXPECT_EQ(ShownMacroNameAfterCreate(L"宏 1"), L"宏 1");
  // This stored text name is shown as language text 460, while "2 文本" is shown as stored.
  EXPECT_EQ(ShownTextName(L"1 实例 - 祝福"), plat::LanText(460));
  EXPECT_EQ(ShownTextName(L"2 文本"), L"2 文本");
}

}  // namespace
