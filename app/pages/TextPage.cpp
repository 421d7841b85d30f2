/*
 * Keeps the library of stored texts: a list of names renamed in place, an editor for the selected
 * text's content and a counter of its length against kMaxContent. Refresh refills the list from
 * the store, seeding two sample texts when an opened store holds none, and shows the first text.
 * Content reaches the store only through Save or Clear; picking another row reloads it from the
 * store, dropping unsaved edits. Each change to the library's names or members is reported through
 * LibraryChanged so the key page refills its lists.
 */
#include "app/pages/TextPage.h"

#include <vector>

#include "app/pages/LibraryAssignments.h"
#include "app/pages/TextPageIds.h"
#include "platform/os/Format.h"
#include "platform/os/Language.h"
#include "store/SettingsStore.h"
#include "tessel/controls/MEdit.h"
#include "tessel/controls/MText.h"
#include "tessel/controls/MacroList.h"
#include "tessel/core/Notifications.h"

using namespace text_id;

namespace {

// The sample contents as earlier versions stored them, in both languages: they are shown in the
// language of the moment.
constexpr const wchar_t* kBlessings[] = {
    L"祝福你心想事成,步步高升,风生水起,前途无量,愿你的人生充满无限可能。",
    L"I wish you all your heart's desires, continuous progress, great success, and a boundless future. May your "
    L"life be filled with infinite possibilities.。"};
// Index 0 of each pair is the Chinese form and index 1 the English one; both forms map to the same
// language text.
constexpr const wchar_t* kGreetings[] = {L"您好，很高兴为您服务！", L"Hello, it's my pleasure to serve you!"};

}  // namespace

// Content equal to either language's form of a sample is replaced by the current language's sample
// text; anything else, an edited sample included, comes back unchanged.
std::wstring TextPage::ShownContent(const std::wstring& stored) {
  for (const wchar_t* sample : kBlessings) {
    if (stored == sample) return plat::LanText(text_text::kFirstSampleContent);
  }
  for (const wchar_t* sample : kGreetings) {
    if (stored == sample) return plat::LanText(text_text::kSecondSampleContent);
  }
  return stored;
}

void TextPage::InitControls() {
  // The field refuses typing past kMaxContent characters, the same length Save stores.
  if (auto* content = dynamic_cast<Tessel::MEdit*>(m_host.Control(kContent))) content->SetLimitText(kMaxContent);
}

// ---------------------------------------------------------------------------------------------
// Filling and showing

void TextPage::Refresh() {
  auto* list = dynamic_cast<Tessel::MacroList*>(m_host.Control(kList));
  if (list == nullptr) return;
  list->DeleteAllItems();
  // Cleared first, so a list left empty shows no content of an earlier text.
  SetContentText(L"");
  SettingsStore& store = m_host.Store();
  std::vector<TextInfo> texts;
  // Only an opened store that lists no texts is seeded; the samples take the current language's
  // names and contents, and the list is read again to get their ids.
  if (store.ListTexts(texts) == 0 && store.IsOpened()) {
    const std::pair<int, int> samples[] = {{text_text::kFirstSampleName, text_text::kFirstSampleContent},
                                           {text_text::kSecondSampleName, text_text::kSecondSampleContent}};
    for (const auto& [name, content] : samples) {
      TextInfo sample;
      sample.name = plat::LanText(name);
      sample.content = plat::LanText(content);
      store.AddText(sample);
    }
    store.ListTexts(texts);
  }
  // Each row carries its text's id as data, which SelectedId and OnRename read back.
  for (const TextInfo& text : texts) list->AddString(text.name.c_str(), static_cast<long>(text.text_id), 0);
  if (texts.empty()) {
    UpdateCounter();
    return;
  }
  list->SetCurSel(0);
  std::wstring content;
  // Only this first content passes through ShownContent.
  store.GetTextContent(texts.front().text_id, content);
  SetContentText(ShownContent(content));
  UpdateCounter();
}

void TextPage::ApplyLanguage() {
  UpdateCounter();
}

void TextPage::ShowSelected() {
  const int id = SelectedId();
  std::wstring content;
  // With no selection (id 0) the field is cleared.
  if (id > 0) m_host.Store().GetTextContent(id, content);
  SetContentText(content);
  UpdateCounter();
}

void TextPage::UpdateCounter() {
  if (auto* counter = dynamic_cast<Tessel::MControlFont*>(m_host.Control(kCounter))) {
    // Counts the field's characters, e.g. 12 typed characters show "12/" followed by kMaxContent.
    counter->SetTitle(plat::FormatW(L"%d/%d", static_cast<int>(ContentText().size()), kMaxContent).c_str());
  }
}

int TextPage::SelectedId() {
  auto* list = dynamic_cast<Tessel::MacroList*>(m_host.Control(kList));
  // 0 stands for no selection; the callers treat only ids above 0 as stored texts.
  return list != nullptr && list->GetCurSel() >= 0 ? list->GetCurData() : 0;
}

