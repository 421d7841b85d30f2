// The profile popup: picking, renaming in place, and the import and export buttons.
#include "app/dialogs/ProfileDlg.h"

#include <vector>

#include "app/dialogs/ProfileDlgIds.h"
#include "platform/os/FocusSource.h"
#include "platform/os/Language.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/ShowCommand.h"
#include "platform/window/Window.h"
#include "platform/window/WindowStyles.h"
#include "store/ProfileLinks.h"
#include "store/ProfileNames.h"
#include "store/SettingsStore.h"
#include "tessel/controls/DListBox.h"
#include "tessel/controls/MPicture.h"
#include "tessel/core/MControlFont.h"
#include "tessel/core/Notifications.h"

using Tessel::CRect;

namespace {
constexpr unsigned kCodeSelected = 2;
constexpr unsigned kCodeRenamed = 29;
}  // namespace

ProfileDlg::ProfileDlg(SettingsStore& store, int currentProfile, plat::HWND mainWindow)
    : m_store(store), m_current(currentProfile), m_main(mainWindow) {}

void ProfileDlg::InitUI(CRect client) {
  const int w = client.Width(), h = client.Height();
  // Lengths are given at 100 % and laid out at the popup's scale.
  const int edge = Scaled(10), foot = Scaled(79);
  if (auto* content = dynamic_cast<Tessel::MPicture*>(
          CreateControl(L"MPicture", profile_dlg_id::kContent, CRect(edge, edge, w - edge, h - foot)))) {
    content->SetImage(L"img_area_content.png", 1);
    content->SetShowMode(3, edge);
  }
  if (auto* list = dynamic_cast<Tessel::DListBox*>(
          CreateControl(L"DListBox", profile_dlg_id::kList, CRect(edge, edge, w - edge, h - foot)))) {
    list->SetFontWidth(kFontWidth);
    list->SetItemHeight(Scaled(Tessel::DListBox::kDefaultItemHeight));
    list->SetAlignment(1);
    list->SetTextColor(gfx::Color(0xFFFFFFFFu));
    list->EnableShowEdit(1);
    std::vector<ProfileInfo> profiles;
    m_store.ListProfiles(profiles);
    const int language = plat::CurrentLanguage.load();
    for (const ProfileInfo& p : profiles) list->AddString(LocalizeProfileName(p.name, language).c_str(), p.profile);
    list->SetCurData(m_current);
    list->SetTooltip(LinksSummary().c_str());
  }
  auto button = [&](unsigned id, CRect rect, int text) {
    const std::wstring label = plat::LanText(text);
    if (auto* b = dynamic_cast<Tessel::MControlFont*>(CreateControl(L"MButton", id, rect, label.c_str()))) {
      b->SetImage(L"img_button.png", 4);
      b->SetFontWidth(16);
      b->SetTitle(label.c_str());
    }
  };
  const int top = h - Scaled(35), bottom = h - Scaled(7), gap = Scaled(5);
  button(profile_dlg_id::kPrograms, CRect(edge, h - Scaled(69), w - edge, h - Scaled(41)), profile_dlg_text::kPrograms);
  button(profile_dlg_id::kImport, CRect(edge, top, w / 2 - gap, bottom), profile_dlg_text::kImport);
  button(profile_dlg_id::kExport, CRect(w / 2 + gap, top, w - edge, bottom), profile_dlg_text::kExport);
}

std::wstring ProfileDlg::LinksSummary() {
  // One line per profile: its name and the programs it follows.
  std::wstring summary;
  if (!plat::CanFollowFocus()) summary = plat::LanText(profile_dlg_text::kWayland) + L"\n";
  std::vector<ProfileInfo> profiles;
  m_store.ListProfiles(profiles);
  const int language = plat::CurrentLanguage.load();
  for (const ProfileInfo& p : profiles) {
    const ProfileLinks links = ProfileLinks::Parse(p.app);
    std::wstring names;
    for (const std::wstring& name : links.Names()) names += (names.empty() ? L"" : L", ") + name;
    summary += LocalizeProfileName(p.name, language) + L": " +
               (links.Empty() ? plat::LanText(profile_dlg_text::kNotLinked) : names) + L"\n";
  }
  if (!summary.empty()) summary.pop_back();
  return summary;
}

