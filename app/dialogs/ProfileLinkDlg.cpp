// Linking profiles to programs: the three lists and the link and unlink buttons.
#include "app/dialogs/ProfileLinkDlg.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/dialogs/ProfileLinkDlgIds.h"
#include "platform/gfx/Surface.h"
#include "platform/os/Language.h"
#include "platform/os/TextConvert.h"
#include "platform/window/ShowCommand.h"
#include "platform/window/WindowStyles.h"
#include "store/ProfileLinks.h"
#include "store/ProfileNames.h"
#include "store/SettingsStore.h"
#include "tessel/controls/DListBox.h"
#include "tessel/controls/MPicture.h"
#include "tessel/controls/MText.h"
#include "tessel/core/MControlFont.h"
#include "tessel/core/Notifications.h"

using Tessel::CRect;

namespace {

// Text size for every label, list and button here; only the notice below the lists uses 14
// instead.
constexpr int kFontWidth = 16;
constexpr std::uint32_t kTextColor = 0xFFFFFFFFu;
constexpr int kIconSize = 20;
// The code a notification from the profiles list carries when a row is chosen; OnMessage checks
// for it before its click handling, which answers only NOTIFY_CLICKED.
constexpr unsigned kCodeSelected = 2;

// Null when the control was not created or has no font interface, so every caller checks the
// pointer before using it.
Tessel::MControlFont* AsFont(Tessel::MControl* control) { return dynamic_cast<Tessel::MControlFont*>(control); }

// The icon scaled to kIconSize (box filter) with premultiplied alpha, as the picture files are.
gfx::Surface SmallIcon(const plat::OpenWindow& window) {
  gfx::Surface s(kIconSize, kIconSize);
  const int w = window.iconWidth, h = window.iconHeight;
  for (int y = 0; y < kIconSize; ++y) {
    for (int x = 0; x < kIconSize; ++x) {
      // Each output pixel averages the source box [x0, x1) by [y0, y1), and x1 is at least x0 + 1,
      // so an icon smaller than kIconSize repeats pixels. With w 32, x 0 covers column 0 only and
      // x 1 covers columns 1 and 2; with w 10, x 0 and x 1 both read column 0.
      const int x0 = x * w / kIconSize, x1 = std::max(x0 + 1, (x + 1) * w / kIconSize);
      const int y0 = y * h / kIconSize, y1 = std::max(y0 + 1, (y + 1) * h / kIconSize);
      std::uint64_t a = 0, r = 0, g = 0, b = 0, n = 0;
      // The sy < h and sx < w bounds keep reads inside the iconWidth by iconHeight pixels that
      // AddIcon checked before calling.
      for (int sy = y0; sy < y1 && sy < h; ++sy) {
        for (int sx = x0; sx < x1 && sx < w; ++sx) {
          const std::uint32_t p = window.iconArgb[static_cast<std::size_t>(sy) * w + sx];
          const std::uint32_t alpha = p >> 24;
          a += alpha;
          // Colour is weighted by its own alpha before averaging, so transparent pixels add
          // nothing to the colour: 0x80FF0000 adds 128 to a and 255 × 128 / 255 = 128 to r.
          r += ((p >> 16) & 0xFF) * alpha / 255;
          g += ((p >> 8) & 0xFF) * alpha / 255;
          b += (p & 0xFF) * alpha / 255;
          ++n;
        }
      }
      if (n == 0) continue;
      // Averages of alpha and of the premultiplied channels, each within 0..255 because every
      // summand is; that single 0x80FF0000 pixel comes out as 0x80800000.
      s.Row(y)[x] = static_cast<std::uint32_t>(((a / n) << 24) | ((r / n) << 16) | ((g / n) << 8) | (b / n));
    }
  }
  return s;
}

}  // namespace

// m_profile starts as the context's profile; FillProfiles replaces it with the first listed
// profile when that one is not in the store's list.
ProfileLinkDlg::ProfileLinkDlg(Context context) : m_context(std::move(context)), m_profile(m_context.profile) {}

// The folder holds only the PNG files AddIcon wrote; removal errors go into the error_code, so the
// destructor does not throw.
ProfileLinkDlg::~ProfileLinkDlg() {
  if (!m_icon_folder.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(m_icon_folder, ignored);
  }
}

