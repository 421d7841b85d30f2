/*
 * Drives the key-assignment page. The user picks a button on the mouse picture and the page reads
 * that button's stored assignment, showing its type and values. The user then edits the controls
 * for that type, and Apply turns them into a stored row and queues a key write to the mouse.
 * ControlsOfType decides which value controls are visible for the selected type, and the first
 * combo's choice fills the second. m_key_code, the key value of the selected picture item, is the
 * state every step reads. After the store changes, ShowStored or Refresh re-reads it so the labels
 * and controls follow.
 */
#include "app/pages/KeyPage.h"

#include <algorithm>

#include "app/pages/KeyPageIds.h"
#include "keys/KeyConversions.h"
#include "platform/os/Format.h"
#include "platform/os/Language.h"
#include "platform/os/TextConvert.h"
#include "store/SettingsStore.h"
#include "tessel/controls/CCheckButton.h"
#include "tessel/controls/KeyFuncType.h"
#include "tessel/controls/MButton3.h"
#include "tessel/controls/MComboBox.h"
#include "tessel/controls/MEdit.h"
#include "tessel/controls/MouseCtrl.h"
#include "tessel/core/Notifications.h"

using namespace key_id;

namespace {

// These are all the type-dependent controls. ShowType hides every one that ControlsOfType does not
// name, so a control missing from this list keeps its visibility across type changes.
constexpr unsigned kValueControls[] = {
    kFirstCombo,         kSecondCombo,        kNameField,          kValueList,   kCaptureField,  kToggleCtrl,
    kToggleWin,          kToggleAlt,          kToggleShift,        kMacroLink,   kPlayModeLabel, kPlayRadioFirst,
    kPlayRadioFirst + 1, kPlayRadioFirst + 2, kPlayRadioFirst + 3, kRepeatCount, kChooseProgram};
// kToggles and kToggleNames run in parallel. kToggleNames[i] is the title given to kToggles[i].
constexpr unsigned kToggles[] = {kToggleCtrl, kToggleWin, kToggleAlt, kToggleShift};
constexpr const wchar_t* kToggleNames[] = {L"Ctrl", L"Win", L"Alt", L"Shift"};
// The third play-mode radio has no place in the layout: its mode is reached by the stored value
// only, so it is never shown.
constexpr unsigned kShownRadios[] = {kPlayRadioFirst, kPlayRadioFirst + 1, kPlayRadioFirst + 3};

// Virtual keys the capture field leaves to the toggles (left/right Shift, Ctrl, Alt and their
// generic codes).
bool IsToggleKey(int vk) {
  return (vk >= 160 && vk <= 165) || vk == 16 || vk == 17 || vk == 18;
}

}  // namespace

// -1 (nothing selected), Default, Disabled and any unknown value give an empty list, which leaves
// every value control hidden.
std::vector<unsigned> KeyPage::ControlsOfType(int type) {
  switch (static_cast<KeyFunctionType>(type)) {
    case KeyFunctionType::MouseButton:
    case KeyFunctionType::Multimedia:
      return {kValueList};
    case KeyFunctionType::KeyboardKey:
      return {kFirstCombo, kCaptureField, kToggleCtrl, kToggleWin, kToggleAlt, kToggleShift};
    case KeyFunctionType::Macro:
      // Only three radios are listed; kPlayRadioFirst + 2 stays hidden.
      return {kFirstCombo, kMacroLink, kPlayModeLabel, kShownRadios[0], kShownRadios[1], kShownRadios[2], kRepeatCount};
    case KeyFunctionType::Shortcut:
      return {kFirstCombo, kSecondCombo};
    case KeyFunctionType::LaunchProgram:
      return {kNameField, kChooseProgram};
    case KeyFunctionType::OpenWebPage:
      return {kNameField};
    case KeyFunctionType::SendText:
      return {kFirstCombo};
    default:
      return {};
  }
}

// ---------------------------------------------------------------------------------------------
// Filling

