// The settings dialog: its two pages, the language switch, the autostart entry and the close
// behaviour.
#include "app/dialogs/SettingDlg.h"

#include "app/AppSettingNames.h"
#include "app/dialogs/SettingDlgIds.h"
#include "platform/os/AppRegistry.h"
#include "platform/os/Format.h"
#include "platform/os/Language.h"
#include "platform/os/ProductName.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/ShowCommand.h"
#include "platform/window/WindowStyles.h"
#include "tessel/controls/CCheckButton.h"
#include "tessel/controls/CRadioButton.h"
#include "tessel/controls/CRoundArea.h"
#include "tessel/controls/CTabCtrl1.h"
#include "tessel/controls/MComboBox.h"
#include "tessel/controls/MPicture.h"
#include "tessel/controls/MText.h"
#include "tessel/core/MControlFont.h"
#include "tessel/core/Notifications.h"

using Tessel::CRect;
using Tessel::MControl;

namespace {

constexpr int kFontWidth = 16;
constexpr std::uint32_t kTextColor = 0xFFFFFFFFu;
constexpr std::uint32_t kDividerColor = 0xFF828282u;
using app_setting::kAutostartMinimized;
using app_setting::kExitMode;
constexpr const wchar_t* kLanguageValue = app_setting::kLanguage;
constexpr int kCheckWorkerIntervalMs = 100;

// The controls of each page (shown only while its tab is selected).
constexpr unsigned kGeneralControls[] = {
    setting_id::kLanguageLabel,  setting_id::kLanguage,   setting_id::kStartupLabel, setting_id::kAutostart,
    setting_id::kStartMinimized, setting_id::kCloseLabel, setting_id::kCloseToTray,  setting_id::kCloseExits,
    setting_id::kProfileLabel,   setting_id::kProfileNotice};
// ShowTab shows these only on the about tab; the three link ids also stay hidden while their
// address is empty.
constexpr unsigned kAboutControls[] = {setting_id::kVersion, setting_id::kUpdateCheck, setting_id::kLogo,
                                       setting_id::kWebsite, setting_id::kStore,       setting_id::kDownloads,
                                       setting_id::kFooter};

Tessel::MControlFont* AsFont(Tessel::MControl* control) {
  return dynamic_cast<Tessel::MControlFont*>(control);
}

}  // namespace

// m_version_shown starts as the running version and is replaced by the server's version once a
// check finds a newer one.
SettingDlg::SettingDlg(Context context)
    : m_context(std::move(context)),
      m_autostart(plat::GetProductName(), m_context.autostartFolder),
      m_version_shown(m_context.version) {}

// Stops any check still running, so none outlives the dialog object.
SettingDlg::~SettingDlg() {
  StopCheck();
}

// Calls the context's stopCheck hook before stopping the worker; this runs both at WM_DESTROY and
// again in the destructor, so it is reached twice per dialog.
void SettingDlg::StopCheck() {
  if (m_context.stopCheck) m_context.stopCheck();
  m_worker.Stop();
}

