/*
 * Builds the KeyMacroData rows for each button function, and reads a stored row back into what the
 * key page shows. Every builder goes through MakeKeyAssignment, which sets the layer and layout
 * fields to 0. The list-based builders look the value up in the tables of KeyFunctionType.cpp and
 * take the description from language text. The program and web-address builders first insert a
 * key-other-data row and use its id as the value. ShowStoredAssignment reverses this per type,
 * reading value, value2 (modifier bits or repeat count) and value3 (play mode) as the builders
 * wrote them.
 */
#include "keys/KeyAssignment.h"

#include <algorithm>

#include "keys/KeyConversions.h"
#include "platform/os/Format.h"
#include "platform/os/Language.h"
#include "platform/os/TextConvert.h"

namespace {

// The mouse reports a program, address or text button by one byte of its record: an id above it
// cannot be told apart from a smaller one.  A payload row whose id the byte cannot carry is
// removed again and refused (the store gives such ids only to rows of older stores).
bool FitsReportByte(SettingsStore& store, int id) {
  // A zero or negative id counts as a failed insert; nothing is deleted for it.
  if (id <= 0) return false;
  if (id <= kMaxButtonReferenceId) return true;
  store.DeleteKeyOtherData(id);
  return false;
}

constexpr int kDisabledText = 139;
constexpr int kShownMacroPrefixText = 351;
constexpr int kSampleTextNameText = 460;
const wchar_t kSampleTextName[] = L"1 实例 - 祝福";

bool StartsWith(const std::wstring& text, const std::wstring& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// first is tested before second. Either prefix is replaced by the same language text, so "Macro 3"
// becomes that text followed by " 3".
std::wstring ReplacePrefix(const std::wstring& name, const std::wstring& first, const std::wstring& second) {
  if (StartsWith(name, first)) return plat::LanText(kShownMacroPrefixText) + name.substr(first.size());
  if (StartsWith(name, second)) return plat::LanText(kShownMacroPrefixText) + name.substr(second.size());
  return name;
}

}  // namespace

std::wstring KeyboardKeyDescription(const ModifierToggles& toggles, const std::wstring& keyName) {
  std::wstring modifiers;
  // The first pressed toggle starts the text and each later one is appended after "+ ". The order
  // of the add calls below therefore fixes the order in the description.
  auto add = [&](bool pressed, const wchar_t* name) {
    if (!pressed) return;
    if (modifiers.empty()) {
      modifiers = name;
    } else {
      modifiers += L"+ ";
      modifiers += name;
    }
  };
  add(toggles.shift, L"Shift");
  add(toggles.ctrl, L"Ctrl");
  add(toggles.win, L"Win");
  add(toggles.alt, L"Alt");
  // With no toggles the result is just the key name, which may be empty. With toggles but no key
  // name, only the modifier text is returned.
  if (modifiers.empty()) return keyName;
  if (keyName.empty()) return modifiers;
  return plat::FormatW(L"%s + %s", modifiers.c_str(), keyName.c_str());
}

KeyMacroData MakeKeyAssignment(int profile, int keyCode, KeyFunctionType type, int value, int value2, int value3,
                               std::wstring desc) {
  KeyMacroData data;
  data.profile = profile;
  data.fn_layer = 0;
  data.key_code = keyCode;
  data.layout_value = 0;
  data.macro_type = static_cast<int>(type);
  data.macro_value = value;
  data.macro_value2 = value2;
  data.macro_value3 = value3;
  data.macro_desc = std::move(desc);
  return data;
}

std::optional<KeyMacroData> MouseButtonAssignment(int profile, int keyCode, int value) {
  // Linear search: the first list item with this value supplies the language text id for the
  // description. value2 and value3 stay 0.
  for (const KeyListItem& item : MouseFunctionList()) {
    if (item.value == value) {
      return MakeKeyAssignment(profile, keyCode, KeyFunctionType::MouseButton, value, 0, 0,
                               plat::LanText(item.text_id));
    }
  }
  return std::nullopt;
}

std::optional<KeyMacroData> MultimediaAssignment(int profile, int keyCode, int value) {
  for (const MultimediaItem& item : MultimediaList()) {
    if (item.value == value) {
      return MakeKeyAssignment(profile, keyCode, KeyFunctionType::Multimedia, value, 0, 0, plat::LanText(item.text_id));
    }
  }
  return std::nullopt;
}

std::optional<KeyMacroData> ShortcutAssignment(int profile, int keyCode, int value) {
  for (const ShortcutGroup& group : ShortcutGroups()) {
    for (const ShortcutEntry& entry : group.entries) {
      if (entry.value == value) {
        return MakeKeyAssignment(profile, keyCode, KeyFunctionType::Shortcut, value, 0, 0,
                                 plat::LanText(entry.text_id));
      }
    }
  }
  return std::nullopt;
}

std::optional<KeyMacroData> CapturedKeyAssignment(int profile, int keyCode, int vk, const std::wstring& keyName,
                                                  const ModifierToggles& toggles) {
  const int usage = VkToHidUsage(vk);
  // With usage 0 but a toggle pressed, a row is still stored with value 0 and only the modifier
  // bits. For example, Ctrl alone gives value 0, value2 kModCtrl and the description "Ctrl".
  if (usage == 0 && !toggles.Any()) return std::nullopt;
  // A key without a usage is not sent; its name would describe something the button does not do.
  const std::wstring shownKey = usage != 0 ? keyName : std::wstring();
  return MakeKeyAssignment(profile, keyCode, KeyFunctionType::KeyboardKey, usage, toggles.Bits(), 0,
                           KeyboardKeyDescription(toggles, shownKey));
}

KeyMacroData ListedKeyAssignment(int profile, int keyCode, const BuiltInKey& entry) {
  return MakeKeyAssignment(profile, keyCode, KeyFunctionType::KeyboardKey, entry.code, 0, 0, entry.name);
}

std::optional<KeyMacroData> MacroAssignment(int profile, int keyCode, int macroId, const std::wstring& shownName,
                                            int radio, const std::wstring& countText) {
  // An id of 0 or below, or a radio outside 0..kMacroPlayRadioCount-1, means nothing is stored.
  if (macroId <= 0 || radio < 0 || radio >= kMacroPlayRadioCount) return std::nullopt;
  const int mode = MacroPlayModeOfRadio(radio);
  int count = 1;
  // Only mode 0 reads the count text; the other modes keep count 1. ParseDecimal's result is
  // clamped, so a typed count above kMacroRepeatMax stores kMacroRepeatMax.
  if (mode == 0) {
    count = std::clamp(plat::ParseDecimal(countText.empty() ? std::wstring(L"1") : countText), kMacroRepeatMin,
                       kMacroRepeatMax);
  }
  return MakeKeyAssignment(profile, keyCode, KeyFunctionType::Macro, macroId, count, mode, shownName);
}

KeyMacroData DisabledAssignment(int profile, int keyCode) {
  // Value 1 with the Disabled type; the description is language text kDisabledText.
  return MakeKeyAssignment(profile, keyCode, KeyFunctionType::Disabled, 1, 0, 0, plat::LanText(kDisabledText));
}

std::optional<KeyMacroData> LaunchProgramAssignment(SettingsStore& store, int profile, int keyCode,
                                                    const std::wstring& name, const std::wstring& program) {
  if (name.empty() || program.empty()) return std::nullopt;
  // The insert comes before the fit check. An id beyond the report byte therefore leaves no row
  // behind, because FitsReportByte deletes it again before returning false.
  const int id = store.AddKeyOtherData(name, program, static_cast<int>(KeyFunctionType::LaunchProgram));
  if (!FitsReportByte(store, id)) return std::nullopt;
  return MakeKeyAssignment(profile, keyCode, KeyFunctionType::LaunchProgram, id, 0, 0, name);
}

std::optional<KeyMacroData> OpenWebPageAssignment(SettingsStore& store, int profile, int keyCode,
                                                  const std::wstring& address) {
  if (address.empty()) return std::nullopt;
  // The address becomes the row's description, with an empty param.
  const int id = store.AddKeyOtherData(address, L"", static_cast<int>(KeyFunctionType::OpenWebPage));
  if (!FitsReportByte(store, id)) return std::nullopt;
  return MakeKeyAssignment(profile, keyCode, KeyFunctionType::OpenWebPage, id, 0, 0, address);
}

std::optional<KeyMacroData> SendTextAssignment(int profile, int keyCode, const TextInfo& text) {
  // The text's own id becomes the value and no store row is inserted. That id must already fit in
  // the report byte.
  if (text.text_id <= 0 || text.text_id > kMaxButtonReferenceId) return std::nullopt;
  return MakeKeyAssignment(profile, keyCode, KeyFunctionType::SendText, text.text_id, 0, 0, ShownTextName(text.name));
}

// funcValue is stored without being checked against the mouse list, unlike in
// MouseButtonAssignment.
KeyMacroData DefaultAssignment(int profile, int keyCode, int funcValue, int funcDescText) {
  return MakeKeyAssignment(profile, keyCode, KeyFunctionType::MouseButton, funcValue, 0, 0,
                           plat::LanText(funcDescText));
}

std::wstring ShownMacroName(const std::wstring& name) {
  return ReplacePrefix(name, L"宏", L"Macro");
}

std::wstring ShownMacroNameAfterCreate(const std::wstring& name) {
  return ReplacePrefix(name, L"自定义", L"Custom");
}

std::wstring ShownTextName(const std::wstring& name) {
  // Compares the whole name exactly. Any other name, including one that only begins with the
  // sample name, is returned unchanged.
  return name == kSampleTextName ? plat::LanText(kSampleTextNameText) : name;
}

AssignmentDisplay ShowStoredAssignment(SettingsStore& store, int profile, int keyCode) {
  AssignmentDisplay shown;
  KeyMacroData row;
  row.macro_type = -1;
  // A row that could not be read, or one of type 0 or below, leaves preselect false and every
  // field at its default.
  if (!store.GetKeyMacro(profile, keyCode, row) || row.macro_type <= 0) return shown;
  shown.preselect = true;
  shown.type = row.macro_type;
  shown.picture_desc = row.macro_desc;
  switch (static_cast<KeyFunctionType>(row.macro_type)) {
    case KeyFunctionType::MouseButton:
    case KeyFunctionType::Multimedia:
      shown.list_value = row.macro_value;
      break;
    case KeyFunctionType::KeyboardKey:
      // Reverses CapturedKeyAssignment: value2 gives the toggles and value the usage. The usage is
      // turned back into a virtual key and a name, so modifier usages come back as generic virtual
      // keys.
      shown.toggles = ModifierToggles::FromBits(row.macro_value2);
      shown.captured_vk = HidUsageToVk(row.macro_value);
      shown.capture_text = HidUsageName(row.macro_value);
      break;
    case KeyFunctionType::Macro:
      shown.macro_id = row.macro_value;
      shown.play_radio = MacroRadioOfPlayMode(row.macro_value3);
      // Mode 0 rows keep the repeat count in value2.
      shown.count_text = row.macro_value3 == 0 ? std::to_wstring(row.macro_value2) : std::wstring(L"10");
      break;
    case KeyFunctionType::Shortcut:
      shown.shortcut_group = ShortcutGroupOf(row.macro_value);
      shown.shortcut_value = row.macro_value;
      break;
    case KeyFunctionType::LaunchProgram:
    case KeyFunctionType::OpenWebPage: {
      std::wstring desc, param;
      int type = 0;
      // Reads the row whose id is the value. If that row is gone, the name and path stay empty
      // while the type is still preselected. A web-address row has an empty param, so program_path
      // is empty for it.
      if (store.GetKeyOtherData(row.macro_value, desc, param, type)) {
        shown.name_field = desc;
        shown.program_path = param;
      }
      break;
    }
    case KeyFunctionType::SendText:
      shown.text_id = row.macro_value;
      break;
    default:
      break;
  }
  return shown;
}