void KeyPage::InitControls() {
  if (auto* types = dynamic_cast<Tessel::KeyFuncType*>(m_host.Control(kTypeList))) {
    types->ClearList();
    for (const KeyFunctionTypeInfo& info : KeyFunctionTypes()) {
      types->AddItem(plat::LanText(info.text_id).c_str(), static_cast<int>(info.type), info.icon);
    }
  }
  for (std::size_t i = 0; i < std::size(kToggles); ++i) {
    if (auto* toggle = dynamic_cast<Tessel::MControlFont*>(m_host.Control(kToggles[i]))) {
      toggle->SetTitle(kToggleNames[i]);
    }
  }
  m_capture.InitControl();
  if (auto* count = dynamic_cast<Tessel::MEdit*>(m_host.Control(kRepeatCount))) count->SetNumberOnly(1);
  // Starting at -1 hides every value control as well as Apply and Restore, until a button's stored
  // assignment is shown.
  ShowType(-1);
}

void KeyPage::ApplyLanguage() {
  if (auto* types = dynamic_cast<Tessel::KeyFuncType*>(m_host.Control(kTypeList))) {
    int i = 0;
    for (const KeyFunctionTypeInfo& info : KeyFunctionTypes())
      types->SetItemText(i++, plat::LanText(info.text_id).c_str());
  }
  // Refresh re-reads the picture labels and the stored assignment, so texts from LanText appear in
  // the new language.
  Refresh();
}

void KeyPage::RefreshLibraryLists() {
  const int type = SelectedType();
  // Only these two types fill the first combo from the store's macro and text library. The other
  // types use fixed tables.
  if (type == static_cast<int>(KeyFunctionType::Macro) || type == static_cast<int>(KeyFunctionType::SendText)) {
    FillFirstCombo(type);
  }
}

void KeyPage::Refresh() {
  auto* picture = dynamic_cast<Tessel::MouseCtrl*>(m_host.Control(kMousePicture));
  if (picture == nullptr) return;
  // Item 0 is the first button, which SelectButton never lets the user reassign. When more items
  // exist, the page moves to item 1.
  if (picture->GetItemCount() > 1 && picture->GetSelectItem() < 1) picture->SetSelectItem(1);
  // Default labels are set first and stored rows afterwards, so a stored assignment's label wins.
  // A default's macro_desc holds a decimal text number.
  for (const DefaultKeyAssignment& key : m_host.DefaultKeys()) {
    SetPictureLabel(key.key_code, plat::LanText(plat::ParseDecimal(key.macro_desc)));
  }
  std::vector<KeyMacroData> stored;
  m_host.Store().ListKeyMacros(m_host.GetProfileId(), stored);
  for (const KeyMacroData& row : stored) SetPictureLabel(row.key_code, row.macro_desc);
  const int selected = picture->GetSelectItem();
  // With no selection the page falls back to key code 1.
  m_key_code = selected >= 0 ? picture->GetItemKeyValue(selected) : 1;
  ShowStored();
}

void KeyPage::SetPictureLabel(int keyCode, const std::wstring& text) {
  if (auto* picture = dynamic_cast<Tessel::MouseCtrl*>(m_host.Control(kMousePicture))) {
    picture->SetItemKeyDesc(keyCode, text.c_str());
  }
}

// ---------------------------------------------------------------------------------------------
// Showing a type and a stored assignment