std::wstring TextPage::ContentText() {
  auto* content = dynamic_cast<Tessel::MEdit*>(m_host.Control(kContent));
  return content != nullptr ? std::wstring(content->GetEditText()) : std::wstring();
}

void TextPage::SetContentText(const std::wstring& text) {
  if (auto* content = dynamic_cast<Tessel::MEdit*>(m_host.Control(kContent))) {
    // A stored text longer than the field takes (an older file) is shown cut, as the field would.
    content->SetEditText(text.substr(0, kMaxContent).c_str());
  }
}

// ---------------------------------------------------------------------------------------------
// Notifications

long TextPage::OnControlMessage(unsigned id, unsigned code, unsigned, long lParam) {
  switch (id) {
    case kList:
      if (code == Tessel::NOTIFY_CLICKED) ShowSelected();
      // lParam is the row whose name edit closed.
      if (code == Tessel::NOTIFY_EDIT_CLOSED) OnRename(static_cast<int>(lParam));
      if (code == Tessel::NOTIFY_SECONDARY) {
        // The row's edit button: the name is edited in place.
        ShowSelected();
        if (auto* list = dynamic_cast<Tessel::MacroList*>(m_host.Control(kList))) list->ShowEdit();
      }
      return 1;
    case kContent:
      // The counter follows typing; nothing is stored.
      if (code == Tessel::NOTIFY_EDIT_CHANGED || code == Tessel::NOTIFY_EDIT_CLOSED) UpdateCounter();
      return 1;
    default:
      break;
  }
  if (code != Tessel::NOTIFY_CLICKED) return 0;
  switch (id) {
    case kNew:
      OnNew();
      return 1;
    case kDelete:
      OnDelete();
      return 1;
    case kSave:
      OnSave();
      return 1;
    case kClear:
      OnClear();
      return 1;
    default:
      return 0;
  }
}

void TextPage::OnNew() {
  auto* list = dynamic_cast<Tessel::MacroList*>(m_host.Control(kList));
  if (list == nullptr) return;
  TextInfo text;
  // Numbered from the row count, e.g. three rows give "4 " followed by the language's new-name
  // text.
  text.name = plat::FormatW(L"%d %ls", list->GetItemCount() + 1, plat::LanText(text_text::kNewName).c_str());
  const int id = m_host.Store().AddText(text);
  // A failed add (id 0 or below) leaves the list untouched.
  if (id <= 0) return;
  const int row = list->AddString(text.name.c_str(), static_cast<long>(id), 0);
  list->SetCurSel(row);
  SetContentText(L"");
  UpdateCounter();
  m_host.LibraryChanged();
}

void TextPage::OnDelete() {
  auto* list = dynamic_cast<Tessel::MacroList*>(m_host.Control(kList));
  if (list == nullptr) return;
  const int row = list->GetCurSel();
  const int id = SelectedId();
  // Only a deletion the store confirms removes the row.
  if (row < 0 || id <= 0 || !m_host.Store().DeleteText(id)) return;
  list->DeleteItem(row);
  // The row above becomes selected, row 0 when the first was deleted, none when the list is empty:
  // deleting row 2 of 5 selects row 1.
  list->SetCurSel(list->GetItemCount() == 0 ? -1 : (row > 0 ? row - 1 : 0));
  SetContentText(L"");
  if (list->GetCurSel() >= 0) ShowSelected();
  UpdateCounter();
  m_host.LibraryChanged();
}

void TextPage::OnRename(int row) {
  auto* list = dynamic_cast<Tessel::MacroList*>(m_host.Control(kList));
  if (list == nullptr || row < 0 || row >= list->GetItemCount()) return;
  const int id = static_cast<int>(list->GetItemData(row));
  SettingsStore& store = m_host.Store();
  const std::wstring name = list->GetItemText(row);
  // An emptied name is refused: the stored name goes back into the row and nothing is renamed.
  if (name.empty()) {
    std::wstring stored;
    store.GetTextName(id, stored);
    list->ModifyItemString(row, stored.c_str());
    return;
  }
  // The key assignments that send this text are renamed before the text itself, then the host
  // refills the key page's lists.
  library_assignments::Rename(store, KeyFunctionType::SendText, id, name);
  store.RenameText(id, name);
  m_host.LibraryChanged();
}

void TextPage::OnSave() {
  const int id = SelectedId();
  if (id <= 0) return;
  // Cut to the field's limit, so the stored content never exceeds kMaxContent characters.
  m_host.Store().SetTextContent(id, ContentText().substr(0, kMaxContent));
  UpdateCounter();
}

void TextPage::OnClear() {
  SetContentText(L"");
  const int id = SelectedId();
  // Clearing writes to the store at once, unlike edits, which wait for Save.
  if (id > 0) m_host.Store().SetTextContent(id, L"");
  UpdateCounter();
}
