// What a mouse button can do: the function kinds (stored as macro_type of a button's assignment)
// and the lists the user picks their values from.  Texts are language text identifiers.
#pragma once

#include <span>
#include <string>

enum class KeyFunctionType {
  Default = 0,        // never stored: applying it stores the button's default as MouseButton
  MouseButton = 1,    // macro_value: a value of the mouse list
  KeyboardKey = 2,    // macro_value: HID keyboard usage; macro_value2: modifier bits
  Multimedia = 4,     // macro_value: a value of the multimedia list
  Macro = 5,          // macro_value: macro_id; macro_value2: repeat count; macro_value3: play mode
  Shortcut = 7,       // macro_value: a value of the shortcut list
  Disabled = 8,       // macro_value 1
  LaunchProgram = 9,  // macro_value: id of a key-other-data row (type 9, param = the program)
  OpenWebPage = 10,   // macro_value: id of a key-other-data row (type 10, macro_desc = address)
  SendText = 11,      // macro_value: text_id
};
// Types 9, 10 and 11 are carried out by this program when the mouse reports the button; the mouse
// carries out all others itself.
constexpr bool IsHostExecuted(int macroType) {
  return macroType >= 9 && macroType <= 11;
}

// Modifier bits of a KeyboardKey assignment (macro_value2) and of the mouse's key records.
constexpr int kModCtrl = 0x01;
constexpr int kModShift = 0x02;
constexpr int kModAlt = 0x04;
constexpr int kModWin = 0x08;

struct KeyFunctionTypeInfo {
  KeyFunctionType type;
  const wchar_t* icon;  // below the skin folder
  int text_id;
};
// The type list in the order it is shown.
std::span<const KeyFunctionTypeInfo> KeyFunctionTypes();
const KeyFunctionTypeInfo* FindKeyFunctionType(int macroType);

// An entry of the mouse or multimedia list: the value stored and its language text.
struct KeyListItem {
  int value;
  int text_id;
};
// MouseButton values in list order (the list opens with its first item selected).
std::span<const KeyListItem> MouseFunctionList();

struct MultimediaItem {
  int value;
  int text_id;
  int consumer_usage;  // the HID consumer usage the mouse sends
};
std::span<const MultimediaItem> MultimediaList();

// Shortcuts are chosen by group (first combo box) and entry (second combo box).
struct ShortcutEntry {
  int value;
  int text_id;
  const wchar_t* keys;  // the combination the mouse sends, for readers ("Ctrl+X")
};
struct ShortcutGroup {
  int group;    // 1 .. 6
  int text_id;  // 767 .. 772
  std::span<const ShortcutEntry> entries;
};
std::span<const ShortcutGroup> ShortcutGroups();
// The group a stored shortcut value belongs to (1..8 → 1, 9..17 → 2, 18..23 → 3, 24..29 → 4,
// 30..32 → 5, 33..37 → 6); 0 for other values.
int ShortcutGroupOf(int value);

// KeyboardKey input modes of the first combo box: 1 capture, 2 .. 7 the built-in key table's
// categories.  The mode's language text is 759 + mode.
constexpr int kKeyboardModeCapture = 1;
constexpr int kKeyboardModeCount = 7;
constexpr int KeyboardModeText(int mode) {
  return 759 + mode;
}

// One entry of the built-in key table.
struct BuiltInKey {
  int category;        // 2 .. 7
  std::wstring name;   // shown in the second combo box and stored as macro_desc
  std::wstring name2;  // always empty
  int code;            // HID keyboard usage
};
// The whole table, categories 2 .. 7 one after another, each in its order.
std::span<const BuiltInKey> BuiltInKeyTable();

// Play modes of a Macro assignment (macro_value3).  The radios of the key page give, in order,
// modes 1, 2, 3 and 0 (0 plays the typed repeat count).
constexpr int kMacroPlayRadioCount = 4;
constexpr int MacroPlayModeOfRadio(int radio) {
  return radio >= 0 && radio < 3 ? radio + 1 : 0;
}
constexpr int MacroRadioOfPlayMode(int mode) {
  return mode >= 1 && mode <= 3 ? mode - 1 : 3;
}
constexpr int kMacroRepeatMin = 1;
constexpr int kMacroRepeatMax = 255;