void SettingDlg::InitUI(CRect client) {
  // The hand-off is opened on this window first so CheckWorker::Run has somewhere to post to;
  // OnWindowMessage closes it at WM_DESTROY.
  m_hand_off.Open(GetSafeHwnd());
  const int w = client.Width(), h = client.Height();
  // Every length below is given at 100 % and laid out at the dialog's scale.
  auto S = [this](int length) { return Scaled(length); };
  // Scales all four edges; places that use w or h already have those in scaled pixels and scale
  // only their other edges.
  auto rect = [&](int left, int top, int right, int bottom) { return CRect(S(left), S(top), S(right), S(bottom)); };
  auto text = [&](unsigned id, CRect place, unsigned align) {
    if (auto* t = AsFont(CreateControl(L"MText", id, place))) {
      t->SetFontWidth(kFontWidth);
      t->SetAlignment(align, 4);
      t->SetTextColor(gfx::Color(kTextColor));
    }
  };
  if (auto* caption = dynamic_cast<Tessel::MPicture*>(
          CreateControl(L"MPicture", setting_id::kCaption, CRect(S(1), S(1), w, S(51))))) {
    caption->SetImage(L"img_caption.png", 1);
  }
  if (auto* close =
          AsFont(CreateControl(L"CImageButton", setting_id::kClose, CRect(w - S(40), S(10), w - S(10), S(40))))) {
    close->SetImage(L"sysbtn_close.png", 4);
  }
  text(setting_id::kTitle, CRect(0, S(1), w, S(51)), 1);
  // A line one unit wide at x 201, from below the caption to the bottom, between the tab strip and
  // the pages.
  if (auto* divider = dynamic_cast<Tessel::CRoundArea*>(
          CreateControl(L"CRoundArea", setting_id::kDivider, CRect(S(201), S(50), S(202), h)))) {
    divider->SetColor(gfx::Color(kDividerColor));
  }
  // Both tabs start without text; ApplyTexts names them. The tab ids serve as item positions here
  // and in ShowTab.
  if (auto* tabs =
          dynamic_cast<Tessel::CTabCtrl1*>(CreateControl(L"CTabCtrl1", setting_id::kTabs, rect(0, 100, 200, 140)))) {
    tabs->SetFontWidth(kFontWidth);
    tabs->AddItem(L"", S(100), nullptr);
    tabs->AddItem(L"", S(100), nullptr);
    tabs->SetSelectItem(setting_id::kGeneralTab);
  }

  // ---- the general page ----
  text(setting_id::kLanguageLabel, rect(230, 110, 320, 140), 0);
  if (auto* combo = dynamic_cast<Tessel::MComboBox*>(
          CreateControl(L"MComboBox", setting_id::kLanguage, rect(330, 110, 530, 140)))) {
    combo->SetBackImage(L"img_combobox.png");
    combo->SetFontWidth(kFontWidth);
    // Item data is the language code, which SelectData matches against the current language and
    // OnLanguageChosen reads back.
    combo->AddItem(L"简体中文", plat::kLangChinese);
    combo->AddItem(L"English", plat::kLangEnglish);
    combo->SelectData(plat::CurrentLanguage.load());
  }
  text(setting_id::kStartupLabel, rect(230, 170, 320, 200), 0);
  auto check = [&](unsigned id, CRect place) {
    if (auto* c = AsFont(CreateControl(L"CCheckButton", id, place))) {
      c->SetImage(L"btn_checkbox.png", 8);
      c->SetFontWidth(kFontWidth);
      c->SetTextColor(gfx::Color(kTextColor));
    }
  };
  check(setting_id::kAutostart, rect(330, 170, 700, 200));
  check(setting_id::kStartMinimized, rect(330, 210, 700, 240));
  text(setting_id::kCloseLabel, rect(230, 270, 320, 300), 0);
  // The shared group name ties the two close-mode buttons together.
  auto radio = [&](unsigned id, CRect place) {
    if (auto* r = dynamic_cast<Tessel::CRadioButton*>(CreateControl(L"CRadioButton", id, place))) {
      r->SetImage(L"btn_radiobox.png", 8);
      r->SetFontWidth(kFontWidth);
      r->SetTextColor(gfx::Color(kTextColor));
      r->SetGroupName(L"IDC_SET_STC_EXITMODE");
    }
  };
  radio(setting_id::kCloseToTray, rect(330, 270, 700, 300));
  radio(setting_id::kCloseExits, rect(330, 310, 700, 340));
  text(setting_id::kProfileLabel, rect(230, 370, 320, 400), 0);
  // Checked means the profile notice is shown; the setting stores the opposite, as the quiet flag.
  check(setting_id::kProfileNotice, rect(330, 370, 760, 400));

  // ---- the about page ----
  text(setting_id::kVersion, CRect(S(230), S(110), w - S(30), S(140)), 0);
  if (auto* button = AsFont(CreateControl(L"MButton", setting_id::kUpdateCheck, rect(230, 160, 400, 192)))) {
    button->SetImage(L"img_button.png", 4);
    button->SetFontWidth(kFontWidth);
  }
  if (auto* logo = dynamic_cast<Tessel::MPicture*>(
          CreateControl(L"MPicture", setting_id::kLogo, CRect(S(230), S(220), w - S(30), S(320))))) {
    logo->SetImage(L"logo/logo.png", 1);
  }
  const unsigned links[] = {setting_id::kWebsite, setting_id::kStore, setting_id::kDownloads};
  // The three links share the width from x 230 to 30 short of the right edge: at 100 % with w 760,
  // linkWidth is (760 − 260) / 3 = 166 and they start at 230, 396 and 562.
  const int linkWidth = (w - S(260)) / 3;
  for (int i = 0; i < 3; ++i) {
    const int left = S(230) + i * linkWidth;
    if (auto* link = AsFont(CreateControl(L"CTextButton", links[i], CRect(left, S(340), left + linkWidth, S(370))))) {
      link->SetFontWidth(kFontWidth);
      link->SetAlignment(1, 4);
    }
  }
  text(setting_id::kFooter, CRect(S(202), h - S(50), w, h - S(20)), 1);

  // ---- the stored state ----
  // The entry itself is the truth: a user may have removed it in the desktop's own settings.
  const bool autostart = m_autostart.IsEnabled();
  SetCheck(setting_id::kAutostart, autostart);
  // Start minimized shows checked only while autostart is on and the stored flag is 1, and can be
  // changed only while autostart is on.
  SetCheck(setting_id::kStartMinimized, autostart && plat::ReadAppRegInt(kAutostartMinimized) == 1);
  if (MControl* minimized = GetControl(setting_id::kStartMinimized)) minimized->SetControlEnabled(autostart ? 1 : 0);
  // Without a tray host a hidden window could not be brought back: closing exits then.
  const bool toTray = m_context.trayHost && plat::ReadAppRegInt(kExitMode) == 1;
  SetCheck(setting_id::kCloseToTray, toTray);
  SetCheck(setting_id::kCloseExits, !toTray);
  if (MControl* tray = GetControl(setting_id::kCloseToTray)) {
    // Without a tray host the tray choice is greyed out and its tooltip says why.
    tray->SetControlEnabled(m_context.trayHost ? 1 : 0);
    if (!m_context.trayHost) tray->SetTooltip(plat::LanText(setting_text::kNoTrayHost).c_str());
  }
  // Any stored value other than 1, a missing one included, leaves the notice checked.
  SetCheck(setting_id::kProfileNotice, plat::ReadAppRegInt(app_setting::kQuietProfileChange) != 1);
  for (int i = 0; i < 3; ++i) {
    if (m_context.websites[i].empty()) {
      // A link with no address is hidden here, and ShowTab keeps it hidden.
      if (MControl* link = GetControl(links[i])) link->SetVisible(0, 0);
    }
  }
  // Texts are set once all controls exist; ShowTab then hides the about page.
  ApplyTexts();
  ShowTab(setting_id::kGeneralTab);
}