int ProfileDlg::SelectedProfile() {
  auto* list = dynamic_cast<Tessel::DListBox*>(GetControl(profile_dlg_id::kList));
  if (list == nullptr || list->GetCurSel() < 0) return m_current;
  return static_cast<int>(list->GetCurData());
}

long ProfileDlg::OnMessage(unsigned id, unsigned code, unsigned /*wParam*/, long lParam) {
  if (id == profile_dlg_id::kList && code == kCodeSelected) {
    Finish(kSwitch);
    return 1;
  }
  if (id == profile_dlg_id::kList && code == kCodeRenamed) {
    OnRenamed(static_cast<int>(lParam));
    return 1;
  }
  if (code != Tessel::NOTIFY_CLICKED) return 0;
  if (id == profile_dlg_id::kImport) {
    Finish(kImport);
    return 1;
  }
  if (id == profile_dlg_id::kExport) {
    Finish(kExport);
    return 1;
  }
  if (id == profile_dlg_id::kPrograms) {
    Finish(kPrograms);
    return 1;
  }
  return 0;
}

void ProfileDlg::OnRenamed(int row) {
  auto* list = dynamic_cast<Tessel::DListBox*>(GetControl(profile_dlg_id::kList));
  if (list == nullptr) return;
  const std::wstring name = list->GetItemText(row).c_str();
  if (name.empty()) return;
  const int profile = static_cast<int>(list->GetItemData(row));
  if (!m_store.RenameProfile(profile, name)) return;
  m_edited = profile;
  m_renamed = true;
}

int ProfileDlg::OnNcActivate(int active) {
  // The popup's own closing deactivates it as well; only a click elsewhere counts here, or the
  // user would end on the renamed profile instead of the one picked.
  if (active == 0 && !m_closing && GetSafeHwnd() != nullptr) {
    m_closing = true;
    if (auto* list = dynamic_cast<Tessel::DListBox*>(GetControl(profile_dlg_id::kList))) list->HideEdit(0);
    if (m_renamed) Post(kSwitch, m_edited);
    DoOK();
  }
  return MDialog::OnNcActivate(active);
}

void ProfileDlg::Finish(unsigned action) {
  if (m_closing) return;
  m_closing = true;
  const int selected = SelectedProfile();
  if (action == kSwitch) {
    Post(kSwitch, selected);
  } else if (action == kPrograms) {
    // Linking changes no profile: only a rename made here switches, as a click away would.
    if (m_renamed) Post(kSwitch, m_edited);
    Post(kPrograms, selected);
  } else {
    // Import and export act on the main window's current profile: the one picked or renamed
    // here becomes current first.
    if (m_renamed || selected != m_current) Post(kSwitch, selected);
    Post(action, selected);
  }
  DoOK();
}

void ProfileDlg::Post(unsigned action, int profile) {
  if (m_main != nullptr) plat::PostMessageW(m_main, kMsgProfileResult, action, profile);
}

unsigned RunProfileDialog(plat::HWND parent, CRect screenRect, ProfileDlg& dialog) {
  dialog.LoadBKImage(L"bk_prompt.png");
  dialog.SetBackMode(Tessel::BACK_MODE_FRAME, 30);
  // The place comes from the main window, in its pixels already; the popup is drawn at its scale,
  // hidden until ShowModal shows it with its first frame.
  dialog.SetScale(Tessel::PaintManager::ScaleForOwner(parent));
  if (dialog.Create(parent, L"ProfileDlg", Tessel::kPopupStyle, plat::WS_EX_TOOLWINDOW, screenRect) == nullptr) {
    return static_cast<unsigned>(-1);
  }
  // The modal run disables the main window; a click on it is a click elsewhere all the same, so
  // it is let through to take the activation from the popup, which then closes.
  plat::PostThreadTask(plat::GetCurrentThreadId(), [parent] {
    if (plat::IsWindow(parent)) plat::EnableWindow(parent, 1);
  });
  const unsigned result = dialog.ShowModal(plat::SW_SHOWNORMAL);
  dialog.DestroyWindow();
  return result;
}
