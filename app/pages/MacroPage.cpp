/*
 * Drives the macro page: a list of the stored macros and an event list of the selected one, both
 * kept in step with the settings store. Selecting an entry loads its delay settings and events
 * through LoadMacro. Every edit of the event list or the delay radios goes through Save, which
 * reads the controls back, stores the macro and its items together and queues a macro write to the
 * device. Recording starts input capture from the host, runs each raw input through the decoder
 * and recorder and appends the events that result, with the other controls disabled until it
 * stops. All control notifications arrive through OnControlMessage, which routes menu items and
 * clicks to the handlers.
 */
#include "app/pages/MacroPage.h"

#include <algorithm>
#include <cwchar>
#include <utility>

#include "app/pages/LibraryAssignments.h"
#include "app/pages/MacroPageIds.h"
#include "exchange/ImportedSettingsSink.h"
#include "exchange/MacroFile.h"
#include "keys/KeyConversions.h"
#include "platform/os/Format.h"
#include "platform/os/Language.h"
#include "platform/os/TextConvert.h"
#include "store/SettingsStore.h"
#include "tessel/controls/CRadioButton.h"
#include "tessel/controls/CRecordList.h"
#include "tessel/controls/MButton.h"
#include "tessel/controls/MComboBox.h"
#include "tessel/controls/MEdit.h"
#include "tessel/controls/MacroList.h"
#include "tessel/core/Notifications.h"

using namespace macro_id;