// Sets every text from the current language; it runs at start and again after a language change,
// so the open dialog switches without reopening.
void SettingDlg::ApplyTexts() {
  auto title = [&](unsigned id, const std::wstring& text) {
    if (auto* control = AsFont(GetControl(id))) control->SetTitle(text.c_str());
  };
  auto lan = [&](unsigned id, int textId) { title(id, plat::LanText(textId)); };
  lan(setting_id::kTitle, setting_text::kTitle);
  if (MControl* close = GetControl(setting_id::kClose)) close->SetTooltip(plat::LanText(setting_text::kClose).c_str());
  if (auto* tabs = dynamic_cast<Tessel::CTabCtrl1*>(GetControl(setting_id::kTabs))) {
    tabs->SetItemText(setting_id::kGeneralTab, plat::LanText(setting_text::kGeneral).c_str());
    tabs->SetItemText(setting_id::kAboutTab, plat::LanText(setting_text::kAbout).c_str());
  }
  lan(setting_id::kLanguageLabel, setting_text::kLanguage);
  lan(setting_id::kStartupLabel, setting_text::kStartup);
  lan(setting_id::kAutostart, setting_text::kAutostart);
  lan(setting_id::kStartMinimized, setting_text::kStartMinimized);
  lan(setting_id::kCloseLabel, setting_text::kOnClose);
  lan(setting_id::kCloseToTray, setting_text::kCloseToTray);
  lan(setting_id::kCloseExits, setting_text::kCloseExits);
  lan(setting_id::kProfileLabel, setting_text::kProfileLabel);
  lan(setting_id::kProfileNotice, setting_text::kProfileNotice);
  // The tooltip is language text too, so it is set again on every switch.
  if (!m_context.trayHost) {
    if (MControl* tray = GetControl(setting_id::kCloseToTray))
      tray->SetTooltip(plat::LanText(setting_text::kNoTrayHost).c_str());
  }
  // Uses m_version_shown, so a newer version found earlier keeps showing after a language switch.
  title(setting_id::kVersion,
        plat::FormatW(L"%s: v%s", plat::LanText(setting_text::kVersion).c_str(), m_version_shown.c_str()));
  lan(setting_id::kUpdateCheck, setting_text::kUpdateCheck);
  lan(setting_id::kWebsite, setting_text::kWebsite);
  lan(setting_id::kStore, setting_text::kStore);
  lan(setting_id::kDownloads, setting_text::kDownloads);
  lan(setting_id::kFooter, setting_text::kFooter);
}

