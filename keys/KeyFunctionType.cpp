/*
 * Holds the fixed tables that the key page and the assignment builders read. They cover the
 * function types with their icons, the mouse list, the multimedia list, the shortcut entries in
 * six groups, and a built-in key table of names and HID usages. The accessors return spans over
 * static storage, so the spans stay valid for the whole program. The key table is built once, on
 * first use. Every lookup is a linear search of these tables.
 */
#include "keys/KeyFunctionType.h"

#include <array>
#include <vector>

namespace {

// Ten entries, each a type with an icon path and a number. FindKeyFunctionType returns null for
// any macro type not listed here.
constexpr std::array<KeyFunctionTypeInfo, 10> kTypes{{
    {KeyFunctionType::Default, L"icon\\keytype_0.png", 221},
    {KeyFunctionType::MouseButton, L"icon\\keytype_1.png", 222},
    {KeyFunctionType::KeyboardKey, L"icon\\keytype_2.png", 223},
    {KeyFunctionType::Macro, L"icon\\keytype_4.png", 224},
    {KeyFunctionType::Multimedia, L"icon\\keytype_6.png", 225},
    {KeyFunctionType::Shortcut, L"icon\\keytype_7.png", 226},
    {KeyFunctionType::Disabled, L"icon\\keytype_9.png", 227},
    {KeyFunctionType::LaunchProgram, L"icon\\keytype_10.png", 228},
    {KeyFunctionType::OpenWebPage, L"icon\\keytype_11.png", 229},
    {KeyFunctionType::SendText, L"icon\\keytype_12.png", 230},
}};

// The first number is the value MouseButtonAssignment matches and stores; the second is the item's
// text_id, which becomes the description through language text. Lookups search by value, so the
// order of entries does not affect them.
constexpr std::array<KeyListItem, 11> kMouseList{{
    {1, 150},  // left button
    {2, 152},  // middle button
    {3, 151},  // right button
    {5, 153},  // forward (button 5)
    {6, 154},  // back (button 4)
    {4, 155},
    {7, 156},
    {8, 157},
    {9, 158},
    {10, 159},
    {11, 210},
}};

// The first number is the stored value that MultimediaAssignment matches, and the second is the
// language text id of its description.
constexpr std::array<MultimediaItem, 10> kMultimedia{{
    {6, 165, 0xE9},    // volume up
    {7, 166, 0xEA},    // volume down
    {8, 167, 0xE2},    // mute
    {1, 168, 0x183},   // media player
    {2, 169, 0xCD},    // play / pause
    {4, 170, 0xB6},    // previous track
    {5, 171, 0xB5},    // next track
    {3, 172, 0xB7},    // stop
    {12, 129, 0x192},  // calculator
    {13, 132, 0x18A},  // e-mail
}};

// Within a group the values need not be in order (6 follows 8). ShortcutGroupOf does not search
// these arrays: it assigns groups by value range, so each group's values must stay inside its
// range there.
constexpr std::array<ShortcutEntry, 8> kShortcuts1{{
    {1, 36, L"Ctrl+X"},
    {2, 31, L"Ctrl+C"},
    {3, 32, L"Ctrl+V"},
    {4, 38, L"Ctrl+S"},
    {5, 775, L"Ctrl+P"},
    {7, 776, L"Ctrl+Z"},
    {8, 777, L"Ctrl+Y"},
    {6, 778, L"Ctrl+A"},
}};
constexpr std::array<ShortcutEntry, 8> kShortcuts2{{
    {9, 779, L"Win+S"},
    {10, 780, L"Win+P"},
    {11, 781, L"Ctrl+="},
    {12, 782, L"Ctrl+-"},
    {13, 783, L"Win+Shift+S"},
    {15, 784, L"Win+H"},
    {16, 785, L"Win+E"},
    {17, 786, L"Win+R"},
}};
constexpr std::array<ShortcutEntry, 6> kShortcuts3{{
    {18, 787, L"Win+D"},
    {19, 788, L"Win+,"},
    {20, 789, L"Alt+Tab"},
    {21, 790, L"Alt+F4"},
    {22, 791, L"Win+Up"},
    {23, 792, L"Win+M"},
}};
constexpr std::array<ShortcutEntry, 6> kShortcuts4{{
    {24, 793, L"Win+L"},
    {25, 794, L"Ctrl+Shift+Esc"},
    {26, 795, L"Win+X"},
    {27, 796, L"device function 0x40/1"},
    {28, 797, L"device function 0x40/2"},
    {29, 798, L"device function 0x40/4"},
}};
constexpr std::array<ShortcutEntry, 3> kShortcuts5{{
    {30, 799, L"Ctrl+Win+O"},
    {31, 800, L"Win+="},
    {32, 801, L"Win+G"},
}};
constexpr std::array<ShortcutEntry, 5> kShortcuts6{{
    {33, 802, L"Ctrl+Win+D"},
    {34, 803, L"Ctrl+Win+Left"},
    {35, 804, L"Ctrl+Win+Right"},
    {36, 805, L"Ctrl+Win+F4"},
    {37, 806, L"Win+Tab"},
}};

// The group numbers 1..6 are the numbers ShortcutGroupOf returns; each group also carries a number
// and its entry array.
const std::array<ShortcutGroup, 6> kShortcutGroups{{
    {1, 767, kShortcuts1},
    {2, 768, kShortcuts2},
    {3, 769, kShortcuts3},
    {4, 770, kShortcuts4},
    {5, 771, kShortcuts5},
    {6, 772, kShortcuts6},
}};

// Table order is build order, not usage order: letters A..Z (usages 4..29), then "0" (39), then
// "1".."9" (30..38), then the function keys, keypad, editing, modifier and symbol groups. The
// first argument of add is the category, and the second string field is always empty.
std::vector<BuiltInKey> MakeKeyTable() {
  std::vector<BuiltInKey> table;
  auto add = [&](int category, std::wstring name, int code) {
    table.push_back({category, std::move(name), L"", code});
  };
  for (int i = 0; i < 26; ++i) add(2, std::wstring(1, static_cast<wchar_t>(L'A' + i)), 4 + i);
  add(2, L"0", 39);
  // "1" gets 29 + 1 = 30 and "9" gets 29 + 9 = 38.
  for (int i = 1; i <= 9; ++i) add(2, std::to_wstring(i), 29 + i);
  // F1 gets 57 + 1 = 58 and F12 gets 57 + 12 = 69.
  for (int i = 1; i <= 12; ++i) add(3, L"F" + std::to_wstring(i), 57 + i);
  const std::pair<const wchar_t*, int> numpad[] = {
      {L"Num /", 84}, {L"Num *", 85},     {L"Num -", 86}, {L"Num 7", 95}, {L"Num 8", 96},    {L"Num 9", 97},
      {L"Num +", 87}, {L"Num 4", 92},     {L"Num 5", 93}, {L"Num 6", 94}, {L"Num 1", 89},    {L"Num 2", 90},
      {L"Num 3", 91}, {L"Num Enter", 88}, {L"Num 0", 98}, {L"Num .", 99}, {L"Num Lock", 83},
  };
  for (const auto& [name, code] : numpad) add(4, name, code);
  const std::pair<const wchar_t*, int> editing[] = {
      {L"↑", 82},     {L"←", 80},         {L"↓", 81},    {L"→", 79},     {L"Esc", 41},   {L"Print", 70},
      {L"Pause", 72}, {L"Backsapce", 42}, {L"Ins", 73},  {L"Home", 74},  {L"PgUp", 75},  {L"Tab", 43},
      {L"Del", 76},   {L"End", 77},       {L"PgDn", 78}, {L"Enter", 40}, {L"Space", 44},
  };
  for (const auto& [name, code] : editing) add(5, name, code);
  const std::pair<const wchar_t*, int> modifiers[] = {
      {L"Shift", 225},  {L"Ctrl", 224},  {L"Win", 227},   {L"Alt", 226},      {L"R-Shift", 229},
      {L"R-Ctrl", 228}, {L"R-Win", 231}, {L"R-Alt", 230}, {L"Caps Lock", 57}, {L"Scroll Lock", 71},
  };
  for (const auto& [name, code] : modifiers) add(6, name, code);
  const std::pair<const wchar_t*, int> symbols[] = {
      {L"~", 53}, {L"_", 45}, {L"+", 46},  {L"{", 47},  {L"}", 48},  {L"||", 49},
      {L";", 51}, {L"'", 52}, {L"<,", 54}, {L">.", 55}, {L"?/", 56},
  };
  for (const auto& [name, code] : symbols) add(7, name, code);
  return table;
}

}  // namespace