void KeyPage::ShowType(int type) {
  // The toggles are cleared first, so modifiers from a previous keyboard assignment never show
  // under another type.
  for (unsigned toggle : kToggles) SetToggle(toggle, false);
  const std::vector<unsigned> shown = ControlsOfType(type);
  for (unsigned id : kValueControls) {
    const bool visible = std::find(shown.begin(), shown.end(), id) != shown.end();
    // Controls(id) can yield several controls for one id, and each one is set.
    for (Tessel::MControl* c : m_host.Controls(id)) c->SetVisible(visible ? 1 : 0);
  }
  const KeyFunctionTypeInfo* info = FindKeyFunctionType(type);
  if (auto* caption = dynamic_cast<Tessel::MControlFont*>(m_host.Control(kTypeCaption))) {
    caption->SetTitle(info != nullptr ? plat::LanText(info->text_id).c_str() : L"");
  }
  // Apply and Restore are only offered when the type is known.
  for (unsigned id : {kApply, kRestore}) {
    if (Tessel::MControl* c = m_host.Control(id)) c->SetVisible(info != nullptr ? 1 : 0);
  }
  if (info == nullptr) return;

  auto* values = dynamic_cast<Tessel::KeyFuncType*>(m_host.Control(kValueList));
  if (values != nullptr && (type == static_cast<int>(KeyFunctionType::MouseButton) ||
                            type == static_cast<int>(KeyFunctionType::Multimedia))) {
    values->ClearList();
    if (type == static_cast<int>(KeyFunctionType::MouseButton)) {
      for (const KeyListItem& item : MouseFunctionList())
        values->AddItem(plat::LanText(item.text_id).c_str(), item.value, L"");
    } else {
      for (const MultimediaItem& item : MultimediaList())
        values->AddItem(plat::LanText(item.text_id).c_str(), item.value, L"");
    }
    values->SetSelectItem(0);
  }
  // FillFirstCombo also refills the second combo through OnFirstComboChanged.
  FillFirstCombo(type);
  if (type == static_cast<int>(KeyFunctionType::KeyboardKey)) m_capture.Clear();
  if (type == static_cast<int>(KeyFunctionType::LaunchProgram) ||
      type == static_cast<int>(KeyFunctionType::OpenWebPage)) {
    SetFieldText(kNameField, L"");
    m_program_path.clear();
  }
  // A newly chosen macro type starts with the first radio checked and a count of 1. ShowStored
  // overrides these when the assignment is stored.
  if (type == static_cast<int>(KeyFunctionType::Macro)) {
    if (auto* first = dynamic_cast<Tessel::CCheckButton*>(m_host.Control(kPlayRadioFirst))) {
      // All four radios are set, the hidden third one included, so it never stays checked from
      // before.
      for (unsigned r = 0; r < 4; ++r) {
        if (auto* radio = dynamic_cast<Tessel::CCheckButton*>(m_host.Control(kPlayRadioFirst + r)))
          radio->SetCheck(r == 0);
      }
      (void)first;
    }
    SetFieldText(kRepeatCount, L"1");
  }
  m_host.PlaceKeyButtons(type);
}

void KeyPage::FillFirstCombo(int type) {
  auto* first = dynamic_cast<Tessel::MComboBox*>(m_host.Control(kFirstCombo));
  if (first == nullptr) return;
  first->DelAllItems();
  switch (static_cast<KeyFunctionType>(type)) {
    case KeyFunctionType::KeyboardKey:
      // Each item's data is its mode number, from 1 to kKeyboardModeCount.
      for (int mode = 1; mode <= kKeyboardModeCount; ++mode)
        first->AddItem(plat::LanText(KeyboardModeText(mode)).c_str(), mode);
      break;
    case KeyFunctionType::Shortcut:
      for (const ShortcutGroup& group : ShortcutGroups())
        first->AddItem(plat::LanText(group.text_id).c_str(), group.group);
      break;
    case KeyFunctionType::Macro: {
      std::vector<MacroData> macros;
      m_host.Store().ListMacros(macros);
      // Macro items carry macro_id and text items carry text_id, which Apply later reads back as
      // firstData.
      for (const MacroData& m : macros) first->AddItem(ShownMacroName(m.name).c_str(), m.macro_id);
      break;
    }
    case KeyFunctionType::SendText: {
      std::vector<TextInfo> texts;
      m_host.Store().ListTexts(texts);
      for (const TextInfo& t : texts) first->AddItem(ShownTextName(t.name).c_str(), t.text_id);
      break;
    }
    default:
      // Other types leave the first combo empty and the second combo untouched, and
      // OnFirstComboChanged is not called.
      return;
  }
  // With an empty list there is no selection, and OnFirstComboChanged then treats the choice as 0.
  if (first->GetItemCount() > 0) first->SetCurSel(0);
  OnFirstComboChanged();
}