void SettingDlg::ShowTab(int tab) {
  // The strip follows too when the page is chosen from elsewhere than a click on it.
  if (auto* tabs = dynamic_cast<Tessel::CTabCtrl1*>(GetControl(setting_id::kTabs))) {
    // Set only when different, so a click that already moved the strip does not set it again.
    if (tabs->GetSelectItem() != tab) tabs->SetSelectItem(tab);
  }
  for (unsigned id : kGeneralControls) {
    if (MControl* c = GetControl(id)) c->SetVisible(tab == setting_id::kGeneralTab ? 1 : 0);
  }
  for (unsigned id : kAboutControls) {
    if (MControl* c = GetControl(id)) {
      // websites[0], [1] and [2] belong to the website, store and downloads links, in that order.
      const bool hiddenLink = (id == setting_id::kWebsite && m_context.websites[0].empty()) ||
                              (id == setting_id::kStore && m_context.websites[1].empty()) ||
                              (id == setting_id::kDownloads && m_context.websites[2].empty());
      c->SetVisible(tab == setting_id::kAboutTab && !hiddenLink ? 1 : 0);
    }
  }
}

long SettingDlg::OnMessage(unsigned id, unsigned code, unsigned /*wParam*/, long lParam) {
  // Only clicks are handled; for the tab strip, lParam carries the tab chosen.
  if (code != Tessel::NOTIFY_CLICKED) return 0;
  switch (id) {
    case setting_id::kClose:
      DoOK();
      return 1;
    case setting_id::kTabs:
      ShowTab(static_cast<int>(lParam));
      return 1;
    case setting_id::kLanguage:
      OnLanguageChosen();
      return 1;
    case setting_id::kAutostart:
      OnAutostartToggled();
      return 1;
    case setting_id::kStartMinimized:
      OnStartMinimizedToggled();
      return 1;
    case setting_id::kCloseToTray:
    case setting_id::kCloseExits:
      OnCloseModeChosen(id);
      return 1;
    case setting_id::kProfileNotice:
      // Written inverted: a checked box stores "0", so the notice stays on.
      plat::WriteAppRegString(app_setting::kQuietProfileChange, Checked(setting_id::kProfileNotice) ? L"0" : L"1");
      return 1;
    case setting_id::kUpdateCheck:
      OnUpdateCheck();
      return 1;
    case setting_id::kWebsite:
    case setting_id::kStore:
    case setting_id::kDownloads: {
      // The offset from kWebsite picks the address, which needs kWebsite, kStore and kDownloads to
      // be consecutive in that order.
      const std::wstring& url = m_context.websites[id - setting_id::kWebsite];
      if (!url.empty() && m_context.shellOpen) m_context.shellOpen(url, L"");
      return 1;
    }
    default:
      return 0;
  }
}

