// The lists of the key function model: the type list's order, the shortcut groups and the
// group a stored value reselects, the built-in key table.
#include <gtest/gtest.h>

#include <set>

#include "keys/KeyFunctionType.h"

namespace {

// The list is in display order, not code order: 5 comes before 4, and 3 and 6 are absent. Text ids
// follow the position, so type 5, in fourth place, expects text 224.
TEST(KeyFunctionTypeTest, TypeListOrderAndTexts) {
  const int codes[] = {0, 1, 2, 5, 4, 7, 8, 9, 10, 11};
  ASSERT_EQ(KeyFunctionTypes().size(), std::size(codes));
  for (std::size_t i = 0; i < std::size(codes); ++i) {
    EXPECT_EQ(static_cast<int>(KeyFunctionTypes()[i].type), codes[i]);
    EXPECT_EQ(KeyFunctionTypes()[i].text_id, 221 + static_cast<int>(i));
  }
  // Codes left out of the list find nothing, not a neighbouring entry.
  EXPECT_EQ(FindKeyFunctionType(3), nullptr);
  EXPECT_EQ(FindKeyFunctionType(6), nullptr);
  // Lookup is by type code, so this reads the entry at position 3 of the list.
  EXPECT_STREQ(FindKeyFunctionType(5)->icon, L"icon\\keytype_4.png");
}

// Each group's text id is 766 plus its group number. Each entry's value must map back through
// ShortcutGroupOf to the group listing it, so a value listed in two groups fails for one of them.
TEST(KeyFunctionTypeTest, EveryShortcutReselectsTheGroupThatListsIt) {
  std::set<int> values;
  for (const ShortcutGroup& group : ShortcutGroups()) {
    EXPECT_EQ(group.text_id, 766 + group.group);
    for (const ShortcutEntry& entry : group.entries) {
      EXPECT_EQ(ShortcutGroupOf(entry.value), group.group) << "value " << entry.value;
      values.insert(entry.value);
    }
  }
  // 1 .. 37 without 14, each once.
  EXPECT_EQ(values.size(), 36u);
  EXPECT_EQ(values.count(14), 0u);
  EXPECT_EQ(ShortcutGroupOf(30), 5);
  // Values outside 1..37 fall back to group 0.
  EXPECT_EQ(ShortcutGroupOf(0), 0);
  EXPECT_EQ(ShortcutGroupOf(38), 0);
}

// The category counts add up to 103. The index checks below assume categories 2, 3 and 4 come as
// contiguous runs in that order.
TEST(KeyFunctionTypeTest, BuiltInKeyTableInItsOrder) {
  const auto table = BuiltInKeyTable();
  int perCategory[8] = {};
  for (const BuiltInKey& key : table) {
    ASSERT_GE(key.category, 2);
    ASSERT_LE(key.category, 7);
    ++perCategory[key.category];
    EXPECT_TRUE(key.name2.empty());
  }
  EXPECT_EQ(perCategory[2], 36);
  EXPECT_EQ(perCategory[3], 12);
  EXPECT_EQ(perCategory[4], 17);
  EXPECT_EQ(perCategory[5], 17);
  EXPECT_EQ(perCategory[6], 10);
  EXPECT_EQ(perCategory[7], 11);
  EXPECT_EQ(table[0].name, L"A");
  EXPECT_EQ(table[25].code, 29);
  // The digit row begins with 0 (code 39) and then 1 (code 30), so the table order differs from
  // the usage order here.
  EXPECT_EQ(table[26].name, L"0");
  EXPECT_EQ(table[26].code, 39);
  EXPECT_EQ(table[27].code, 30);
  // 36 + 12 = 48 entries come before category 4, and 48 + 16 = 64 is the last of its 17 entries.
  const BuiltInKey& lastNumpad = table[36 + 12 + 16];
  EXPECT_EQ(lastNumpad.name, L"Num Lock");
  EXPECT_EQ(lastNumpad.code, 83);
  bool rightCtrl = false;
  for (const BuiltInKey& key : table) rightCtrl |= key.category == 6 && key.name == L"R-Ctrl" && key.code == 228;
  EXPECT_TRUE(rightCtrl);
}

// Radio numbers and play modes differ (radio 3 is mode 0). The loop checks that the two functions
// invert each other for every radio.
TEST(KeyFunctionTypeTest, MacroPlayModeRadios) {
  EXPECT_EQ(MacroPlayModeOfRadio(0), 1);
  EXPECT_EQ(MacroPlayModeOfRadio(2), 3);
  EXPECT_EQ(MacroPlayModeOfRadio(3), 0);
  for (int radio = 0; radio < kMacroPlayRadioCount; ++radio) {
    EXPECT_EQ(MacroRadioOfPlayMode(MacroPlayModeOfRadio(radio)), radio);
  }
}

}  // namespace