namespace {

// Upper bound of the numbered name search in OnNew: if names 1 through 999 are all in the list,
// the new macro gets number 1000.
constexpr int kMaxNameTries = 1000;
// Item data of the insert-position combo; OnInsert compares the selected item's data with
// kInsertAfter, so the two values must differ.
constexpr int kInsertBefore = 0;
constexpr int kInsertAfter = 1;
// Stored delay_type values; they also index kDelayRadios, so their order must match that array.
constexpr int kDelayTypeNone = 0, kDelayTypeRecorded = 1, kDelayTypeUniform = 2;
constexpr int kPlainDelay = 10;  // the delay_time stored with the first two delay types
// Key code of the insert menu's key pair, shown with the text A.
constexpr int kKeyA = 65;
// Button code of the insert menu's button pair, the same code as the LB entry of kButtons.
constexpr int kLeftButton = 1;

// The mouse buttons of the insert panel: code and the text the event list shows.
struct ButtonEvent {
  int code;
  const wchar_t* name;
};
// Combo rows 0 to 4 get consecutive texts from kFirstButton, so row i must describe kButtons[i].
// The codes are not ascending, so OnInsert looks a button up by its code, not by its row.
constexpr ButtonEvent kButtons[] = {{1, L"LB"}, {2, L"RB"}, {4, L"MB"}, {16, L"Forward"}, {8, L"Backward"}};

// Indexed by the clamped delay_type, so a stored type of 0, 1 or 2 checks the matching radio.
constexpr unsigned kDelayRadios[] = {kNoDelay, kRecordedDelay, kUniformDelay};
// CheckedInsertKind returns the first checked radio in this order.
constexpr unsigned kInsertRadios[] = {kInsertKey, kInsertButton, kInsertWheel, kInsertDelay};

// The arrow prefixes mark the down and the up event of a pair in the event list's text.
std::wstring DownText(const std::wstring& name) {
  return L"↓  " + name;
}
std::wstring UpText(const std::wstring& name) {
  return L"↑  " + name;
}

// wcstol stops at the first non-digit, so "12ab" gives 12 and empty or non-numeric text gives 0.
int ParseNumber(const std::wstring& text) {
  return static_cast<int>(std::wcstol(text.c_str(), nullptr, 10));
}

// compare cuts the length to the text, so a text shorter than the prefix compares unequal and
// gives false.
bool StartsWith(const std::wstring& text, const std::wstring& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// The import reports its macro write to the page's host.
class HostTasks : public ImportedSettingsSink {
 public:
  explicit HostTasks(PageHost& host) : m_host(host) {}
  // The flag is ignored: any profile write queues a full device write.
  void QueueProfileWrite(bool) override { m_host.QueueDeviceTask(DeviceTask::WriteAll); }
  void QueueMacroWrite() override { m_host.QueueDeviceTask(DeviceTask::WriteMacros); }

 private:
  PageHost& m_host;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Names

std::wstring MacroPage::ShownName(const std::wstring& stored) {
  // Only the display swaps the stored prefix for the current language's word, so "Macro 3" shows
  // as that word followed by " 3". substr(1) drops the one wide character of the first prefix, and
  // substr(5) drops the five letters of the second.
  if (StartsWith(stored, L"宏")) return plat::LanText(macro_text::kMacro) + stored.substr(1);
  if (StartsWith(stored, L"Macro")) return plat::LanText(macro_text::kMacro) + stored.substr(5);
  return stored;
}

// ---------------------------------------------------------------------------------------------
// Controls

void MacroPage::InitControls() {
  // Row 0 is before and row 1 is after; SetCurSel(1) makes insertion after the selection the
  // default.
  if (auto* position = dynamic_cast<Tessel::MComboBox*>(m_host.Control(kInsertPosition))) {
    position->DelAllItems();
    position->AddItem(plat::LanText(macro_text::kBefore).c_str(), kInsertBefore);
    position->AddItem(plat::LanText(macro_text::kAfter).c_str(), kInsertAfter);
    position->SetCurSel(1);
  }
  if (auto* buttons = dynamic_cast<Tessel::MComboBox*>(m_host.Control(kButtonCombo))) {
    buttons->DelAllItems();
    // Each row's item data is a button code, which OnInsert reads back with GetCurData.
    for (int i = 0; i < 5; ++i) buttons->AddItem(plat::LanText(macro_text::kFirstButton + i).c_str(), kButtons[i].code);
    buttons->SetCurSel(0);
  }
  // Both delay edits take digits only, at most five, so a typed value stays below 100000 before it
  // is clamped.
  for (unsigned id : {kUniformDelayEdit, kDelayEdit}) {
    if (auto* edit = dynamic_cast<Tessel::MEdit*>(m_host.Control(id))) {
      edit->SetNumberOnly(1);
      edit->SetLimitText(5);
    }
  }
  m_key_field.InitControl();
  if (auto* key = dynamic_cast<Tessel::MEdit*>(m_host.Control(kKeyEdit))) {
    key->SetTipInfo(plat::LanText(macro_text::kKeyTip).c_str());
  }
  // Starts with the uniform delay edit disabled and the key kind chosen; the counter shows
  // whatever the event list holds now.
  SetDelayEditEnabled(false, L"");
  ChooseInsertKind(kInsertKey);
  UpdateCounter();
}

void MacroPage::ApplyLanguage() {
  // Each row keeps its macro id as item data, so the shown name is rebuilt from the stored name; a
  // row whose macro is missing from the store keeps its text.
  if (auto* list = dynamic_cast<Tessel::MacroList*>(m_host.Control(kList))) {
    for (int row = 0; row < list->GetItemCount(); ++row) {
      MacroData data;
      if (m_host.Store().GetMacro(static_cast<int>(list->GetItemData(row)), data)) {
        list->ModifyItemString(row, ShownName(data.name).c_str());
      }
    }
  }
  if (auto* key = dynamic_cast<Tessel::MEdit*>(m_host.Control(kKeyEdit))) {
    key->SetTipInfo(plat::LanText(macro_text::kKeyTip).c_str());
  }
  if (auto* position = dynamic_cast<Tessel::MComboBox*>(m_host.Control(kInsertPosition))) {
    // The texts are replaced in place, so the selection and the item data stay.
    position->SetItemText(0, plat::LanText(macro_text::kBefore).c_str());
    position->SetItemText(1, plat::LanText(macro_text::kAfter).c_str());
  }
  if (auto* buttons = dynamic_cast<Tessel::MComboBox*>(m_host.Control(kButtonCombo))) {
    for (int i = 0; i < 5; ++i) buttons->SetItemText(i, plat::LanText(macro_text::kFirstButton + i).c_str());
  }
}

int MacroPage::SelectedMacro() {
  auto* list = dynamic_cast<Tessel::MacroList*>(m_host.Control(kList));
  // The list's item data is the macro id; with no list or no selection the result is 0, and
  // callers treat ids <= 0 as no macro.
  return list != nullptr && list->GetCurSel() >= 0 ? list->GetCurData() : 0;
}

int MacroPage::EventCount() {
  auto* events = dynamic_cast<Tessel::CRecordList*>(m_host.Control(kEvents));
  return events != nullptr ? events->GetItemCount() : 0;
}

void MacroPage::UpdateCounter() {
  if (auto* counter = dynamic_cast<Tessel::MControlFont*>(m_host.Control(kCounter))) {
    // For 12 events this shows 12/200.
    counter->SetTitle(plat::FormatW(L"%d/%d", EventCount(), kMaxEvents).c_str());
  }
}

void MacroPage::SetDelayEditEnabled(bool enabled, const std::wstring& text) {
  if (auto* edit = dynamic_cast<Tessel::MEdit*>(m_host.Control(kUniformDelayEdit))) {
    edit->SetEnabled(enabled ? 1 : 0);
    // Disabling leaves the text as it was; only enabling writes the given text.
    if (enabled) edit->SetEditText(text.c_str());
  }
}

unsigned MacroPage::CheckedInsertKind() {
  for (unsigned id : kInsertRadios) {
    if (auto* radio = dynamic_cast<Tessel::CRadioButton*>(m_host.Control(id)); radio && radio->GetCheck()) return id;
  }
  // If no insert radio is checked or found, inserting by key is assumed.
  return kInsertKey;
}

// ---------------------------------------------------------------------------------------------
// The macro list

void MacroPage::Refresh() {
  // Id 0 asks for no particular macro, so FillList selects the first row.
  FillList(0);
}

void MacroPage::FillList(int selectId) {
  auto* list = dynamic_cast<Tessel::MacroList*>(m_host.Control(kList));
  auto* events = dynamic_cast<Tessel::CRecordList*>(m_host.Control(kEvents));
  if (list == nullptr) return;
  list->DeleteAllItems();
  // The event list is cleared with the macro list, so it never shows events of a macro that is no
  // longer selected.
  if (events != nullptr) events->DeleteAllItems();
  std::vector<MacroData> macros;
  m_host.Store().ListMacros(macros);
  for (const MacroData& macro : macros)
    list->AddString(ShownName(macro.name).c_str(), static_cast<long>(macro.macro_id), 0);
  if (!macros.empty()) {
    // SetCurData gives the row holding the id or a negative value, and then row 0 is selected. A
    // selectId of 0 skips the search.
    const int row = selectId > 0 ? list->SetCurData(selectId) : -1;
    if (row < 0) list->SetCurSel(0);
    LoadMacro(static_cast<int>(list->GetCurData()));
  }
  // This also runs for an empty store, and the counter then reads 0/200.
  UpdateCounter();
}

void MacroPage::LoadMacro(int macroId) {
  // The uniform edit is disabled first and enabled again only for a uniform macro, so a missing
  // macro leaves it disabled and the event list untouched.
  SetDelayEditEnabled(false, L"");
  MacroData data;
  if (!m_host.Store().GetMacro(macroId, data)) return;
  // An out-of-range stored type is clamped, so 7 becomes 2 (uniform) and -1 becomes 0, and the
  // index stays inside kDelayRadios.
  const int type = std::clamp(data.delay_type, kDelayTypeNone, kDelayTypeUniform);
  if (auto* radio = dynamic_cast<Tessel::CRadioButton*>(m_host.Control(kDelayRadios[type]))) {
    radio->SetCheck(1);
    radio->UncheckGroup();
  }
  if (type == kDelayTypeUniform) SetDelayEditEnabled(true, std::to_wstring(data.delay_time));
  auto* events = dynamic_cast<Tessel::CRecordList*>(m_host.Control(kEvents));
  if (events == nullptr) return;
  events->DeleteAllItems();
  std::vector<MacroItem> items;
  m_host.Store().ListMacroItems(macroId, items);
  // Events are added in the store's order; Save writes record_index from the row, so the row order
  // is the macro's order.
  for (const MacroItem& item : items) events->AddString(item.desc, item.type, item.value, item.delay_time);
  UpdateCounter();
}

void MacroPage::OnNew() {
  auto* list = dynamic_cast<Tessel::MacroList*>(m_host.Control(kList));
  if (list == nullptr) return;
  const std::wstring word = plat::LanText(macro_text::kMacro);
  // A fallback name with number kMaxNameTries, used only when every number from 1 to 999 is taken.
  std::wstring name = plat::FormatW(L"%ls %d", word.c_str(), kMaxNameTries);
  for (int n = 1; n < kMaxNameTries; ++n) {
    const std::wstring candidate = plat::FormatW(L"%ls %d", word.c_str(), n);
    // The search compares against the shown row texts, which use the same translated word that
    // builds the candidate.
    if (list->FindString(candidate.c_str()) < 0) {
      name = candidate;
      break;
    }
  }
  const int id = m_host.Store().AddMacro(name);
  // A non-positive id means the store refused; the list is left alone, but LibraryChanged is still
  // signalled.
  if (id > 0) {
    const int row = list->AddString(ShownName(name).c_str(), static_cast<long>(id), 0);
    // The new row is selected and loaded, so the edits that follow save into it.
    list->SetCurSel(row);
    LoadMacro(id);
  }
  m_host.LibraryChanged();
}

void MacroPage::OnDuplicate() {
  auto* list = dynamic_cast<Tessel::MacroList*>(m_host.Control(kList));
  const int source = SelectedMacro();
  MacroData data;
  if (list == nullptr || source <= 0 || !m_host.Store().GetMacro(source, data)) return;
  // The copy's name is the source name followed by a space and the translated copy word.
  data.name += plat::FormatW(L" %ls", plat::LanText(macro_text::kCopy).c_str());
  // The copy keeps the source's delay settings. Its row is appended but not selected, so the
  // source stays loaded.
  const int id = m_host.Store().AddMacro(data);
  if (id > 0) {
    list->AddString(ShownName(data.name).c_str(), static_cast<long>(id), 0);
    std::vector<MacroItem> items;
    m_host.Store().ListMacroItems(source, items);
    // The source's events are copied by pointing each item at the new id.
    for (MacroItem& item : items) item.macro_id = id;
    m_host.Store().AddMacroItems(items);
  }
  m_host.LibraryChanged();
}

void MacroPage::OnDelete() {
  auto* list = dynamic_cast<Tessel::MacroList*>(m_host.Control(kList));
  const int row = list != nullptr ? list->GetCurSel() : -1;
  const int id = SelectedMacro();
  // The row must be valid and the store delete must succeed before the list changes; a failed
  // delete leaves everything as it was.
  if (row < 0 || id <= 0 || !m_host.Store().DeleteMacro(id)) return;
  list->DeleteItem(row);
  // The buttons that played it get their default function back in every profile.
  library_assignments::Remove(m_host.Store(), KeyFunctionType::Macro, id);
  if (auto* events = dynamic_cast<Tessel::CRecordList*>(m_host.Control(kEvents))) events->DeleteAllItems();
  // The entry above takes the selection and shows its own events: an empty list under another
  // macro's name would be saved over its events by the next edit.
  if (list->GetItemCount() > 0) {
    // The row above the deleted one takes the selection, or row 0 when the first row was deleted;
    // deleting row 3 selects row 2.
    list->SetCurSel(row > 0 ? row - 1 : 0);
    LoadMacro(SelectedMacro());
  }
  m_host.LibraryChanged();
  UpdateCounter();
  // The mouse addresses macros by their place in the image: the macros behind the deleted one
  // move up, so the buttons are written again with the image.
  m_host.QueueDeviceTask(DeviceTask::WriteMacros);
  m_host.QueueDeviceTask(DeviceTask::WriteKeys);
}

void MacroPage::OnRename(int row) {
  auto* list = dynamic_cast<Tessel::MacroList*>(m_host.Control(kList));
  // The row comes from the edit-closed notification's lParam and is checked against the list's
  // range.
  if (list == nullptr || row < 0 || row >= list->GetItemCount()) return;
  const int id = static_cast<int>(list->GetItemData(row));
  SettingsStore& store = m_host.Store();
  const std::wstring name = list->GetItemText(row);
  // An emptied name is refused: the row gets its stored name back and nothing is renamed.
  if (name.empty()) {
    MacroData data;
    if (store.GetMacro(id, data)) list->ModifyItemString(row, ShownName(data.name).c_str());
    return;
  }
  // The typed text is stored as it is, so a kept translated word is saved in place of the stored
  // prefix.
  library_assignments::Rename(store, KeyFunctionType::Macro, id, name);
  store.RenameMacro(id, name);
  m_host.LibraryChanged();
}

// ---------------------------------------------------------------------------------------------
// Macro files

void MacroPage::OnImport() {
  const std::wstring path = m_host.ChooseMacroFile(false);
  // An empty path ends the import with no change.
  if (path.empty()) return;
  HostTasks tasks(m_host);
  const MacroFile::ImportResult result =
      MacroFile(m_host.Store()).Import(path, tasks, L" " + plat::LanText(macro_text::kImport));
  // An unreadable file changes nothing; a read file with no new macro id still saves and signals a
  // library change.
  if (!result.read) return;
  if (result.macro_id > 0) {
    if (auto* list = dynamic_cast<Tessel::MacroList*>(m_host.Control(kList))) {
      list->AddString(ShownName(result.name).c_str(), static_cast<long>(result.macro_id), 0);
    }
  }
  // Save stores the selected macro, not the imported one, which is appended without being
  // selected.
  Save();
  m_host.LibraryChanged();
}

void MacroPage::OnExport() {
  const int id = SelectedMacro();
  if (id <= 0) return;
  const std::wstring path = m_host.ChooseMacroFile(true);
  if (path.empty()) return;
  MacroFile(m_host.Store()).Export(id, path);
}

// ---------------------------------------------------------------------------------------------
// Delays

void MacroPage::OnDelayRadio(unsigned id) {
  if (auto* radio = dynamic_cast<Tessel::CRadioButton*>(m_host.Control(id))) {
    radio->SetCheck(1);
    radio->UncheckGroup();
  }
  if (id == kUniformDelay) {
    // Switching to uniform fills the edit with kMinUniformDelay (10) rather than a stored value,
    // and the Save below stores that value.
    SetDelayEditEnabled(true, std::to_wstring(kMinUniformDelay));
  } else {
    SetDelayEditEnabled(false, L"");
  }
  Save();
}

void MacroPage::NormaliseUniformDelay() {
  auto* edit = dynamic_cast<Tessel::MEdit*>(m_host.Control(kUniformDelayEdit));
  if (edit == nullptr) return;
  const int typed = ParseNumber(edit->GetEditText());
  // A typed 5 becomes 10 and 20000 becomes 10000, each shown with the range message. A typed
  // "0050" parses to 50, which is in range, but its text differs, so it is rewritten to "50" with
  // no message.
  const int value = std::clamp(typed, kMinUniformDelay, kMaxUniformDelay);
  if (value != typed || edit->GetEditText() != std::to_wstring(value)) {
    edit->SetEditText(std::to_wstring(value).c_str());
    edit->SetTipInfo(std::to_wstring(value).c_str());
    if (value != typed) m_host.AskMessageBox(macro_text::kUniformDelayTitle, macro_text::kUniformDelayRange, 0);
  }
  // This saves even when nothing changed, so closing the edit always stores the macro.
  Save();
}

void MacroPage::NormaliseInsertDelay() {
  auto* edit = dynamic_cast<Tessel::MEdit*>(m_host.Control(kDelayEdit));
  if (edit == nullptr) return;
  const int typed = ParseNumber(edit->GetEditText());
  // Clamps to 1..kMaxInsertDelay with no message. Save does not read this edit, so nothing is
  // stored here.
  const int value = std::clamp(typed, 1, kMaxInsertDelay);
  if (edit->GetEditText() != std::to_wstring(value)) edit->SetEditText(std::to_wstring(value).c_str());
}

// ---------------------------------------------------------------------------------------------
// Inserting and moving events

void MacroPage::ChooseInsertKind(unsigned id) {
  // Each insert radio is set explicitly: checked for id, cleared for the rest.
  for (unsigned radio : kInsertRadios) {
    if (auto* button = dynamic_cast<Tessel::CRadioButton*>(m_host.Control(radio)))
      button->SetCheck(radio == id ? 1 : 0);
  }
  auto show = [this](unsigned control, bool visible) {
    if (Tessel::MControl* c = m_host.Control(control)) c->SetVisible(visible ? 1 : 0);
  };
  // For the wheel kind only the radios change; the visible field and the key field stay as they
  // were.
  if (id == kInsertWheel) return;
  show(kKeyEdit, id == kInsertKey);
  show(kButtonCombo, id == kInsertButton);
  show(kDelayEdit, id == kInsertDelay);
  if (id != kInsertKey) m_key_field.Stop();
  // Each kind resets its own field: key clears the taken key, button selects the first button and
  // delay writes 10.
  if (id == kInsertKey) {
    m_key_field.Clear();
  } else if (id == kInsertButton) {
    if (auto* buttons = dynamic_cast<Tessel::MComboBox*>(m_host.Control(kButtonCombo))) buttons->SetCurSel(0);
  } else if (id == kInsertDelay) {
    if (auto* delay = dynamic_cast<Tessel::MEdit*>(m_host.Control(kDelayEdit))) delay->SetEditText(L"10");
  }
}

void MacroPage::InsertPair(const Event& down, const Event& up, bool after) {
  auto* events = dynamic_cast<Tessel::CRecordList*>(m_host.Control(kEvents));
  if (events == nullptr) return;
  const int selected = events->GetCurSel();
  // With no event selected the pair goes to the end. Otherwise down goes at the selection (before)
  // or one past it (after), with up right behind it, so selected row 4 with after gives rows 5 and
  // 6.
  if (selected < 0) {
    events->AddString(down.text, down.type, down.value, down.delay);
    events->AddString(up.text, up.type, up.value, up.delay);
  } else {
    const int at = after ? selected + 1 : selected;
    events->InsertString(at, down.text, down.type, down.value, down.delay);
    events->InsertString(at + 1, up.text, up.type, up.value, up.delay);
  }
  // The pair is not saved here; callers save after it.
  UpdateCounter();
}

void MacroPage::OnInsert() {
  // With no macro selected there is nothing to save into, so inserting is refused.
  if (SelectedMacro() <= 0) return;
  // A pair always fits whole: the list never holds more than kMaxEvents events.
  if (EventCount() + 2 > kMaxEvents) {
    m_host.AskMessageBox(macro_text::kRecordingTitle, macro_text::kTooManyEvents, 0);
    return;
  }
  auto* position = dynamic_cast<Tessel::MComboBox*>(m_host.Control(kInsertPosition));
  // Without the combo, insertion after the selection is the default.
  const bool after = position == nullptr || position->GetCurData() == kInsertAfter;
  const unsigned kind = CheckedInsertKind();
  if (kind == kInsertKey) {
    const int vk = m_key_field.Key();
    const std::wstring name = HidUsageName(VkToHidUsage(vk));
    // A key code of 0 means no key was taken. A key whose usage has no name is refused too,
    // because the name is the event's text.
    if (vk == 0 || name.empty()) {
      m_host.AskMessageBox(macro_text::kRecordingTitle, macro_text::kNoKeyToInsert, 0);
      return;
    }
    InsertPair({DownText(name), kKeyDown, vk}, {UpText(name), kKeyUp, vk}, after);
  } else if (kind == kInsertButton) {
    auto* buttons = dynamic_cast<Tessel::MComboBox*>(m_host.Control(kButtonCombo));
    const long code = buttons != nullptr ? buttons->GetCurData() : kButtons[0].code;
    const ButtonEvent* button =
        std::find_if(std::begin(kButtons), std::end(kButtons), [code](const ButtonEvent& b) { return b.code == code; });
    // An unknown code falls back to the first entry, so the text and the code always come from the
    // same entry.
    if (button == std::end(kButtons)) button = &kButtons[0];
    InsertPair({DownText(button->name), kButtonDown, button->code}, {UpText(button->name), kButtonUp, button->code},
               after);
  } else {
    return;  // wheel and delay entries are not events of their own
  }
  // Only an inserted pair reaches Save.
  Save();
}

void MacroPage::OnInsertMenu(long item) {
  if (SelectedMacro() <= 0) return;
  if (EventCount() + 2 > kMaxEvents) {
    m_host.AskMessageBox(macro_text::kRecordingTitle, macro_text::kTooManyEvents, 0);
    return;
  }
  // The menu pairs are fixed, key A or the left button, and are always inserted after the
  // selection.
  if (item == kItemInsertKeyPair) {
    InsertPair({DownText(L"A"), kKeyDown, kKeyA}, {UpText(L"A"), kKeyUp, kKeyA}, true);
  } else if (item == kItemInsertButtonPair) {
    InsertPair({DownText(L"LB"), kButtonDown, kLeftButton}, {UpText(L"LB"), kButtonUp, kLeftButton}, true);
  } else {
    return;
  }
  Save();
}

void MacroPage::OnMoveMenu(long item) {
  auto* events = dynamic_cast<Tessel::CRecordList*>(m_host.Control(kEvents));
  if (events == nullptr) return;
  // selected is negative with no selection; each move checks it, so nothing moves then.
  const int selected = events->GetCurSel();
  const int count = events->GetItemCount();
  switch (item) {
    case kItemToTop:
      // Row 0 is already on top, so only a lower row is moved.
      if (selected > 0) events->MoveTop(selected);
      break;
    case kItemUp:
      if (selected > 0) events->SwapItem(selected, selected - 1);
      break;
    case kItemDown:
      // Down and to-bottom need a row below, so with 5 events the last row, 4, stays where it is.
      if (selected >= 0 && selected + 1 < count) events->SwapItem(selected, selected + 1);
      break;
    case kItemToBottom:
      if (selected >= 0 && selected + 1 < count) events->MoveBottom(selected);
      break;
    case kItemDeleteAll:
      events->DeleteAllItems();
      break;
    default:
      // Unknown items return before the counter update and the save.
      return;
  }
  UpdateCounter();
  Save();
}

void MacroPage::OnDeleteEvent(bool all) {
  auto* events = dynamic_cast<Tessel::CRecordList*>(m_host.Control(kEvents));
  if (events == nullptr) return;
  if (all) {
    events->DeleteAllItems();
  } else {
    const int selected = events->GetCurSel();
    if (selected < 0) return;
    events->DeleteItem(selected);
  }
  Save();
  UpdateCounter();
}

void MacroPage::ShowEventMenu(bool insertMenu) {
  if (insertMenu) {
    m_host.ShowMenu(kMsgInsertMenu, {{kItemInsertKeyPair, macro_text::kInsertKeyPair},
                                     {kItemInsertButtonPair, macro_text::kInsertButtonPair}});
  } else {
    // The four move texts are consecutive ids starting at kMoveToTop, in the order top, up, down,
    // bottom.
    m_host.ShowMenu(kMsgMoveMenu, {{kItemToTop, macro_text::kMoveToTop},
                                   {kItemUp, macro_text::kMoveToTop + 1},
                                   {kItemDown, macro_text::kMoveToTop + 2},
                                   {kItemToBottom, macro_text::kMoveToTop + 3},
                                   {kItemDeleteAll, macro_text::kDeleteAll}});
  }
}

// ---------------------------------------------------------------------------------------------
// Saving

bool MacroPage::Save() {
  const int id = SelectedMacro();
  // With no macro selected, or one missing from the store, this returns false without queueing a
  // device write.
  if (id <= 0) return false;
  SettingsStore& store = m_host.Store();
  MacroData data;
  if (!store.GetMacro(id, data)) return false;
  auto checked = [this](unsigned radio) {
    auto* button = dynamic_cast<Tessel::CRadioButton*>(m_host.Control(radio));
    return button != nullptr && button->GetCheck() != 0;
  };
  if (checked(kUniformDelay)) {
    auto* edit = dynamic_cast<Tessel::MEdit*>(m_host.Control(kUniformDelayEdit));
    data.delay_type = kDelayTypeUniform;
    // The uniform type takes the edit's value clamped to 10..10000, and a missing edit gives 10.
    data.delay_time = std::clamp(edit != nullptr ? ParseNumber(edit->GetEditText()) : kMinUniformDelay,
                                 kMinUniformDelay, kMaxUniformDelay);
  } else {
    // Recorded is chosen whenever no-delay is not checked, which includes the case where no radio
    // is checked.
    data.delay_type = checked(kNoDelay) ? kDelayTypeNone : kDelayTypeRecorded;
    data.delay_time = kPlainDelay;
  }
  std::vector<MacroItem> items;
  if (auto* events = dynamic_cast<Tessel::CRecordList*>(m_host.Control(kEvents))) {
    for (int i = 0; i < events->GetItemCount(); ++i) {
      MacroItem item;
      item.macro_id = id;
      // record_index is the row, so the store keeps the list's order.
      item.record_index = i;
      std::wstring text;
      events->GetRecordInfo(i, text, item.type, item.value, item.delay_time);
      item.desc = text;
      items.push_back(std::move(item));
    }
  }
  // The macro and its items are written inside one RunAsOneUnit call, and the result is true only
  // if both writes report success.
  const bool saved = store.RunAsOneUnit([&] { return store.UpdateMacro(data) && store.ReplaceMacroItems(id, items); });
  // What could not be stored is not shown as stored: the list shows the macro as it is kept.
  if (!saved) LoadMacro(id);
  // The device write is queued even when storing failed.
  m_host.QueueDeviceTask(DeviceTask::WriteMacros);
  return saved;
}

// ---------------------------------------------------------------------------------------------
// Notifications

long MacroPage::OnControlMessage(unsigned id, unsigned code, unsigned wParam, long lParam) {
  // The first switch handles sources that act on several codes: the menus, the two lists and the
  // edits. Every other control reacts only to clicks.
  switch (id) {
    case kMsgListMenu:
      if (lParam == kItemDuplicate) OnDuplicate();
      if (lParam == kItemDelete) OnDelete();
      if (lParam == kItemRename) {
        // Starts the list's in-place edit; the result arrives later as NOTIFY_EDIT_CLOSED with the
        // row in lParam.
        if (auto* list = dynamic_cast<Tessel::MacroList*>(m_host.Control(kList))) list->ShowEdit();
      }
      return 1;
    case kMsgInsertMenu:
      OnInsertMenu(lParam);
      return 1;
    case kMsgMoveMenu:
      OnMoveMenu(lParam);
      return 1;
    case kList:
      // A click loads the selected macro without saving first; each edit has already been saved.
      if (code == Tessel::NOTIFY_CLICKED) LoadMacro(SelectedMacro());
      if (code == Tessel::NOTIFY_EDIT_CLOSED) OnRename(static_cast<int>(lParam));
      if (code == Tessel::NOTIFY_SECONDARY || code == Tessel::NOTIFY_RBUTTON_ITEM) {
        // Renaming in place is reached from the menu too: the row's button opens the menu.
        m_host.ShowMenu(kMsgListMenu, {{kItemDuplicate, macro_text::kDuplicate},
                                       {kItemRename, macro_text::kRename},
                                       {kItemDelete, macro_text::kDelete}});
      }
      return 1;
    case kEvents:
      if (code == Tessel::NOTIFY_EDIT_CLOSED) Save();  // a typed delay
      // A right click on an event opens the move menu, and the secondary action opens the insert
      // menu.
      if (code == Tessel::NOTIFY_RBUTTON_ITEM) ShowEventMenu(false);
      if (code == Tessel::NOTIFY_SECONDARY) ShowEventMenu(true);
      return 1;
    case kUniformDelayEdit:
      if (code == Tessel::NOTIFY_EDIT_CLOSED) NormaliseUniformDelay();
      return 1;
    case kKeyEdit:
      m_key_field.OnFieldMessage(code, wParam);
      return 1;
    case kDelayEdit:
      // The insert delay is normalised only when the key kind is not chosen.
      if (code == Tessel::NOTIFY_EDIT_CLOSED && CheckedInsertKind() != kInsertKey) NormaliseInsertDelay();
      return 1;
    default:
      break;
  }
  // Past the first switch, only clicks are handled.
  if (code != Tessel::NOTIFY_CLICKED) return 0;
  switch (id) {
    case kNew:
      OnNew();
      return 1;
    case kImport:
      OnImport();
      return 1;
    case kExport:
      OnExport();
      return 1;
    case kDeleteEvent:
      OnDeleteEvent(false);
      return 1;
    case kDeleteAllEvents:
      OnDeleteEvent(true);
      return 1;
    case kNoDelay:
    case kRecordedDelay:
    case kUniformDelay:
      OnDelayRadio(id);
      return 1;
    case kInsertKey:
    case kInsertButton:
    case kInsertWheel:
    case kInsertDelay:
      ChooseInsertKind(id);
      return 1;
    case kInsert:
      OnInsert();
      return 1;
    case kRecord:
      OnRecord();
      return 1;
    default:
      return 0;
  }
}

// ---------------------------------------------------------------------------------------------
// Recording

void MacroPage::OnRecord() {
  // Recording needs a selected macro to save into.
  if (SelectedMacro() <= 0) {
    m_host.AskMessageBox(macro_text::kStartRecording, macro_text::kSelectMacroFirst, 0);
    return;
  }
  // A second press stops and saves. This comes before the full-list check, so stopping works even
  // at 200 events.
  if (m_recorder.Recording()) {
    StopRecording();
    Save();
    return;
  }
  // A full list cannot start a recording.
  if (EventCount() >= kMaxEvents) {
    m_host.AskMessageBox(macro_text::kRecordingTitle, macro_text::kTooManyEvents, 0);
    return;
  }
  StartRecording();
}

void MacroPage::StartRecording() {
  // The checked radios decide the recorder's mode; with neither recorded nor uniform checked it
  // stays no-delay.
  int mode = MacroRecorder::kNoDelay;
  int uniform = 0;
  if (auto* r = dynamic_cast<Tessel::CCheckButton*>(m_host.Control(kRecordedDelay)); r != nullptr && r->GetCheck()) {
    mode = MacroRecorder::kRecordedDelay;
  }
  if (auto* r = dynamic_cast<Tessel::CCheckButton*>(m_host.Control(kUniformDelay)); r != nullptr && r->GetCheck()) {
    mode = MacroRecorder::kUniformDelay;
    // The edit is normalised, which also saves, before its value is read, so uniform lies within
    // 10..10000.
    NormaliseUniformDelay();
    if (auto* edit = dynamic_cast<Tessel::MEdit*>(m_host.Control(kUniformDelayEdit))) {
      uniform = plat::ParseDecimal(std::wstring(edit->GetEditText()));
    }
  }
  // The decoder starts each recording fresh.
  m_decoder.Reset();
  bool seesOtherWindows = true;
  // seesOtherWindows is checked after capture starts, to warn when only this window's input
  // arrives.
  if (!m_host.StartInputCapture([this](const plat::RawInput& input) { OnInput(input); }, seesOtherWindows)) {
    // Never shown as recording when nothing can arrive.
    m_host.AskMessageBox(macro_text::kRecordingTitle, macro_text::kCaptureRefused, 0);
    return;
  }
  // The recorder starts only once capture has been accepted.
  m_recorder.Start(mode, uniform);
  if (auto* button = dynamic_cast<Tessel::MButton*>(m_host.Control(kRecord))) {
    button->SetTitle(plat::LanText(macro_text::kStopRecording).c_str());
    button->SetIconImage(L"icon/icon_stop_rec.png", 4);
  }
  SetEditingEnabled(false);
  if (!seesOtherWindows) m_host.AskMessageBox(macro_text::kRecordingTitle, macro_text::kCaptureOwnWindowOnly, 0);
}

void MacroPage::StopRecording() {
  m_host.StopInputCapture();
  // The record button gets back its start title and icon, and the other controls are enabled
  // again.
  m_recorder.Stop();
  if (auto* button = dynamic_cast<Tessel::MButton*>(m_host.Control(kRecord))) {
    button->SetTitle(plat::LanText(macro_text::kStartRecording).c_str());
    button->SetIconImage(L"icon/icon_rec.png", 4);
  }
  SetEditingEnabled(true);
}

void MacroPage::EndTransientState() {
  // The key field is stopped every time; a running recording is also stopped and its events saved.
  m_key_field.Stop();
  if (!m_recorder.Recording()) return;
  StopRecording();
  Save();
}

void MacroPage::OnInput(const plat::RawInput& input) {
  // Input that arrives after a stop is ignored.
  if (!m_recorder.Recording()) return;
  auto* events = dynamic_cast<Tessel::CRecordList*>(m_host.Control(kEvents));
  if (events == nullptr) return;
  const CapturedInput captured = m_decoder.Decode(input);
  // Mouse input is flagged when the cursor is over the record button.
  const bool onButton = captured.kind == CapturedInput::kMouse && m_host.CursorOver(kRecord);
  // The recorder gets the current event count. It may return a delay update for the previous row,
  // a new event and a stop request, each of them optional.
  const MacroRecorder::Step step = m_recorder.Record(captured, EventCount(), onButton);
  // The delay update is applied before the new row is added, so it lands on the last existing row.
  if (step.previousDelay) events->UpdateDelayTime(*step.previousDelay);
  if (step.event) events->AddString(step.event->text.c_str(), step.event->type, step.event->value, step.event->delay);
  UpdateCounter();
  // A stop request ends and saves the recording, then reports that the list is full.
  if (step.stop) {
    StopRecording();
    Save();
    m_host.AskMessageBox(macro_text::kRecordingTitle, macro_text::kTooManyEvents, 0);
  }
}

void MacroPage::SetEditingEnabled(bool enabled) {
  // While recording only the record button answers: nothing else may change the list.
  for (unsigned id : {kList, kNew, kImport, kExport, kEvents, kDeleteEvent, kDeleteAllEvents, kNoDelay, kRecordedDelay,
                      kUniformDelay, kUniformDelayEdit, kInsertPosition, kInsertKey, kInsertButton, kInsertWheel,
                      kInsertDelay, kKeyEdit, kDelayEdit, kButtonCombo, kInsert}) {
    // kRecord is not in the list, so it stays usable while recording.
    if (Tessel::MControl* c = m_host.Control(id)) c->SetEnabled(enabled ? 1 : 0);
  }
  // The uniform delay field answers only with its radio.
  auto* uniform = dynamic_cast<Tessel::CCheckButton*>(m_host.Control(kUniformDelay));
  // On enabling, the uniform edit is disabled again unless its radio is checked; on disabling, it
  // stays disabled with the rest.
  if (Tessel::MControl* edit = m_host.Control(kUniformDelayEdit); edit != nullptr && enabled) {
    edit->SetEnabled(uniform != nullptr && uniform->GetCheck() ? 1 : 0);
  }
}