void SettingDlg::OnLanguageChosen() {
  auto* combo = dynamic_cast<Tessel::MComboBox*>(GetControl(setting_id::kLanguage));
  if (combo == nullptr) return;
  const int language = static_cast<int>(combo->GetCurData());
  // Any other item data is ignored: nothing is written, re-texted or posted.
  if (language != plat::kLangChinese && language != plat::kLangEnglish) return;
  plat::CurrentLanguage = language;
  plat::WriteAppRegInt(kLanguageValue, language);
  ApplyTexts();
  // The main window is told through kMsgLanguageChanged so it can re-text itself; this dialog
  // already did so through ApplyTexts.
  if (m_context.mainWindow != nullptr) plat::PostMessageW(m_context.mainWindow, kMsgLanguageChanged, 0, 0);
}

void SettingDlg::OnAutostartToggled() {
  const bool wanted = Checked(setting_id::kAutostart);
  // Enable is given the executable to start; either call reports whether the entry was written or
  // removed.
  const bool done = wanted ? m_autostart.Enable(m_context.executable) : m_autostart.Disable();
  if (!done) {
    // The check shows what the desktop will do at the next log-in, not what was asked for.
    SetCheck(setting_id::kAutostart, !wanted);
    // The message names the entry's path, so the user sees which file could not be changed.
    Tell(setting_text::kStartup,
         plat::FormatW(
             plat::LanText(wanted ? setting_text::kAutostartNotWritten : setting_text::kAutostartNotRemoved).c_str(),
             m_autostart.EntryPath().c_str()));
    return;
  }
  MControl* minimized = GetControl(setting_id::kStartMinimized);
  if (wanted) {
    if (minimized != nullptr) minimized->SetControlEnabled(1);
  } else {
    // Turning autostart off also clears and greys start minimized and stores "0", so turning it on
    // again starts unchecked.
    SetCheck(setting_id::kStartMinimized, false);
    if (minimized != nullptr) minimized->SetControlEnabled(0);
    plat::WriteAppRegString(kAutostartMinimized, L"0");
  }
}

void SettingDlg::OnStartMinimizedToggled() {
  plat::WriteAppRegString(kAutostartMinimized, Checked(setting_id::kStartMinimized) ? L"1" : L"0");
}

void SettingDlg::OnCloseModeChosen(unsigned id) {
  // "1" only when the tray button was clicked and is now checked; a click on the exit button
  // always stores "0".
  plat::WriteAppRegString(kExitMode, id == setting_id::kCloseToTray && Checked(setting_id::kCloseToTray) ? L"1" : L"0");
}

long SettingDlg::OnWindowMessage(unsigned msg, unsigned wParam, long lParam) {
  // Messages that carry posted callbacks are handled by m_hand_off and go no further.
  if (m_hand_off.Handle(msg)) return 0;
  if (msg == plat::WM_DESTROY) {
    // The hand-off closes and the check stops before the base class handles WM_DESTROY.
    m_hand_off.Close();
    StopCheck();
  }
  return MDialog::OnWindowMessage(msg, wParam, lParam);
}

void SettingDlg::CheckWorker::Run() {
  std::wstring remote;
  // checkSoftware gives the outcome and fills remote with the server's version.
  const ServerUpdate::SoftwareResult result = m_dialog.m_context.checkSoftware(remote);
  SettingDlg& dialog = m_dialog;
  // The result and remote are copied into the callback; OnSoftwareChecked then runs from the
  // dialog's own message handling through m_hand_off.Handle, not from here.
  m_dialog.m_hand_off.Post([&dialog, result, remote] { dialog.OnSoftwareChecked(result, remote); });
}