void KeyPage::OnFirstComboChanged() {
  const int type = SelectedType();
  auto* first = dynamic_cast<Tessel::MComboBox*>(m_host.Control(kFirstCombo));
  auto* second = dynamic_cast<Tessel::MComboBox*>(m_host.Control(kSecondCombo));
  if (first == nullptr || second == nullptr) return;
  const int choice = first->GetCurSel() >= 0 ? static_cast<int>(first->GetCurData()) : 0;
  if (type == static_cast<int>(KeyFunctionType::KeyboardKey)) {
    // Capture mode shows the capture field and the four toggles and hides the second combo. Any
    // other mode lists the built-in keys of that category in the second combo.
    const bool capture = choice == kKeyboardModeCapture;
    for (unsigned id : {kCaptureField, kToggleCtrl, kToggleWin, kToggleAlt, kToggleShift}) {
      if (Tessel::MControl* c = m_host.Control(id)) c->SetVisible(capture ? 1 : 0);
    }
    second->SetVisible(capture ? 0 : 1);
    second->DelAllItems();
    if (!capture) {
      int index = 0;
      for (const BuiltInKey& key : BuiltInKeyTable()) {
        // The data is the entry's index in BuiltInKeyTable, which Apply uses to look the entry up
        // again. For example, if entries 0 to 2 are of category 1 and entry 3 is of category 2,
        // choosing 2 adds one item with data 3.
        if (key.category == choice) second->AddItem(key.name.c_str(), index);
        ++index;
      }
      second->SetCurSel(0);
    }
  } else if (type == static_cast<int>(KeyFunctionType::Shortcut)) {
    second->DelAllItems();
    for (const ShortcutGroup& group : ShortcutGroups()) {
      // Only the group whose number equals the first combo's data adds its entries.
      if (group.group != choice) continue;
      for (const ShortcutEntry& e : group.entries) second->AddItem(plat::LanText(e.text_id).c_str(), e.value);
    }
    second->SetCurSel(0);
  }
}

