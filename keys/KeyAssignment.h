// How each kind of button function is stored as a button's assignment (KeyMacroData), and what
// the key page shows for a stored one.  The key page gathers the user's choice and calls these;
// a function returning no value means "nothing to store" (no value chosen, an empty name or
// address, a failed insert).  Descriptions come from the language texts of the current language.
#pragma once

#include <optional>
#include <string>

#include "keys/KeyFunctionType.h"
#include "store/SettingsStore.h"
#include "store/StoreRecords.h"

// The four modifier toggles of the key page.
struct ModifierToggles {
  bool ctrl = false;
  bool shift = false;
  bool alt = false;
  bool win = false;

  int Bits() const {
    return (ctrl ? kModCtrl : 0) | (shift ? kModShift : 0) | (alt ? kModAlt : 0) | (win ? kModWin : 0);
  }
  static ModifierToggles FromBits(int bits) {
    return {(bits & kModCtrl) != 0, (bits & kModShift) != 0, (bits & kModAlt) != 0, (bits & kModWin) != 0};
  }
  bool Any() const { return ctrl || shift || alt || win; }
};

// The description of a captured key: the pressed toggles in the order Shift, Ctrl, Win, Alt, the
// first by its bare name and every further one appended as "+ Ctrl", "+ Win", "+ Alt"; then
// " + " and the key's name when there is one ("Shift+ Ctrl + A").  Without toggles the key name.
std::wstring KeyboardKeyDescription(const ModifierToggles& toggles, const std::wstring& keyName);

// A row for the button keyCode of the profile (layer 0, layout fields empty).
KeyMacroData MakeKeyAssignment(int profile, int keyCode, KeyFunctionType type, int value, int value2 = 0,
                               int value3 = 0, std::wstring desc = {});

// Values of the mouse, multimedia and shortcut lists; none for a value not in its list.
std::optional<KeyMacroData> MouseButtonAssignment(int profile, int keyCode, int value);
std::optional<KeyMacroData> MultimediaAssignment(int profile, int keyCode, int value);
std::optional<KeyMacroData> ShortcutAssignment(int profile, int keyCode, int value);

// A key pressed in the capture field (vk 0: none) with the toggles; keyName is what the field
// shows.  None when neither a key with a usage nor a toggle was given.
std::optional<KeyMacroData> CapturedKeyAssignment(int profile, int keyCode, int vk, const std::wstring& keyName,
                                                  const ModifierToggles& toggles);
// An entry of the built-in key table.
KeyMacroData ListedKeyAssignment(int profile, int keyCode, const BuiltInKey& entry);

// A macro: radio 0..2 give play modes 1..3 played once; radio 3 gives mode 0 with the typed
// repeat count (empty counts as 1, clamped to 1..255).  shownName is the macro's shown name.
std::optional<KeyMacroData> MacroAssignment(int profile, int keyCode, int macroId, const std::wstring& shownName,
                                            int radio, const std::wstring& countText);

KeyMacroData DisabledAssignment(int profile, int keyCode);

// A program to start: the name field's text and the chosen program are stored as a key-other-
// data row (type 9) whose id becomes the value.  None for an empty name or program or a failed
// insert.
std::optional<KeyMacroData> LaunchProgramAssignment(SettingsStore& store, int profile, int keyCode,
                                                    const std::wstring& name, const std::wstring& program);
// A web address: stored as a key-other-data row (type 10, no param); the address is also the
// description.  None for an empty address or a failed insert.
std::optional<KeyMacroData> OpenWebPageAssignment(SettingsStore& store, int profile, int keyCode,
                                                  const std::wstring& address);
// A text entry, described by its shown name.
std::optional<KeyMacroData> SendTextAssignment(int profile, int keyCode, const TextInfo& text);

// The button's default function stored explicitly (what applying the Default type does): a
// MouseButton row with the layout's func_value, described by language text funcDescText.
KeyMacroData DefaultAssignment(int profile, int keyCode, int funcValue, int funcDescText);

// Shown names.  A macro named "宏…" or "Macro…" is shown as language text 351 and the rest; after
// a new macro was created the key page's list tests "自定义" and "Custom" instead.  The sample
// text "1 实例 - 祝福" is shown as language text 460.
std::wstring ShownMacroName(const std::wstring& name);
std::wstring ShownMacroNameAfterCreate(const std::wstring& name);
std::wstring ShownTextName(const std::wstring& name);

// What the key page shows for the stored assignment of a button.
struct AssignmentDisplay {
  bool preselect = false;     // false: no row, or type 0 — nothing is preselected
  int type = 0;               // the type to select in the type list
  std::wstring picture_desc;  // the button's description on the mouse picture

  int list_value = 0;  // MouseButton, Multimedia: the data of the list item to select

  ModifierToggles toggles;    // KeyboardKey
  int captured_vk = 0;        //   the captured virtual key
  std::wstring capture_text;  //   the capture field's text

  int macro_id = 0;         // Macro: the macro to select
  int play_radio = 0;       //   0..3
  std::wstring count_text;  //   the count field: "10", or the repeat count for the fourth radio

  int shortcut_group = 0;  // Shortcut
  int shortcut_value = 0;

  std::wstring name_field;  // LaunchProgram, OpenWebPage: from the key-other-data row
  std::wstring program_path;

  int text_id = 0;  // SendText
};
AssignmentDisplay ShowStoredAssignment(SettingsStore& store, int profile, int keyCode);