void SettingDlg::OnSoftwareChecked(ServerUpdate::SoftwareResult result, const std::wstring& remote) {
  switch (result) {
    case ServerUpdate::SoftwareResult::Newer: {
      // Kept, so ApplyTexts goes on showing the newer version.
      m_version_shown = remote;
      if (auto* line = AsFont(GetControl(setting_id::kVersion))) {
        line->SetTitle(plat::FormatW(L"%s: v%s", plat::LanText(setting_text::kVersion).c_str(), remote.c_str()).c_str());
      }
      const std::wstring offer = plat::FormatW(plat::LanText(setting_text::kSoftwareNewer).c_str(), remote.c_str());
      // Ends here when no message box hook exists or the answer is anything but 1.
      if (!m_context.messageBox ||
          m_context.messageBox(GetSafeHwnd(), plat::LanText(setting_text::kUpdateTitle), offer, 4) != 1) {
        return;
      }
      // When there is no download page, no shellOpen hook, or the page does not open, its address
      // is shown instead.
      if (m_context.downloadPage.empty() || !m_context.shellOpen || !m_context.shellOpen(m_context.downloadPage, L"")) {
        Tell(setting_text::kUpdateTitle,
             plat::FormatW(plat::LanText(setting_text::kPageNotOpened).c_str(), m_context.downloadPage.c_str()));
      }
      return;
    }
    case ServerUpdate::SoftwareResult::NotNewer:
      Tell(setting_text::kUpdateTitle, plat::LanText(setting_text::kLatest));
      return;
    case ServerUpdate::SoftwareResult::NoVersion:
      Tell(setting_text::kUpdateTitle, plat::LanText(setting_text::kServerNoVersion));
      return;
    case ServerUpdate::SoftwareResult::Stopped:
      // A stopped check shows no message.
      return;
  }
}

void SettingDlg::OnUpdateCheck() {
  if (m_context.checkSoftware) {
    // One check at a time: a click while one runs is not queued up.
    if (!m_worker.IsRunning()) m_worker.Start(kCheckWorkerIntervalMs, false);
    return;
  }
  // Checking is switched off: saying "latest version" would be a claim nobody checked.
  Tell(setting_text::kUpdateTitle, plat::LanText(setting_text::kUpdateCheckOff));
}

// Shows nothing without a messageBox hook; the reply is ignored.
void SettingDlg::Tell(int title, const std::wstring& text) {
  if (m_context.messageBox) m_context.messageBox(GetSafeHwnd(), plat::LanText(title), text, 0);
}

void SettingDlg::SetCheck(unsigned id, bool check) {
  if (auto* c = dynamic_cast<Tessel::CCheckButton*>(GetControl(id))) c->SetCheck(check ? 1 : 0);
}

// False when the control is missing or is not a check button.
bool SettingDlg::Checked(unsigned id) {
  auto* c = dynamic_cast<Tessel::CCheckButton*>(GetControl(id));
  return c != nullptr && c->GetCheck() != 0;
}

// Returns (unsigned)-1 when the window cannot be created; otherwise ShowModal's result, given
// after the window is destroyed.
unsigned RunSettingDialog(plat::HWND parent, SettingDlg& dialog) {
  dialog.LoadBKImage(L"bk_prompt.png");
  dialog.SetBackMode(Tessel::BACK_MODE_FRAME, 30);
  // Hidden until ShowModal shows it with its first frame, centred; at its owner's scale.
  if (dialog.CreateScaled(parent, L" Setting Window", Tessel::kPopupStyle, plat::WS_EX_TOOLWINDOW,
                          CRect(0, 0, SettingDlg::kWidth, SettingDlg::kHeight)) == nullptr) {
    return static_cast<unsigned>(-1);
  }
  dialog.CenterWindow();
  const unsigned result = dialog.ShowModal(plat::SW_SHOWNORMAL);
  dialog.DestroyWindow();
  return result;
}