void ProfileLinkDlg::InitUI(CRect client) {
  const int w = client.Width(), h = client.Height();
  auto text = [&](unsigned id, CRect rect, int textId) {
    if (auto* t = AsFont(CreateControl(L"MText", id, rect))) {
      t->SetFontWidth(kFontWidth);
      t->SetAlignment(0, 4);
      t->SetTextColor(gfx::Color(kTextColor));
      t->SetTitle(plat::LanText(textId).c_str());
    }
  };
  auto list = [&](unsigned id, CRect rect) {
    auto* l = dynamic_cast<Tessel::DListBox*>(CreateControl(L"DListBox", id, rect));
    if (l != nullptr) {
      l->SetFontWidth(kFontWidth);
      l->SetTextColor(gfx::Color(kTextColor));
      l->EnableShowEdit(0);
    }
    return l;
  };
  auto button = [&](unsigned id, CRect rect, int textId) {
    const std::wstring label = plat::LanText(textId);
    if (auto* b = AsFont(CreateControl(L"MButton", id, rect, label.c_str()))) {
      b->SetImage(L"img_button.png", 4);
      b->SetFontWidth(kFontWidth);
      b->SetTitle(label.c_str());
    }
  };
  if (auto* caption = dynamic_cast<Tessel::MPicture*>(
          CreateControl(L"MPicture", profile_link_id::kCaption, CRect(1, 1, w, 51)))) {
    caption->SetImage(L"img_caption.png", 1);
  }
  if (auto* close = AsFont(CreateControl(L"CImageButton", profile_link_id::kClose, CRect(w - 40, 10, w - 10, 40)))) {
    close->SetImage(L"sysbtn_close.png", 4);
    close->SetTooltip(plat::LanText(profile_link_text::kClose).c_str());
  }
  if (auto* title = AsFont(CreateControl(L"MText", profile_link_id::kTitle, CRect(0, 1, w, 51)))) {
    title->SetFontWidth(kFontWidth);
    title->SetAlignment(1, 4);
    title->SetTextColor(gfx::Color(kTextColor));
    title->SetTitle(plat::LanText(profile_link_text::kTitle).c_str());
  }
  // Three equal columns with 20-pixel margins and gaps: with w 720, column is (720 − 80) / 3 = 213
  // and the columns start at 20, 253 and 486.
  const int column = (w - 80) / 3;
  const int left1 = 20, left2 = left1 + column + 20, left3 = left2 + column + 20;
  // The 130 pixels under the lists hold the link and unlink buttons and the notice.
  const int listBottom = h - 130;
  text(profile_link_id::kProfilesLabel, CRect(left1, 65, left1 + column, 95), profile_link_text::kProfiles);
  list(profile_link_id::kProfiles, CRect(left1, 100, left1 + column, listBottom));
  text(profile_link_id::kLinksLabel, CRect(left2, 65, left2 + column, 95), profile_link_text::kLinked);
  list(profile_link_id::kLinks, CRect(left2, 100, left2 + column, listBottom));
  button(profile_link_id::kUnlink, CRect(left2, listBottom + 10, left2 + column, listBottom + 42),
         profile_link_text::kUnlink);
  text(profile_link_id::kWindowsLabel, CRect(left3, 65, left3 + column, 95), profile_link_text::kOpenWindows);
  if (auto* windows = list(profile_link_id::kWindows, CRect(left3, 100, left3 + column, listBottom))) {
    // Only the open-windows list shows icons; the values AddIcon returns are positions in m_icons.
    windows->SetImageList(&m_icons);
  }
  button(profile_link_id::kLink, CRect(left3, listBottom + 10, left3 + column, listBottom + 42),
         profile_link_text::kLink);
  if (auto* notice = dynamic_cast<Tessel::MText*>(
          CreateControl(L"MText", profile_link_id::kNotice, CRect(20, listBottom + 55, w - 20, h - 10)))) {
    notice->SetFontWidth(14);
    notice->SetTextColor(gfx::Color(kTextColor));
    notice->SetMultiLine(1);
  }
  // FillProfiles settles m_profile before FillLinks reads it, and FillWindows fills m_windows
  // before FillLinks calls SetNotice, which looks at whether it is empty.
  FillProfiles();
  FillWindows();
  FillLinks();
}