std::span<const KeyFunctionTypeInfo> KeyFunctionTypes() {
  return kTypes;
}

const KeyFunctionTypeInfo* FindKeyFunctionType(int macroType) {
  for (const KeyFunctionTypeInfo& info : kTypes) {
    if (static_cast<int>(info.type) == macroType) return &info;
  }
  return nullptr;
}

std::span<const KeyListItem> MouseFunctionList() {
  return kMouseList;
}

std::span<const MultimediaItem> MultimediaList() {
  return kMultimedia;
}

std::span<const ShortcutGroup> ShortcutGroups() {
  return kShortcutGroups;
}

int ShortcutGroupOf(int value) {
  // Ctrl+Z (7) and Ctrl+Y (8) are entries of the first group too.
  if (value >= 1 && value <= 8) return 1;
  // Values outside 1..37 belong to no group and give 0.
  if (value >= 9 && value <= 17) return 2;
  if (value >= 18 && value <= 23) return 3;
  if (value >= 24 && value <= 29) return 4;
  if (value >= 30 && value <= 32) return 5;
  if (value >= 33 && value <= 37) return 6;
  return 0;
}

std::span<const BuiltInKey> BuiltInKeyTable() {
  // A function-local static: built on the first call, and the returned span then refers to it for
  // the rest of the program.
  static const std::vector<BuiltInKey> table = MakeKeyTable();
  return table;
}