void KeyPage::ShowStored() {
  const AssignmentDisplay d = ShowStoredAssignment(m_host.Store(), m_host.GetProfileId(), m_key_code);
  auto* types = dynamic_cast<Tessel::KeyFuncType*>(m_host.Control(kTypeList));
  // When ShowStoredAssignment gives no preselection, the type list is cleared and every value
  // control is hidden.
  if (!d.preselect) {
    if (types != nullptr) types->SetSelectItem(-1);
    ShowType(-1);
    return;
  }
  if (types != nullptr) types->SetCurData(d.type);
  SetPictureLabel(m_key_code, d.picture_desc);
  // ShowType resets the controls to their defaults, so it must run before the stored values are
  // put into them.
  ShowType(d.type);
  auto* first = dynamic_cast<Tessel::MComboBox*>(m_host.Control(kFirstCombo));
  switch (static_cast<KeyFunctionType>(d.type)) {
    case KeyFunctionType::MouseButton:
    case KeyFunctionType::Multimedia:
      if (auto* values = dynamic_cast<Tessel::KeyFuncType*>(m_host.Control(kValueList)))
        values->SetCurData(d.list_value);
      break;
    case KeyFunctionType::KeyboardKey:
      SetToggle(kToggleCtrl, d.toggles.ctrl);
      SetToggle(kToggleShift, d.toggles.shift);
      SetToggle(kToggleAlt, d.toggles.alt);
      SetToggle(kToggleWin, d.toggles.win);
      m_capture.Show(d.captured_vk, d.capture_text);
      break;
    case KeyFunctionType::Macro:
      if (first != nullptr) first->SelectData(d.macro_id);
      for (unsigned r = 0; r < 4; ++r) {
        if (auto* radio = dynamic_cast<Tessel::CCheckButton*>(m_host.Control(kPlayRadioFirst + r))) {
          radio->SetCheck(static_cast<int>(r) == d.play_radio);
        }
      }
      SetFieldText(kRepeatCount, d.count_text);
      break;
    case KeyFunctionType::Shortcut:
      if (first != nullptr) first->SelectData(d.shortcut_group);
      // The second combo must hold the chosen group's entries before shortcut_value can be
      // selected in it.
      OnFirstComboChanged();
      if (auto* second = dynamic_cast<Tessel::MComboBox*>(m_host.Control(kSecondCombo)))
        second->SelectData(d.shortcut_value);
      break;
    case KeyFunctionType::LaunchProgram:
    case KeyFunctionType::OpenWebPage:
      SetFieldText(kNameField, d.name_field);
      m_program_path = d.program_path;
      break;
    case KeyFunctionType::SendText:
      if (first != nullptr) first->SelectData(d.text_id);
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------------------------
// Notifications

long KeyPage::OnControlMessage(unsigned id, unsigned code, unsigned wParam, long) {
  switch (id) {
    case kMousePicture:
      if (code == Tessel::NOTIFY_CLICKED) SelectButton();
      return 1;
    case kTypeList:
      if (code == Tessel::NOTIFY_CLICKED) ShowType(SelectedType());
      return 1;
    case kFirstCombo:
      if (code == Tessel::NOTIFY_CLICKED) OnFirstComboChanged();
      return 1;
    case kApply:
      if (code == Tessel::NOTIFY_CLICKED) Apply();
      return 1;
    case kRestore:
      if (code == Tessel::NOTIFY_CLICKED) RestoreDefault();
      return 1;
    case kCaptureField:
      m_capture.OnFieldMessage(code, wParam);
      return 1;
    case kRepeatCount:
      if (code == Tessel::NOTIFY_EDIT_CLOSED) NormaliseCount();
      return 1;
    case kChooseProgram:
      if (code == Tessel::NOTIFY_CLICKED) ChooseProgram();
      return 1;
    case kMacroLink:
      if (code == Tessel::NOTIFY_CLICKED) m_host.ShowMacroPage();
      return 1;
    default:
      return 0;
  }
}

void KeyPage::SelectButton() {
  auto* picture = dynamic_cast<Tessel::MouseCtrl*>(m_host.Control(kMousePicture));
  if (picture == nullptr) return;
  // Item 0 is refused with a message and the selection moves to item 1. That button's stored
  // assignment is then shown.
  if (picture->GetSelectItem() == 0) {
    // The first button (the primary click) keeps its function.
    m_host.AskMessageBox(key_text::kFirstButtonTitle, key_text::kFirstButtonText, 0);
    picture->SetSelectItem(1);
  }
  const int selected = picture->GetSelectItem();
  if (selected < 0) return;
  m_key_code = picture->GetItemKeyValue(selected);
  ShowStored();
}

void KeyPage::CaptureKey(int vk) { m_capture.Capture(vk); }

bool KeyPage::AcceptsKey(int vk) const {
  // Keys are only accepted while the keyboard-key type is selected. Shift, Ctrl and Alt are always
  // refused because the toggles carry them.
  return SelectedType() == static_cast<int>(KeyFunctionType::KeyboardKey) && !IsToggleKey(vk);
}

void KeyPage::NormaliseCount() {
  const std::wstring text = FieldText(kRepeatCount);
  const int n = text.empty() ? 0 : plat::ParseDecimal(text);
  const int clamped = std::clamp(n, kMacroRepeatMin, kMacroRepeatMax);
  // An empty field becomes kMacroRepeatMin. A number outside kMacroRepeatMin to kMacroRepeatMax is
  // replaced by the nearer bound. A number within range is left as typed.
  if (clamped != n || text.empty()) SetFieldText(kRepeatCount, plat::FormatW(L"%d", clamped));
}

void KeyPage::ChooseProgram() {
  const std::wstring path = m_host.ChooseProgramFile();
  if (path.empty()) return;
  m_program_path = path;
  // Only the part after the last '/' is shown, for example "tool" for "/usr/bin/tool", while
  // m_program_path keeps the full path.
  const std::size_t slash = path.find_last_of(L'/');
  SetFieldText(kNameField, slash == std::wstring::npos ? path : path.substr(slash + 1));
}

// ---------------------------------------------------------------------------------------------
// Apply and restore

void KeyPage::Apply() {
  const int type = SelectedType();
  const int profile = m_host.GetProfileId();
  SettingsStore& store = m_host.Store();
  auto* first = dynamic_cast<Tessel::MComboBox*>(m_host.Control(kFirstCombo));
  auto* second = dynamic_cast<Tessel::MComboBox*>(m_host.Control(kSecondCombo));
  // No selection gives 0 for the first combo and -1 for the second. -1 fails the keyboard range
  // check and the shortcut's > 0 test.
  const int firstData = first != nullptr && first->GetCurSel() >= 0 ? static_cast<int>(first->GetCurData()) : 0;
  const int secondData = second != nullptr && second->GetCurSel() >= 0 ? static_cast<int>(second->GetCurData()) : -1;
  std::optional<KeyMacroData> row;
  bool needsReference = false;  // the row refers to a program, web page or text by id
  switch (static_cast<KeyFunctionType>(type)) {
    case KeyFunctionType::Default: {
      // An answer of 2 leaves without storing anything.
      if (m_host.AskMessageBox(key_text::kDefaultTitle, key_text::kDefaultText, 4) == 2) return;
      // A key with no default leaves row empty, and Apply returns without a message.
      for (const DefaultKeyAssignment& key : m_host.DefaultKeys()) {
        if (key.key_code != m_key_code) continue;
        const int text = plat::ParseDecimal(key.macro_desc);
        row = DefaultAssignment(profile, m_key_code, key.macro_value, text);
        SetPictureLabel(m_key_code, plat::LanText(text));
      }
      break;
    }
    case KeyFunctionType::MouseButton:
    case KeyFunctionType::Multimedia: {
      auto* values = dynamic_cast<Tessel::KeyFuncType*>(m_host.Control(kValueList));
      if (values == nullptr || values->GetSelectItem() < 0) return;
      row = type == static_cast<int>(KeyFunctionType::MouseButton)
                ? MouseButtonAssignment(profile, m_key_code, values->GetCurData())
                : MultimediaAssignment(profile, m_key_code, values->GetCurData());
      break;
    }
    case KeyFunctionType::KeyboardKey: {
      if (firstData == kKeyboardModeCapture) {
        ModifierToggles t{Toggle(kToggleCtrl), Toggle(kToggleShift), Toggle(kToggleAlt), Toggle(kToggleWin)};
        row = CapturedKeyAssignment(profile, m_key_code, m_capture.Key(), m_capture.Text(), t);
      } else if (secondData >= 0 && secondData < static_cast<int>(BuiltInKeyTable().size())) {
        row = ListedKeyAssignment(profile, m_key_code, BuiltInKeyTable()[secondData]);
      }
      break;
    }
    case KeyFunctionType::Macro: {
      if (first == nullptr || first->GetCurSel() < 0) return;
      int radio = 0;
      for (unsigned r = 0; r < 4; ++r) {
        auto* button = dynamic_cast<Tessel::CCheckButton*>(m_host.Control(kPlayRadioFirst + r));
        // The last checked radio wins. With none checked, the value is 0.
        if (button != nullptr && button->GetCheck()) radio = static_cast<int>(r);
      }
      // With the fourth radio checked, an empty count is set to "1" before MacroAssignment reads
      // it.
      if (radio == 3 && FieldText(kRepeatCount).empty()) SetFieldText(kRepeatCount, L"1");
      row = MacroAssignment(profile, m_key_code, firstData, std::wstring(first->GetItemText(first->GetCurSel())), radio,
                            FieldText(kRepeatCount));
      break;
    }
    case KeyFunctionType::Shortcut:
      // A second-combo value of 0 stores nothing, just like no selection.
      if (secondData > 0) row = ShortcutAssignment(profile, m_key_code, secondData);
      break;
    case KeyFunctionType::Disabled:
      row = DisabledAssignment(profile, m_key_code);
      break;
    case KeyFunctionType::LaunchProgram:
      // needsReference is worked out from the fields before the builder runs. Only the builders
      // that take the store can come back empty for a filled-in entry.
      needsReference = !FieldText(kNameField).empty() && !m_program_path.empty();
      row = LaunchProgramAssignment(store, profile, m_key_code, FieldText(kNameField), m_program_path);
      break;
    case KeyFunctionType::OpenWebPage:
      needsReference = !FieldText(kNameField).empty();
      row = OpenWebPageAssignment(store, profile, m_key_code, FieldText(kNameField));
      break;
    case KeyFunctionType::SendText: {
      if (first == nullptr || first->GetCurSel() < 0) return;
      TextInfo text;
      text.text_id = firstData;
      text.name = std::wstring(first->GetItemText(first->GetCurSel()));
      store.GetTextName(firstData, text.name);
      needsReference = true;
      row = SendTextAssignment(profile, m_key_code, text);
      break;
    }
  }
  if (!row) {
    // Filled in but refused by a writable store: no id is left that the mouse's record can carry.
    if (needsReference && !store.IsReadOnly()) {
      m_host.AskMessageBox(key_text::kFirstButtonTitle, key_text::kNoReferenceLeft, 0);
    }
    return;
  }
  // A keyboard key's label comes straight from the new row. Other types are re-read through
  // ShowStored. The device write is queued even when SaveKeyMacro returns 0 or less.
  if (store.SaveKeyMacro(*row) > 0) {
    if (type == static_cast<int>(KeyFunctionType::KeyboardKey)) {
      SetPictureLabel(m_key_code, row->macro_desc);
    } else {
      ShowStored();
    }
  }
  m_host.QueueDeviceTask(DeviceTask::WriteKeys);
}

void KeyPage::RestoreDefault() {
  for (const DefaultKeyAssignment& key : m_host.DefaultKeys()) {
    if (key.key_code == m_key_code) SetPictureLabel(m_key_code, plat::LanText(plat::ParseDecimal(key.macro_desc)));
  }
  // Restore stores a MouseButton row with value 0 for this key. ShowStored then shows what the
  // store now holds.
  m_host.Store().SaveKeyMacro(MakeKeyAssignment(m_host.GetProfileId(), m_key_code, KeyFunctionType::MouseButton, 0));
  ShowStored();
  m_host.QueueDeviceTask(DeviceTask::WriteKeys);
}

// ---------------------------------------------------------------------------------------------
// Control access

int KeyPage::SelectedType() const {
  auto* types = dynamic_cast<Tessel::KeyFuncType*>(m_host.Control(kTypeList));
  // -1 means nothing is selected. It flows into ControlsOfType, FillFirstCombo and Apply as a type
  // that matches no case.
  return types != nullptr && types->GetSelectItem() >= 0 ? types->GetCurData() : -1;
}

std::wstring KeyPage::FieldText(unsigned id) const {
  auto* edit = dynamic_cast<Tessel::MEdit*>(m_host.Control(id));
  return edit != nullptr ? std::wstring(edit->GetEditText()) : std::wstring();
}

void KeyPage::SetFieldText(unsigned id, const std::wstring& text) {
  if (auto* edit = dynamic_cast<Tessel::MEdit*>(m_host.Control(id))) edit->SetEditText(text.c_str());
}

bool KeyPage::Toggle(unsigned id) const {
  auto* toggle = dynamic_cast<Tessel::MButton3*>(m_host.Control(id));
  // A missing control reads as off.
  return toggle != nullptr && toggle->GetCheck() != 0;
}

void KeyPage::SetToggle(unsigned id, bool on) {
  if (auto* toggle = dynamic_cast<Tessel::MButton3*>(m_host.Control(id))) toggle->SetCheck(on ? 1 : 0);
}