void ProfileLinkDlg::FillProfiles() {
  auto* list = dynamic_cast<Tessel::DListBox*>(GetControl(profile_link_id::kProfiles));
  if (list == nullptr || m_context.store == nullptr) return;
  list->DeleteAllItems();
  std::vector<ProfileInfo> profiles;
  m_context.store->ListProfiles(profiles);
  for (const ProfileInfo& p : profiles) list->AddString(p.name.c_str(), p.profile);
  // Row data is the profile number, so SetCurData selects by profile; a negative result means it
  // is not listed and the first profile is chosen. With no profiles m_profile keeps its value and
  // nothing is selected.
  if (list->SetCurData(m_profile) < 0 && !profiles.empty()) {
    m_profile = profiles.front().profile;
    list->SetCurData(m_profile);
  }
}

// The profile's stored string is parsed again on every refill, so after a link or unlink the list
// shows what the store now holds.
void ProfileLinkDlg::FillLinks() {
  auto* list = dynamic_cast<Tessel::DListBox*>(GetControl(profile_link_id::kLinks));
  if (list == nullptr || m_context.store == nullptr) return;
  list->DeleteAllItems();
  std::wstring stored;
  m_context.store->GetProfileApp(m_profile, stored);
  const ProfileLinks links = ProfileLinks::Parse(stored);
  for (const std::wstring& name : links.Names()) list->AddString(name.c_str());
  // The heading over the links says whether the chosen profile is linked at all.
  if (auto* label = AsFont(GetControl(profile_link_id::kLinksLabel))) {
    label->SetTitle(plat::LanText(links.Empty() ? profile_link_text::kNotLinked : profile_link_text::kLinked).c_str());
  }
  SetNotice();
}

void ProfileLinkDlg::FillWindows() {
  auto* list = dynamic_cast<Tessel::DListBox*>(GetControl(profile_link_id::kWindows));
  // Without an openWindows callback the list is simply empty.
  m_windows = m_context.openWindows ? m_context.openWindows() : std::vector<plat::OpenWindow>{};
  // One row per program: its windows all link the same name.
  std::vector<plat::OpenWindow> programs;
  // Windows are moved into programs: the first window of each program is kept, and one whose
  // cleaned link name is empty is dropped. The moved-from entries vanish when m_windows is
  // replaced.
  for (plat::OpenWindow& window : m_windows) {
    const bool known = std::any_of(programs.begin(), programs.end(), [&](const plat::OpenWindow& p) {
      return SameAppName(p.app.LinkName(), window.app.LinkName());
    });
    if (!known && !ProfileLinks::CleanName(window.app.LinkName()).empty()) programs.push_back(std::move(window));
  }
  m_windows = std::move(programs);
  // m_windows is filled even without the list control, so SetNotice and Windows() still see the
  // programs.
  if (list == nullptr) return;
  list->DeleteAllItems();
  for (std::size_t i = 0; i < m_windows.size(); ++i) {
    const plat::OpenWindow& window = m_windows[i];
    std::wstring row = window.app.LinkName();
    if (!window.title.empty()) row += L" — " + window.title;
    // Row data is the index into m_windows, which LinkChosenWindow reads back; the icon index is
    // -1 when AddIcon has none.
    list->AddString(row.c_str(), static_cast<long>(i), AddIcon(window));
  }
}

int ProfileLinkDlg::AddIcon(const plat::OpenWindow& window) {
  // An icon is used only when its pixel buffer holds at least width × height values.
  if (window.iconArgb.empty() || window.iconWidth <= 0 || window.iconHeight <= 0 ||
      window.iconArgb.size() < static_cast<std::size_t>(window.iconWidth) * window.iconHeight) {
    return -1;
  }
  if (m_icon_folder.empty()) {
    std::error_code error;
    // The folder is made at the first icon only; mkdtemp replaces the trailing XXXXXX inside
    // pattern, so pattern then holds the real name. On failure m_icon_folder stays empty and the
    // next icon tries again.
    std::string pattern = (std::filesystem::temp_directory_path(error) / "orvek-icons-XXXXXX").string();
    if (error || mkdtemp(pattern.data()) == nullptr) return -1;
    m_icon_folder = pattern;
  }
  const int index = m_icons.GetImageCount();
  // Files are named after the image count before the add, such as 0.png and 1.png, so no two icons
  // share a file.
  const std::filesystem::path file = (m_icon_folder / std::to_string(index)).replace_extension("png");
  if (!SmallIcon(window).SavePng(file.string())) return -1;
  // On success the index given back is the last image's position in m_icons.
  return m_icons.AddImage(plat::FromUtf8(file.string()).c_str(), index, 1) >= 0 ? m_icons.GetImageCount() - 1 : -1;
}

void ProfileLinkDlg::SetNotice() {
  auto* notice = AsFont(GetControl(profile_link_id::kNotice));
  if (notice == nullptr) return;
  int text = profile_link_text::kHowItWorks;
  // The desktop notice outranks the no-windows notice: without focus tracking the links take no
  // effect whatever windows are open.
  if (!m_context.followsFocus) {
    text = profile_link_text::kWayland;
  } else if (m_windows.empty()) {
    text = profile_link_text::kNoWindows;
  }
  notice->SetTitle(plat::LanText(text).c_str());
}

void ProfileLinkDlg::LinkChosenWindow() {
  auto* list = dynamic_cast<Tessel::DListBox*>(GetControl(profile_link_id::kWindows));
  // Nothing happens without a selected row.
  if (list == nullptr || m_context.store == nullptr || list->GetCurSel() < 0) return;
  const auto index = static_cast<std::size_t>(list->GetCurData());
  // Guards against row data that no longer matches m_windows.
  if (index >= m_windows.size()) return;
  // Stored at once; FillLinks then rereads the store.
  m_context.store->LinkProfileApp(m_profile, m_windows[index].app.LinkName());
  FillLinks();
}

void ProfileLinkDlg::UnlinkChosenLink() {
  auto* list = dynamic_cast<Tessel::DListBox*>(GetControl(profile_link_id::kLinks));
  if (list == nullptr || m_context.store == nullptr || list->GetCurSel() < 0) return;
  // The row text is the link name itself, as FillLinks added it from ProfileLinks::Names.
  m_context.store->UnlinkProfileApp(m_profile, list->GetItemText(list->GetCurSel()).c_str());
  FillLinks();
}

long ProfileLinkDlg::OnMessage(unsigned id, unsigned code, unsigned /*wParam*/, long /*lParam*/) {
  if (id == profile_link_id::kProfiles && code == kCodeSelected) {
    auto* list = dynamic_cast<Tessel::DListBox*>(GetControl(profile_link_id::kProfiles));
    // m_profile changes only when a row is actually selected, but the links are refilled in either
    // case.
    if (list != nullptr && list->GetCurSel() >= 0) m_profile = static_cast<int>(list->GetCurData());
    FillLinks();
    return 1;
  }
  if (code != Tessel::NOTIFY_CLICKED) return 0;
  switch (id) {
    case profile_link_id::kClose:
      // Nothing is pending here, so the close button simply ends the dialog through DoOK.
      DoOK();
      return 1;
    case profile_link_id::kLink:
      LinkChosenWindow();
      return 1;
    case profile_link_id::kUnlink:
      UnlinkChosenLink();
      return 1;
    default:
      return 0;
  }
}

unsigned RunProfileLinkDialog(plat::HWND parent, ProfileLinkDlg& dialog) {
  dialog.LoadBKImage(L"bk_prompt.png");
  dialog.SetBackMode(Tessel::BACK_MODE_FRAME, 30);
  // Returns (unsigned)-1 when creation fails, before anything is shown.
  if (dialog.Create(parent, L"ProfileLinkDlg", 0x96000000, plat::WS_EX_TOOLWINDOW,
                    CRect(0, 0, ProfileLinkDlg::kWidth, ProfileLinkDlg::kHeight)) == nullptr) {
    return static_cast<unsigned>(-1);
  }
  dialog.CenterWindow();
  const unsigned result = dialog.ShowModal(plat::SW_SHOWNORMAL);
  // Only the window is destroyed here; the dialog object, with its icons and icon folder, lives on
  // until the caller ends it.
  dialog.DestroyWindow();
  return result;
}
