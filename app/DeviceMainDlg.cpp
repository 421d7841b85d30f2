/*
 * Runs the driver's main window. It wires the device link, whose worker thread talks to the mouse,
 * together with the protocol and the catalog, owns the configuration pages, and fills in default
 * hooks for each dialog, file chooser and process action the caller leaves empty. Calls that may
 * arrive from the worker first update lock-guarded state such as m_device_list and m_inaccessible,
 * then hand control changes to RunOnUiThread, which queues them and posts kMsgRunUiWork so
 * DrainUiWork runs them in order on the UI thread. Control notifications reach either the window's
 * own handlers or, through m_id_rows, the page whose container built the control. OnInitDialog
 * starts the worker, and the destructor, StopAndDestroy, OnDestroy and EndProgram stop it.
 */
#include "app/DeviceMainDlg.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "app/AppSettingNames.h"
#include "app/CUIMessageBox.h"
#include "app/CloseAction.h"
#include "app/FileChooserDialog.h"
#include "app/MainWindowControls.h"
#include "app/MainWindowIds.h"
#include "app/pages/DeviceSettingsPage.h"
#include "app/pages/DeviceSettingsPageIds.h"
#include "app/pages/KeyPage.h"
#include "app/pages/KeyPageIds.h"
#include "app/pages/LightingPage.h"
#include "app/pages/MacroPage.h"
#include "app/pages/MacroPageIds.h"
#include "app/pages/PerformancePage.h"
#include "app/pages/PerformancePageIds.h"
#include "app/UserNotices.h"
#include "app/pages/TextPage.h"
#include "app/pages/TextPageIds.h"
#include "app/WaitDlg.h"
#include "app/dialogs/FirmwareFlash.h"
#include "app/dialogs/FirmwareTexts.h"
#include "app/dialogs/ProfileDlg.h"
#include "app/dialogs/ProfileDlgIds.h"
#include "app/dialogs/ProfileLinkDlg.h"
#include "app/dialogs/SettingDlg.h"
#include "device/DeviceManager.h"
#include "device/UpdateServer.h"
#include "exchange/MacroFile.h"
#include "keys/HostActionRunner.h"
#include "platform/os/AppRegistry.h"
#include "platform/os/DesktopNotification.h"
#include "platform/os/Folders.h"
#include "platform/os/Format.h"
#include "platform/os/InstallLayout.h"
#include "platform/os/Language.h"
#include "platform/os/Shell.h"
#include "platform/os/TextConvert.h"
#include "platform/window/DeviceNotification.h"
#include "platform/window/Focus.h"
#include "platform/window/Icon.h"
#include "platform/window/Input.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Paint.h"
#include "platform/window/ShowCommand.h"
#include "store/ProfileLinks.h"
#include "store/ProfileNames.h"
#include "store/SettingsStore.h"
#include "tessel/controls/MouseCtrl.h"
#include "tessel/core/MControlFont.h"
#include "tessel/core/MRender.h"
#include "tessel/core/Manager.h"
#include "tessel/core/MenuWnd.h"
#include "tessel/core/Notifications.h"

using Tessel::CRect;
using Tessel::MControl;
using Tessel::MControlFont;

namespace {

using namespace frame_id;
using devset_id::kFactoryReset;
using devset_id::kMouseFirmwareButton;
using devset_id::kMouseVersion;
using devset_id::kReceiverFirmwareButton;
using devset_id::kReceiverVersion;
using perf_id::kDpiStages;
using perf_id::kMouseSettings;

constexpr unsigned kMacroPageLink = 88;
// Clicks on these ids are consumed in OnMessage without any action by the window.
constexpr unsigned kModifierButtons[] = {78, 79, 80, 81};
constexpr unsigned kCodeClicked = Tessel::NOTIFY_CLICKED;
constexpr unsigned kCodeEditClosed = Tessel::NOTIFY_EDIT_CLOSED;

// The page container each page's rows are built on.
constexpr std::pair<unsigned, MainPage> kPageContainers[] = {
    {kKeyPage, MainPage::Key},     {kPerformancePage, MainPage::Performance},
    {kMacroPage, MainPage::Macro}, {kLightingPage, MainPage::Lighting},
    {kTextPage, MainPage::Text},   {kDeviceSettingsPage, MainPage::DeviceSettings},
};

// Accepts null, so callers can pass Control(id) directly for an id that has no control.
void ShowControl(MControl* control, bool show) {
  if (control != nullptr) control->SetVisible(show ? 1 : 0);
}

// The first program of the list that is installed.
bool LaunchFirstOf(const std::function<bool(const std::wstring&, const std::wstring&)>& open,
                   std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> programs) {
  // Tries the programs in order and opens only the first one found on the search path, returning
  // that open's own result without trying the rest. Returns false when none is found.
  for (const auto& [program, parameters] : programs) {
    if (!plat::FindProgramInPath(program).empty()) return open(program, parameters);
  }
  return false;
}

}  // namespace

// Delegates with empty Parts and Hooks, so the shared SettingsStore and DeviceManager instances
// and every default hook are used.
DeviceMainDlg::DeviceMainDlg() : DeviceMainDlg(Parts{}, Hooks{}) {}

// Members initialise in declaration order. m_store and m_manager, which reference either the
// injected parts or the singletons, must therefore come before the catalog, link and protocol that
// take them here.
DeviceMainDlg::DeviceMainDlg(Parts parts, Hooks hooks)
    : m_parts(std::move(parts)),
      m_hooks(std::move(hooks)),
      m_store(m_parts.store != nullptr ? *m_parts.store : SettingsStore::Instance()),
      m_manager(m_parts.manager != nullptr ? *m_parts.manager : DeviceManager::Instance()),
      m_catalog(CatalogOutputs{this, &m_manager, this}, m_parts.programFolder, m_parts.skinFolder),
      m_link(*this, m_manager),
      m_protocol(m_link, *this, m_store) {
  // The three are joined only after all exist: the link gets the catalog and uses the protocol as
  // its task runner, and the protocol gets the catalog too.
  m_link.SetCatalog(&m_catalog);
  m_link.SetTaskRunner(&m_protocol);
  m_protocol.SetCatalog(&m_catalog);
  // std::_Exit ends the process at once without running destructors or atexit handlers. That is
  // why EndProgram stops the worker and removes the tray icon itself before calling this hook.
  if (!m_hooks.endProcess) m_hooks.endProcess = [](int code) { std::_Exit(code); };
  if (!m_hooks.messageBox) {
    m_hooks.messageBox = [](plat::HWND owner, const std::wstring& title, const std::wstring& text, int style) {
      return ShowMessageBox(owner, title, text, style);
    };
  }
  if (!m_hooks.runWaitDialog) {
    // m_wait_dialog points at the stack WaitDlg only while it is shown, which lets
    // CloseOpenWaitDialog close it directly. It is cleared before wait goes out of scope.
    m_hooks.runWaitDialog = [this](plat::HWND owner) {
      WaitDlg wait;
      m_wait_dialog.store(&wait);
      ShowWaitDialog(owner, wait);
      m_wait_dialog.store(nullptr);
    };
  }
  if (!m_hooks.startFirmwareFlash) {
    m_hooks.startFirmwareFlash = [this](plat::HWND owner, int which) {
      // Any target other than the receiver flashes the mouse.
      FlashFirmware(owner, which == firmware_target::kReceiver);
    };
  }
  if (!m_hooks.shellOpen) {
    m_hooks.shellOpen = [](const std::wstring& file, const std::wstring& parameters) {
      return plat::ShellOpen(file, parameters);
    };
  }
  if (!m_hooks.openSettingsDialog) {
    m_hooks.openSettingsDialog = [this](plat::HWND owner) {
      SettingDlg::Context context;
      context.mainWindow = owner;
      context.version = m_catalog.SoftwareVersion();
      context.trayHost = TrayHostAvailable();
      context.executable = LaunchedExecutable();
      context.websites[0] = m_catalog.WebsiteUrl();
      context.websites[1] = m_catalog.StoreUrl();
      context.messageBox = m_hooks.messageBox;
      context.shellOpen = m_hooks.shellOpen;
      // The software check is offered only when the window owns an update server, and only then
      // does the settings dialog get checkSoftware, stopCheck and the download page.
      if (ServerUpdate* server = m_server.get()) {
        const std::wstring version = context.version;
        // A shared flag: stopCheck clears it to cancel a running CheckSoftware, and each new check
        // sets it again. The shared_ptr keeps it alive in both lambdas after this scope ends.
        auto keepGoing = std::make_shared<std::atomic<bool>>(true);
        context.checkSoftware = [server, version, keepGoing](std::wstring& remote) {
          keepGoing->store(true);
          return server->CheckSoftware(version, remote, keepGoing.get());
        };
        context.stopCheck = [keepGoing] { keepGoing->store(false); };
        context.downloadPage = m_catalog.UpgradeUrl();
      }
      SettingDlg dialog(std::move(context));
      RunSettingDialog(owner, dialog);
    };
  }
  if (!m_hooks.openProfileDialog) {
    m_hooks.openProfileDialog = [this](plat::HWND owner, CRect screenRect) {
      ProfileDlg popup(m_store, m_profile_id, owner);
      RunProfileDialog(owner, screenRect, popup);
    };
  }
  if (!m_hooks.openProgramLinks) {
    m_hooks.openProgramLinks = [this](plat::HWND owner, int profile) {
      ProfileLinkDlg::Context context;
      context.store = &m_store;
      context.profile = profile;
      context.followsFocus = plat::CanFollowFocus();
      context.openWindows = [this] { return OpenWindows(); };
      ProfileLinkDlg dialog(std::move(context));
      RunProfileLinkDialog(owner, dialog);
    };
  }
  // The desktop's file dialogs; without any the user is told what to install.
  auto chooseFile = [this](plat::HWND owner, const plat::FileChoice& choice) {
    bool shown = true;
    std::wstring path = RunFileChooser(owner, choice, &shown);
    // A false shown means no file dialog could be shown at all. An empty path with shown still
    // true is passed on silently, as a cancel.
    if (!shown) AskMessageBox(choice.save ? frame_text::kExport : frame_text::kImport, frame_text::kNoFileDialog, 0);
    return path;
  };
  if (!m_hooks.chooseProfileFile) {
    m_hooks.chooseProfileFile = [chooseFile](plat::HWND owner, bool save) {
      return chooseFile(owner, ProfileFileChoice(save));
    };
  }
  if (!m_hooks.chooseMacroFile) {
    m_hooks.chooseMacroFile = [chooseFile](plat::HWND owner, bool save) {
      return chooseFile(owner, MacroFileChoice(save));
    };
  }
  if (!m_hooks.chooseProgramFile) {
    m_hooks.chooseProgramFile = [chooseFile](plat::HWND owner) { return chooseFile(owner, ProgramFileChoice()); };
  }
  if (!m_hooks.typeText) {
    m_hooks.typeText = [this](const std::wstring& text) {
      if (!plat::X11TextPaster::Available()) {
        // Nothing typed without a word: the user learns why the button did nothing.
        AskMessageBox(text_text::kTitle, text_text::kTypingNeedsX11, 0);
        return false;
      }
      // True means typing was started through the paster.
      m_paster.Start(text, nullptr);
      return true;
    };
  }
  // The window owns a ServerUpdate and UpdateOffers only with softwareUpdate. Otherwise m_server
  // and m_offers stay null, and their later uses check for that.
  if (m_parts.softwareUpdate) {
    ServerUpdate::Settings server;
    // Without a configured address the built-in one is used. A configured one gets a trailing
    // separator so that paths can be appended to it.
    server.serverAddress = m_parts.updateServer.empty() ? std::wstring(kUpdateServerAddress)
                                                        : plat::WithTrailingSeparator(m_parts.updateServer);
    server.debugServer = m_parts.debugServer;
    server.tempFolder = SettingsFolder() + L"temp/";
    m_server = std::make_unique<ServerUpdate>(std::move(server));
    m_protocol.SetServerUpdate(m_server.get());
    m_link.SetUpdateSwitches(true, true);
    UpdateOffers::Context offers;
    offers.messageBox = m_hooks.messageBox;
    offers.shellOpen = m_hooks.shellOpen;
    offers.link = &m_link;
    offers.manager = &m_manager;
    offers.server = m_server.get();
    offers.programFolder =
        plat::WithTrailingSeparator(m_parts.programFolder.empty() ? plat::GetAppFolder() : m_parts.programFolder);
    offers.downloadPage = [this] { return m_catalog.UpgradeUrl(); };
    offers.deviceType = [this] { return m_link.GetDeviceType(); };
    offers.downloaded = m_hooks.packageDownloaded;
    offers.flashed = m_hooks.firmwareFlashed;
    m_offers = std::make_unique<UpdateOffers>(std::move(offers));
  }
  // SetPageHandler keeps only the raw pointer for routing. m_own_pages holds ownership, so every
  // page lives as long as the window.
  auto own = [this](MainPage page, std::unique_ptr<MainPageHandler> handler) {
    SetPageHandler(page, handler.get());
    m_own_pages.push_back(std::move(handler));
  };
  own(MainPage::Key, std::make_unique<KeyPage>(*this));
  own(MainPage::Performance, std::make_unique<PerformancePage>(*this));
  own(MainPage::DeviceSettings, std::make_unique<DeviceSettingsPage>(*this));
  own(MainPage::Lighting, std::make_unique<LightingPage>(*this));
  own(MainPage::Macro, std::make_unique<MacroPage>(*this));
  own(MainPage::Text, std::make_unique<TextPage>(*this));
}

DeviceMainDlg::~DeviceMainDlg() {
  // The worker uses the protocol and this window: it ends before any member does.
  if (m_server) m_server->Close();
  m_link.StopWorker();
  m_tray.reset();
}

// ---------------------------------------------------------------------------------------------
// Start-up and shut-down

int DeviceMainDlg::OnInitDialog() {
  // Recorded first: until this is set, OnUiThread counts every thread as the UI thread and work
  // runs directly.
  m_ui_thread = plat::GetCurrentThreadId();
  MDialog::OnInitDialog();
  const plat::HWND hwnd = GetSafeHwnd();
  const std::wstring deviceName = Tessel::Manager::GetDeviceName();
  if (hwnd != nullptr) plat::SetPropW(hwnd, deviceName.c_str(), reinterpret_cast<plat::HANDLE>(1));

  if (m_parts.useTrayIcon) {
    plat::TrayIconImage image;
    // The icon image stays empty when the icon file cannot be loaded. Its pixels are copied out
    // before the icon handle is destroyed.
    const std::wstring skins = m_parts.skinFolder.empty() ? Tessel::GetSkinFolder() : m_parts.skinFolder;
    if (plat::HICON icon = Tessel::MRender::LoadIconFromFile(skins + L"Cindral.ico")) {
      plat::GetIconPixels(icon, &image.width, &image.height, &image.argb);
      plat::DestroyIcon(icon);
    }
    m_tray = std::make_unique<plat::TrayIcon>();
    // The icon's clicks arrive on the bus thread: they only post the tray callback.
    m_tray->Add(deviceName.substr(0, 256), image, [hwnd](plat::UINT mouseMessage, int, int) {
      plat::PostMessageW(hwnd, kMsgTrayCallback, kTrayIconId, static_cast<plat::LPARAM>(mouseMessage));
    });
  }
  SetIcon(107);

  m_catalog.LoadCatalog();
  // The tasks are queued before the worker starts, so they are waiting when it does. Without
  // startWorker they stay queued.
  QueueDeviceTask(DeviceTask::InitialRead);
  if (m_server) QueueDeviceTask(DeviceTask::ServerCheckSoftware);
  if (m_parts.startWorker) m_link.StartWorker();
  StartFocusFollowing();
  SetMTimer(10);
  m_software_location = L"software-upgrade/ORVEK/release/";
  m_firmware_location = L"firmware-upgrade/orvek/kestrel/release/";
  return 1;
}

// A hook-made source takes precedence, and the desktop source is used only with
// followDesktopFocus. With neither there is no focus following. If Start fails, m_focus is reset,
// so later checks of m_focus find no follower.
void DeviceMainDlg::StartFocusFollowing() {
  std::unique_ptr<plat::FocusSource> source;
  if (m_hooks.makeFocusSource) {
    source = m_hooks.makeFocusSource();
  } else if (m_parts.followDesktopFocus) {
    source = plat::MakeDesktopFocusSource();
  }
  if (source == nullptr) return;
  FocusFollowing::Host host;
  host.activeProfile = [this] { return m_profile_id; };
  // Each profile is paired with the programs linked to it, parsed from its app field.
  host.profiles = [this] {
    std::vector<ProfileInfo> rows;
    m_store.ListProfiles(rows);
    std::vector<LinkedProfile> profiles;
    for (const ProfileInfo& p : rows) profiles.push_back({p.profile, ProfileLinks::Parse(p.app)});
    return profiles;
  };
  // While pairing or flashing the worker drops settings tasks: the mouse would not get the profile.
  host.canSwitch = [this] { return m_connected && !m_link.IsPairingOpen() && !m_link.IsBusy(); };
  host.switchTo = [this](int profile, const plat::FocusedApp& app) {
    // The Focus cause makes SwitchProfile show the profile-change notice with the program's name.
    SwitchProfile(profile, ProfileCause::Focus, app.LinkName());
  };
  m_focus = std::make_unique<FocusFollowing>(std::move(host), GetSafeHwnd(), kFocusSettleTimer);
  if (!m_focus->Start(std::move(source))) m_focus.reset();
}

// m_stopped makes the stop sequence run once, whether this or OnDestroy comes first. The window is
// destroyed only if it still exists.
void DeviceMainDlg::StopAndDestroy() {
  if (!m_stopped) {
    m_stopped = true;
    if (m_server) m_server->Close();
    m_link.StopWorker();
    if (m_tray) m_tray->Remove();
    m_catalog.Clear();
  }
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

int DeviceMainDlg::OnDestroy() {
  // Focus following is ended first, before the stop sequence and the window's destruction.
  m_focus.reset();
  if (!m_stopped) {
    m_stopped = true;
    if (m_server) m_server->Close();
    m_link.StopWorker();
    if (m_tray) m_tray->Remove();
    m_catalog.Clear();
  }
  {
    // Once m_window_gone is set, RunOnUiThread drops work from other threads instead of posting
    // it. Work still queued is discarded, since DrainUiWork will never run it.
    std::lock_guard<std::mutex> hold(m_ui_lock);
    m_window_gone = true;
    m_ui_work.clear();
  }
  return MDialog::OnDestroy();
}

void DeviceMainDlg::EndProgram() {
  // The worker finishes the task it is running first, so no report or store write is cut off.
  m_link.StopWorker();
  if (m_tray) m_tray->Remove();
  // With the default hook this ends the process without destructors, so nothing after this call
  // runs.
  m_hooks.endProcess(0);
}

void DeviceMainDlg::OnTimer(unsigned id) {
  // Only the focus-settle timer is handled here, and only while focus following runs.
  if (id == kFocusSettleTimer && m_focus) m_focus->OnTimer();
}

// ---------------------------------------------------------------------------------------------
// Work carried to the UI thread

bool DeviceMainDlg::OnUiThread() const {
  // A thread id of 0 means OnInitDialog has not run yet. Every caller then counts as the UI
  // thread.
  return m_ui_thread == 0 || m_ui_thread == plat::GetCurrentThreadId();
}

// On the UI thread the work runs at once, after any work queued earlier. From another thread it is
// queued instead. m_ui_posted ensures at most one kMsgRunUiWork is outstanding: it is set when a
// post is made and cleared by DrainUiWork once the queue is empty.
void DeviceMainDlg::RunOnUiThread(std::function<void()> fn) {
  if (OnUiThread()) {
    DrainUiWork();  // what other threads posted earlier comes first
    fn();
    return;
  }
  bool post = false;
  {
    std::lock_guard<std::mutex> hold(m_ui_lock);
    if (m_window_gone) return;
    m_ui_work.push_back(std::move(fn));
    if (!m_ui_posted) post = m_ui_posted = true;
  }
  // If the post fails, the whole queue is discarded and the flag reset. A later call can then post
  // again instead of waiting for a message that will never arrive.
  if (post && !plat::PostMessageW(GetSafeHwnd(), kMsgRunUiWork, 0, 0)) {
    std::lock_guard<std::mutex> hold(m_ui_lock);
    m_ui_work.clear();
    m_ui_posted = false;
  }
}

// Each item is taken under the lock but run without it, so the work can itself call RunOnUiThread
// without deadlock. Work queued during the drain runs in the same pass. The flag is cleared only
// under the lock when the queue is seen empty, so a concurrent poster either has its item drained
// here or sees the flag clear and posts again.
void DeviceMainDlg::DrainUiWork() {
  for (;;) {
    std::function<void()> fn;
    {
      std::lock_guard<std::mutex> hold(m_ui_lock);
      if (m_ui_work.empty()) {
        m_ui_posted = false;
        return;
      }
      fn = std::move(m_ui_work.front());
      m_ui_work.pop_front();
    }
    fn();
  }
}

// ---------------------------------------------------------------------------------------------
// Window messages

long DeviceMainDlg::OnWindowMessage(unsigned msg, unsigned wParam, long lParam) {
  switch (msg) {
    case kMsgRunUiWork:
      DrainUiWork();
      return 0;
    case plat::WM_DEVICECHANGE:
      // Device arrival and removal are the link's business; its result becomes the message's
      // result.
      return static_cast<long>(m_link.OnDeviceChange(wParam, lParam));
    case plat::WM_COMMAND:
      // The command id is the low word of wParam.
      if ((wParam & 0xFFFF) == kCmdExit) {
        EndProgram();
        return 0;
      }
      if ((wParam & 0xFFFF) == kCmdSettings) {
        if (m_hooks.openSettingsDialog) m_hooks.openSettingsDialog(GetSafeHwnd());
        return 0;
      }
      break;
    case kMsgTrayCallback:
      OnTrayCallback(lParam);
      return 0;
    case kMsgExitRequest:
      // Only the expected code in lParam ends the program; any other value is ignored.
      if (lParam == kExitRequestCode) EndProgram();
      return 0;
    case kMsgFirmwareCheckResult:
      OnFirmwareCheckResult(wParam, lParam);
      return 0;
    case kMsgProfileResult:
      OnProfileResult(wParam, lParam);
      return 0;
    case kMsgMacroMenu:
      // Only items from duplicate to rename go to the macro page. Either way the message counts as
      // handled.
      if (lParam >= macro_id::kItemDuplicate && lParam <= macro_id::kItemRename) {
        RouteToPage(MainPage::Macro, kMsgMacroMenu, 0, wParam, lParam);
      }
      return 1;
    case kMsgMacroEditor1:
    case kMsgMacroEditor2:
      return RouteToPage(MainPage::Macro, msg, 0, wParam, lParam);
    case kMsgLanguageChanged:
      // Falls through to the base handler after the language is applied.
      ApplyLanguage();
      break;
    default:
      break;
  }
  return MDialog::OnWindowMessage(msg, wParam, lParam);
}

void DeviceMainDlg::OnTrayCallback(long mouseMessage) {
  const plat::HWND hwnd = GetSafeHwnd();
  if (hwnd == nullptr) return;
  // A left click or double click restores and raises the window. A right-button release shows the
  // trayMenu hook, and only when its result is the exit command does the program end. Without that
  // hook a right click does nothing.
  if (mouseMessage == plat::WM_LBUTTONDOWN || mouseMessage == plat::WM_LBUTTONDBLCLK) {
    plat::SetForegroundWindow(hwnd);
    ShowWindow(plat::SW_SHOWNORMAL);
    plat::UpdateWindow(hwnd);
    plat::BringWindowToTop(hwnd);
  } else if (mouseMessage == plat::WM_RBUTTONUP) {
    if (m_hooks.trayMenu && m_hooks.trayMenu(hwnd, kCmdExit, plat::LanText(frame_text::kTrayExit)) == kCmdExit) {
      EndProgram();
    }
  }
}

void DeviceMainDlg::OnFirmwareCheckResult(unsigned which, long result) {
  // The end of a download is never dropped: its dialog waits for it.
  const bool downloadEnd = result == firmware_result::kPackageReady || result == firmware_result::kDownloadFailed;
  if (m_offers && downloadEnd && which != firmware_target::kSoftware && m_offers->Handle(GetSafeHwnd(), which, result)) {
    return;
  }
  // Any other result is dropped while a message box window exists.
  if (plat::FindWindowA("MWindow", "MessageBox") != nullptr) return;
  // Update offers then get the first chance at the result. If they do not handle it, only mouse
  // and receiver results remain to be acted on.
  if (m_offers && m_offers->Handle(GetSafeHwnd(), which, result)) return;
  if (which != firmware_target::kMouse && which != firmware_target::kReceiver) return;
  const int title = which == firmware_target::kMouse ? device_text::kMouseFirmware : device_text::kReceiverFirmware;
  // Not newer, or an unknown device version, only brings up a notice. A newer catalog firmware
  // starts a flash, and any other code does nothing.
  if (result == firmware_result::kNotNewer || result == firmware_result::kDeviceUnknown) {
    if (m_hooks.messageBox) {
      const int text =
          result == firmware_result::kNotNewer ? frame_text::kNoNewerFirmware : firmware_text::kVersionUnknown;
      m_hooks.messageBox(GetSafeHwnd(), plat::LanText(title), plat::LanText(text), 0);
    }
  } else if (result == firmware_result::kCatalogNewer) {
    if (m_hooks.startFirmwareFlash) m_hooks.startFirmwareFlash(GetSafeHwnd(), static_cast<int>(which));
  }
}

void DeviceMainDlg::FlashFirmware(plat::HWND owner, bool receiver) {
  FirmwareFlash::Context context;
  context.owner = owner;
  context.messageBox = m_hooks.messageBox;
  context.link = &m_link;
  context.manager = &m_manager;
  context.flashed = m_hooks.firmwareFlashed;
  context.programFolder =
      plat::WithTrailingSeparator(m_parts.programFolder.empty() ? plat::GetAppFolder() : m_parts.programFolder);
  FirmwareFlash flash(std::move(context));
  // The flash gets the protocol's firmware record for the chosen target.
  flash.Run(receiver,
            m_protocol.Firmware().Target(receiver ? firmware_target::kReceiver : firmware_target::kMouse));
}

void DeviceMainDlg::OnProfileResult(unsigned action, long profile) {
  switch (action) {
    // Action 0 switches to the profile, kPrograms opens its program links, 1 imports a file into
    // the current profile and 2 exports it. Any other action is ignored.
    case 0:
      SwitchProfile(static_cast<int>(profile), ProfileCause::User);
      break;
    case ProfileDlg::kPrograms:
      if (m_hooks.openProgramLinks) m_hooks.openProgramLinks(GetSafeHwnd(), static_cast<int>(profile));
      break;
    case 1:
    case 2: {
      if (!m_hooks.chooseProfileFile) break;
      const std::wstring path = m_hooks.chooseProfileFile(GetSafeHwnd(), action == 2);
      // An empty path is a cancelled chooser, and nothing happens.
      if (path.empty()) break;
      const bool done = action == 1 ? ImportProfileFile(path) : ExportProfileFile(path);
      if (!done && m_hooks.messageBox) {
        // A file not written or not read is never passed over as if it had worked.
        const int text = action == 1 ? profile_dlg_text::kImportFailed : profile_dlg_text::kExportFailed;
        m_hooks.messageBox(GetSafeHwnd(), plat::LanText(action == 1 ? frame_text::kImport : frame_text::kExport),
                           plat::FormatW(plat::LanText(text).c_str(), path.c_str()), 0);
      }
      break;
    }
    default:
      break;
  }
}

// Makes the profile active in the store, shows its localised name on the button, queues a full
// write to the mouse and refreshes the pages.
void DeviceMainDlg::SwitchProfile(int profile, ProfileCause cause, const std::wstring& appName) {
  m_profile_id = profile;
  m_store.SetActiveProfile(m_profile_id);
  std::wstring name;
  m_store.GetProfileName(m_profile_id, name);
  const std::wstring shown = LocalizeProfileName(name, plat::CurrentLanguage.load());
  SetProfileButtonTitle(shown);
  QueueDeviceTask(DeviceTask::WriteAll);
  // The pages show the new profile's values at once, not the ones of the profile left.
  RefreshKeyPage();
  RefreshMacroPage();
  RefreshPerformancePage();
  if (m_catalog.HasLighting()) RefreshLightingPage();
  // A user's switch is passed to focus following and shows no notice.
  if (cause == ProfileCause::User) {
    if (m_focus) m_focus->OnUserSwitch(profile);
    return;
  }
  // Every other cause shows a notice unless quiet_profile_change is 1. The notice goes through the
  // notify hook when one is set, else a desktop notification.
  if (plat::ReadAppRegInt(app_setting::kQuietProfileChange) == 1) return;
  const std::wstring body =
      plat::FormatW(plat::LanText(frame_text::kProfileFollowsApp).c_str(), shown.c_str(), appName.c_str());
  if (m_hooks.notify) {
    m_hooks.notify(plat::LanText(frame_text::kProfileChangedTitle), body);
  } else {
    plat::ShowDesktopNotification(plat::LanText(frame_text::kProfileChangedTitle), body);
  }
}

// Describes the current model for the profile file: its device type, whether it has lighting, and
// the key codes of its default assignments in catalog order.
ProfileFile::Model DeviceMainDlg::CurrentFileModel() const {
  ProfileFile::Model model;
  model.dev_type = GetDeviceType();
  model.has_lighting = m_catalog.HasLighting();
  for (const DefaultKeyAssignment& key : m_catalog.DefaultKeys()) model.key_codes.push_back(key.key_code);
  return model;
}

bool DeviceMainDlg::ImportProfileFile(const std::wstring& path) {
  const ProfileFile file(m_store, CurrentFileModel());
  if (!file.Import(m_profile_id, path, *this)) return false;
  // Pages are refreshed only after a successful import; a failure is reported by OnProfileResult.
  RefreshKeyPage();
  RefreshMacroPage();
  RefreshPerformancePage();
  if (m_catalog.HasLighting()) RefreshLightingPage();
  return true;
}

bool DeviceMainDlg::ExportProfileFile(const std::wstring& path) {
  std::wstring name;
  m_store.GetProfileName(m_profile_id, name);
  const ProfileFile file(m_store, CurrentFileModel());
  // The file carries the profile's name localised to the current language.
  return file.Export(m_profile_id, LocalizeProfileName(name, plat::CurrentLanguage.load()), path);
}

// ---------------------------------------------------------------------------------------------
// Control notifications

void DeviceMainDlg::SetPageHandler(MainPage page, MainPageHandler* handler) {
  // A null handler removes the page, after which RouteToPage returns 0 for it.
  if (handler == nullptr) {
    m_pages.erase(page);
  } else {
    m_pages[page] = handler;
  }
}

long DeviceMainDlg::RouteToPage(MainPage page, unsigned id, unsigned code, unsigned wParam, long lParam) {
  const auto found = m_pages.find(page);
  // Returns 0, unhandled, when no handler is registered for the page.
  if (found == m_pages.end()) return 0;
  return found->second->OnControlMessage(id, code, wParam, lParam);
}

MainPageHandler* DeviceMainDlg::PageHandler(MainPage page) const {
  const auto found = m_pages.find(page);
  return found == m_pages.end() ? nullptr : found->second;
}

long DeviceMainDlg::OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam) {
  // The tab control is handled for every notification code; wParam carries the tab index.
  if (id == kTabs) {
    OnTabNotify(wParam);
    return 1;
  }
  // The controls the window itself acts on, all on a click.
  if (code == kCodeClicked) {
    switch (id) {
      case kCloseButton:
        OnCloseButton();
        return 1;
      case kMinimizeButton:
        OnMinimize();
        return 1;
      case kMaximizeButton:
        OnMaximizeButton();
        return 1;
      case kSettingsButton:
        if (m_hooks.openSettingsDialog) m_hooks.openSettingsDialog(GetSafeHwnd());
        return 1;
      case kProfileButton:
        OnProfileButton();
        return 1;
      case kDeviceList:
        OnDeviceSelected();
        return 1;
      case kPairingButton:
      case devset_id::kPairingButton:
        OnPairing();
        return 1;
      case kMacroPageLink:
        ShowTabItem(kMacroTab);
        return 1;
      case kModifierButtons[0]:
      case kModifierButtons[1]:
      case kModifierButtons[2]:
      case kModifierButtons[3]:
        return 1;  // the key page's modifier toggles act on their own
      case text_id::kCharacterMap:
        if (!LaunchFirstOf(m_hooks.shellOpen,
                           {{L"gucharmap", L""}, {L"gnome-characters", L""}, {L"kcharselect", L""}})) {
          AskMessageBox(text_text::kTitle, text_text::kNoCharacterMap, 0);
        }
        return 1;
      case kMouseSettings:
        LaunchFirstOf(
            m_hooks.shellOpen,
            {{L"gnome-control-center", L"mouse"}, {L"systemsettings", L"kcm_mouse"}, {L"xfce4-mouse-settings", L""}});
        return 1;
      // With the update server switched on, it is the source of newer firmware.
      case kMouseFirmwareButton:
        m_link.QueueDeviceTaskIfIdle(m_server ? DeviceTask::ServerCheckMouseFirmware
                                              : DeviceTask::CatalogCheckMouseFirmware);
        return 1;
      case kReceiverFirmwareButton:
        m_link.QueueDeviceTaskIfIdle(m_server ? DeviceTask::ServerCheckReceiverFirmware
                                              : DeviceTask::CatalogCheckReceiverFirmware);
        return 1;
      case kFactoryReset:
        OnFactoryReset();
        return 1;
      default:
        break;
    }
  }

  // Every other control belongs to the page its row was built on; the row also says which of
  // its notifications the page takes.
  const auto row = m_id_rows.find(id);
  if (row == m_id_rows.end()) return 0;
  const unsigned flags = row->second->flags;
  // kRouteAnyCode wins over kRouteEditClosed, and with neither flag only clicks pass. For example,
  // a row with only kRouteEditClosed passes NOTIFY_EDIT_CLOSED but drops a click.
  const bool routed = (flags & kRouteAnyCode) != 0     ? true
                      : (flags & kRouteEditClosed) != 0 ? code == kCodeEditClosed
                                                        : code == kCodeClicked;
  if (!routed) return 0;
  // The row's page is a container id, mapped through kPageContainers to its page. A row built on
  // any other container is not routed.
  for (const auto& [container, page] : kPageContainers) {
    if (container == row->second->page) return RouteToPage(page, id, code, wParam, lParam);
  }
  return 0;
}

// Returns true only if the item exists and the switch actually left it as the current tab.
bool DeviceMainDlg::ShowTabItem(int item) {
  const auto tabs = MainWindowTabs();
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    if (static_cast<int>(tabs[i].item) != item) continue;
    SelectTabIndex(static_cast<int>(i));
    return m_current_tab == item;
  }
  return false;
}

void DeviceMainDlg::SelectTabIndex(int index) {
  MControl* tabs = Control(kTabs);
  // When SelectTab returns false, the switch is run here through OnTabNotify.
  if (!main_controls::SelectTab(tabs, index)) OnTabNotify(static_cast<unsigned>(index));
}

void DeviceMainDlg::OnTabNotify(unsigned index) {
  // m_in_tab_switch stops re-entry, which the SelectTab call below can cause through the kTabs
  // notification.
  if (m_in_tab_switch) return;
  m_in_tab_switch = true;
  const auto tabs = MainWindowTabs();
  // The item is read from the control. The tab table's item for the index is the fallback, and 0
  // for an index past the table's end.
  const int fallback = index < tabs.size() ? static_cast<int>(tabs[index].item) : 0;
  const int item = main_controls::TabItemId(Control(kTabs), static_cast<int>(index), fallback);
  // Leaving the home tab shows the mouse picture again, but only when one has been loaded.
  if (m_current_tab == kHomeTab && !m_mouse_picture.empty()) ShowControl(Control(kMousePicture), true);
  // The home tab hides the picture, the tabs and the header controls, and resets the tab selection
  // to index 0.
  if (item == kHomeTab) {
    ShowControl(Control(kMousePicture), false);
    ShowControl(Control(kTabs), false);
    main_controls::SelectTab(Control(kTabs), 0);
    for (unsigned id : {kTabColumn, kBattery, kDeviceState, kProfileButton, kCaptionStrip}) {
      ShowControl(Control(id), false);
    }
  }
  m_current_tab = item;
  m_in_tab_switch = false;
}

void DeviceMainDlg::OnCloseButton() {
  // Uses TrayHostAvailable rather than the tray overload, so the trayHostAvailable hook is
  // honoured and no tray icon object is needed.
  if (MainWindowCloseAction(plat::ReadAppRegInt(app_setting::kExitMode), TrayHostAvailable()) == CloseAction::HideToTray) {
    ShowWindow(plat::SW_HIDE);
  } else {
    EndProgram();
  }
}

bool DeviceMainDlg::TrayHostAvailable() const {
  // The hook comes first. Without it, there is no host when no tray icon was made.
  if (m_hooks.trayHostAvailable) return m_hooks.trayHostAvailable();
  return m_tray && m_tray->IsHostAvailable();
}

void DeviceMainDlg::OnMaximizeButton() {
  OnMaximize();
  const plat::HWND hwnd = GetSafeHwnd();
  // The button image follows the window's zoomed state after the toggle.
  main_controls::SetMaximizeImage(Control(kMaximizeButton), hwnd != nullptr && plat::IsZoomed(hwnd));
}

int DeviceMainDlg::AskMessageBox(int titleId, int textId, int style) {
  // Returns -1 without a messageBox hook. Callers that ask a question compare with 1, so this
  // counts as a no.
  if (!m_hooks.messageBox) return -1;
  return m_hooks.messageBox(GetSafeHwnd(), plat::LanText(titleId), plat::LanText(textId), style);
}

void DeviceMainDlg::LibraryChanged() {
  if (MainPageHandler* keys = PageHandler(MainPage::Key)) keys->RefreshLibraryLists();
}

std::wstring DeviceMainDlg::ChooseMacroFile(bool save) {
  return m_hooks.chooseMacroFile ? m_hooks.chooseMacroFile(GetSafeHwnd(), save) : std::wstring();
}

std::vector<DefaultKeyAssignment> DeviceMainDlg::DefaultKeys() const {
  return m_catalog.DefaultKeys();
}

std::wstring DeviceMainDlg::ChooseProgramFile() {
  std::wstring path = m_hooks.chooseProgramFile ? m_hooks.chooseProgramFile(GetSafeHwnd()) : std::wstring();
  std::error_code error;
  // A path that is not an existing regular file becomes empty, so callers treat it as a cancel.
  // The error_code overload reports a failed check instead of throwing.
  if (!path.empty() && !std::filesystem::is_regular_file(std::filesystem::path(path), error)) path.clear();
  return path;
}

bool DeviceMainDlg::StartInputCapture(plat::RawInputSink sink, bool& seesOtherWindows) {
  // A running source is stopped before it is restarted. The source is made once and then reused.
  if (m_input_source) m_input_source->Stop();
  if (!m_input_source) {
    m_input_source = m_hooks.makeInputSource ? m_hooks.makeInputSource() : plat::MakeDesktopInputSource();
  }
  if (!m_input_source) return false;
  // A refused registration is tried once more before it is reported.
  if (!m_input_source->Start(sink) && !m_input_source->Start(sink)) return false;
  // seesOtherWindows is written only when capture started.
  seesOtherWindows = m_input_source->SeesOtherWindows();
  return true;
}

void DeviceMainDlg::StopInputCapture() {
  // The source stays: its own event handler may be what asked to stop.
  if (m_input_source) m_input_source->Stop();
}

bool DeviceMainDlg::CursorOver(unsigned id) const {
  MControl* control = Control(id);
  // Returns false for a missing or hidden control, or when the cursor cannot be read.
  if (control == nullptr || !control->IsVisible()) return false;
  plat::POINT at{};
  if (!plat::GetCursorPos(&at) || !plat::ScreenToClient(GetSafeHwnd(), &at)) return false;
  const CRect r = control->GetRect();
  // The hit test is in client coordinates, with the right and bottom edges excluded.
  return at.x >= r.left && at.x < r.right && at.y >= r.top && at.y < r.bottom;
}

void DeviceMainDlg::ShowMacroPage() {
  ShowTabItem(kMacroTab);
}

void DeviceMainDlg::ShowMenu(unsigned notifyMsg, const std::vector<std::pair<long, int>>& items) {
  constexpr int kMenuWidth = 160;
  constexpr int kCursorOffset = 2;
  plat::POINT at{};
  plat::GetCursorPos(&at);
  auto* menu = new Tessel::MenuWnd(nullptr);  // deletes itself with its window
  // The menu opens 2 pixels right of and below the cursor, 160 wide, and reports choices with
  // notifyMsg.
  if (menu->Create(GetSafeHwnd(), Tessel::CPoint(at.x + kCursorOffset, at.y + kCursorOffset), notifyMsg, kMenuWidth) !=
      1) {
    // Deleted here only when no window exists, since a created window deletes the menu itself.
    if (menu->GetSafeHwnd() == nullptr) delete menu;
    return;
  }
  for (const auto& [id, text] : items) menu->AddMenu(plat::LanText(text), static_cast<unsigned>(id), L"", 0, 0);
  menu->ShowWindow(plat::SW_SHOWNORMAL);
  plat::SetForegroundWindow(menu->GetSafeHwnd());
}

void DeviceMainDlg::OnProfileButton() {
  // Without a connected device there is no profile to pick, so only a notice is shown.
  if (!m_connected) {
    AskMessageBox(frame_text::kNoDeviceTitle, frame_text::kNoDevice, 0);
    return;
  }
  MControl* button = Control(kProfileButton);
  if (button == nullptr || !m_hooks.openProfileDialog) return;
  const CRect r = button->GetRect();
  // The popup stands above the button, at the frame's scale.
  plat::POINT topLeft{r.left, r.top - FrameTerm(ProfileDlg::kHeightAboveButton)};
  plat::POINT bottomRight{r.right, r.top - FrameTerm(5)};
  ClientToScreen(&topLeft);
  ClientToScreen(&bottomRight);
  m_hooks.openProfileDialog(GetSafeHwnd(), CRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y));
}

void DeviceMainDlg::OnDeviceSelected() {
  // The control's selection is read, with the model's selected key as its default. The user's pick
  // is then recorded in the model whatever its state.
  const int type = main_controls::GetSelectDevice(Control(kDeviceList), m_device_list.SelectedKey());
  m_device_list.SelectByUser(type);
  const bool changed = type != GetDeviceType();
  if (changed) {
    m_link.SelectDeviceType(type);
    // The DeviceType setting is written only when the type changed.
    plat::WriteAppRegInt(L"DeviceType", type);
  }
  // The model's settings file is switched before its read is queued, so the worker never reads
  // the new model into the old model's file.
  m_catalog.LoadModelLayout();
  if (changed) QueueDeviceTask(DeviceTask::AfterModelSwitch);
  // The layout is redone for the selected model before the configuration pages are shown.
  UISize(GetClientRectCached());
  ShowConfigurationPages();
}

void DeviceMainDlg::ShowConfigurationPages() {
  ShowControl(Control(kTabs), true);
  // Tab index 1 is the first page after home.
  SelectTabIndex(1);
  for (unsigned id : {kTabColumn, kBattery, kDeviceState, kProfileButton, kCaptionStrip}) {
    ShowControl(Control(id), true);
  }
}

void DeviceMainDlg::OnPairing() {
  // Style 4 is OK and Cancel, and only OK proceeds.
  if (AskMessageBox(frame_text::kPairingTitle, frame_text::kPairingAsk, 4) != 1) return;
  // The pairing flag is set only while the pairing hook runs, and focus switching waits meanwhile.
  // AfterPlug is queued afterwards even without a hook.
  m_link.SetPairingOpen(true);
  if (m_hooks.runPairingDialog) m_hooks.runPairingDialog(GetSafeHwnd());
  m_link.SetPairingOpen(false);
  QueueDeviceTask(DeviceTask::AfterPlug);
}

void DeviceMainDlg::OnFactoryReset() {
  if (!m_connected) {
    AskMessageBox(frame_text::kNoDeviceTitle, frame_text::kNoDevice, 0);
    return;
  }
  // Only a yes resets: a question that could not be asked is no consent.
  if (AskMessageBox(frame_text::kResetTitle, frame_text::kResetAsk, 4) != 1) return;
  // The stored profile is reset before the device task is queued.
  m_store.ResetProfile(m_profile_id);
  m_protocol.ClearDataLoaded();
  // If the task could not be queued, no wait dialog is shown.
  if (!m_link.QueueDeviceTaskIfIdle(DeviceTask::FactoryReset)) return;
  // A wait dialog already open is closed before the new one runs.
  CloseOpenWaitDialog();
  if (m_hooks.runWaitDialog) m_hooks.runWaitDialog(GetSafeHwnd());
}

void DeviceMainDlg::QueueDeviceTask(DeviceTask task) {
  m_link.QueueDeviceTask(task);
}

void DeviceMainDlg::QueueProfileWrite(bool largeModel) {
  // The large model gets its own write task.
  QueueDeviceTask(largeModel ? DeviceTask::WriteAllLargeModel : DeviceTask::WriteAll);
}

void DeviceMainDlg::QueueMacroWrite() {
  QueueDeviceTask(DeviceTask::WriteMacros);
}

// ---------------------------------------------------------------------------------------------
// The auxiliary windows

void DeviceMainDlg::CloseAuxiliaryWindows() {
  // Runs on the UI thread. Dialogs found by class and title get WM_CLOSE posted, and the message
  // box gets wParam 2, the cancel result ShowMessageBox documents. Tips, lists and palettes are
  // only hidden. Each page then drops its transient state, and the DPI stage control loses focus.
  RunOnUiThread([this] {
    auto post = [](const char* title, plat::WPARAM wParam) {
      if (plat::HWND hwnd = plat::FindWindowA("MWindow", title)) plat::PostMessageW(hwnd, plat::WM_CLOSE, wParam, 0);
    };
    post("CloseWindowTipDlg", 0);
    post("CustomKeyDlg", 0);
    post("MessageBox", 2);
    post("WaitDlg", 0);
    post("Menu Window", 0);
    CloseOpenWaitDialog();
    for (const char* title : {"KeyboardTip Window", "ComboWnd", "PaletteDlg"}) {
      if (plat::HWND hwnd = plat::FindWindowA("MWindow", title)) plat::ShowWindow(hwnd, plat::SW_HIDE);
    }
    for (auto& [page, handler] : m_pages) handler->EndTransientState();
    main_controls::DropFocus(Control(kDpiStages));
  });
}

// ---------------------------------------------------------------------------------------------
// DeviceView

void DeviceMainDlg::SetAllDeviceState(int state) {
  // The model changes at once on the calling thread, so GetSelectDevice can answer the worker
  // without the control. The control follows on the UI thread.
  m_device_list.SetAllStates(state);
  RunOnUiThread([this, state] { main_controls::SetAllDeviceState(Control(kDeviceList), state); });
}

void DeviceMainDlg::SetDeviceState(int devType, int devMode, int state) {
  // The model's rule applies here: an online entry refuses a change unless the mode is 0.
  m_device_list.SetState(devType, devMode, state);
  RunOnUiThread([this, devType, devMode, state] {
    main_controls::SetDeviceState(Control(kDeviceList), devType, devMode, state);
  });
}

void DeviceMainDlg::SetDeviceVersion(int devType, int version) {
  m_device_list.SetVersion(devType, version);
  RunOnUiThread([this, devType, version] { main_controls::SetDeviceVersion(Control(kDeviceList), devType, version); });
}

void DeviceMainDlg::SetDeviceBattery(int devType, int charging, int level) {
  m_device_list.SetBattery(devType, charging, level);
  RunOnUiThread([this, devType, charging, level] {
    main_controls::SetDeviceBattery(Control(kDeviceList), devType, charging, level);
  });
}

void DeviceMainDlg::SetSelectDevice(int devType) {
  // The model picks the online entry with the key, else the first online one.
  m_device_list.Select(devType);
  RunOnUiThread([this, devType] { main_controls::SetSelectDevice(Control(kDeviceList), devType); });
}

int DeviceMainDlg::GetSelectDevice() {
  // Reads only the model under its own lock, so the worker can call it.
  return m_device_list.SelectedKey();
}

void DeviceMainDlg::SetConnectionView(ConnectionView view) {
  RunOnUiThread([this, view] {
    // m_connection_view and m_connected change only on the UI thread.
    m_connection_view = view;
    // The refresh may have chosen another model: its options are laid out anew.
    if (GetDeviceType() != m_layout_type) UISize(GetClientRectCached());
    if (auto* state = dynamic_cast<MControlFont*>(Control(kDeviceState))) {
      state->SetTitle(plat::LanText(ConnectionViewText(view)).c_str());
    }
    // Wired and wireless mean connected. Every other view returns to the home waiting screen.
    if (view == ConnectionView::Wired || view == ConnectionView::Wireless) {
      m_connected = true;
      ShowControl(Control(kWaitingBackground), false);
      ShowControl(Control(kWaitingText), false);
      ShowControl(Control(kDeviceList), true);
    } else {
      ShowHomeWaiting();
    }
  });
}

void DeviceMainDlg::ShowMouseNotReachable() {
  RunOnUiThread([this] { ShowHomeWaiting(); });
}

void DeviceMainDlg::ShowHomeWaiting() {
  // Runs on the UI thread. It returns to tab 0, hides the configuration controls, shows the
  // waiting screen and clears m_connected.
  if (auto* state = dynamic_cast<MControlFont*>(Control(kDeviceState))) {
    state->SetTitle(plat::LanText(ConnectionViewText(ConnectionView::NotConnected)).c_str());
  }
  SelectTabIndex(0);
  ShowControl(Control(kTabColumn), false);
  ShowControl(Control(kTabs), false);
  ShowControl(Control(kMousePicture), false);
  ShowControl(Control(kHomePage), true);
  ShowControl(Control(kWaitingBackground), true);
  ShowControl(Control(kWaitingText), true);
  ShowControl(Control(kDeviceList), false);
  m_connected = false;
  ShowHomeNotice();
}

// "Waiting for a device…" unless something else keeps the mouse away: an unreadable catalog,
// or mice this user may not open.
void DeviceMainDlg::ShowHomeNotice() {
  auto* waiting = dynamic_cast<MControlFont*>(Control(kWaitingText));
  if (waiting == nullptr) return;
  // The udev rule folders come from Parts when given, else from the system list.
  const plat::InstallLayout layout(plat::ToUtf8(ProgramFolder()),
                                   m_parts.udevRuleFolders.value_or(plat::UdevRuleFolders()));
  const std::wstring notice = HomePageNotice(m_catalog_read, InaccessibleDevices(), layout);
  // An empty notice means nothing else stands in the way, so the plain waiting text is shown.
  waiting->SetTitle(notice.empty() ? plat::LanText(frame_text::kWaiting).c_str() : notice.c_str());
}

std::wstring DeviceMainDlg::ProgramFolder() const {
  return m_parts.programFolder.empty() ? plat::GetAppFolder() : plat::WithTrailingSeparator(m_parts.programFolder);
}

std::wstring DeviceMainDlg::HomeWaitingText() const {
  auto* waiting = dynamic_cast<MControlFont*>(Control(kWaitingText));
  return waiting != nullptr ? waiting->GetTitle() : std::wstring();
}

void DeviceMainDlg::SetInaccessibleDevices(const std::vector<std::string>& nodes) {
  {
    // m_ui_lock also guards m_inaccessible, which this call writes and ShowHomeNotice reads on the
    // UI thread. An unchanged list posts nothing.
    std::lock_guard<std::mutex> hold(m_ui_lock);
    if (m_inaccessible == nodes) return;
    m_inaccessible = nodes;
  }
  RunOnUiThread([this] { ShowHomeNotice(); });
}

std::vector<std::string> DeviceMainDlg::InaccessibleDevices() const {
  std::lock_guard<std::mutex> hold(m_ui_lock);
  return m_inaccessible;
}

void DeviceMainDlg::SetBattery(int charging, int level) {
  RunOnUiThread([this, charging, level] { main_controls::SetBatteryInfo(Control(kBattery), level, charging); });
}

void DeviceMainDlg::SetMouseVersionLabel(const std::wstring& text) {
  RunOnUiThread([this, text] {
    // The shown flags are set on the UI thread along with the label text.
    m_mouse_version_shown = true;
    if (auto* label = dynamic_cast<MControlFont*>(Control(kMouseVersion))) label->SetTitle(text.c_str());
  });
}

void DeviceMainDlg::SetReceiverVersionLabel(const std::wstring& text) {
  RunOnUiThread([this, text] {
    m_receiver_version_shown = true;
    if (auto* label = dynamic_cast<MControlFont*>(Control(kReceiverVersion))) label->SetTitle(text.c_str());
  });
}

void DeviceMainDlg::SetProfileButtonTitle(const std::wstring& name) {
  // Called on the UI thread. m_profile_name keeps the name even when there is no profile button.
  m_profile_name = name;
  if (auto* button = dynamic_cast<MControlFont*>(Control(kProfileButton))) button->SetTitle(name.c_str());
}

void DeviceMainDlg::SetCurrentProfile(int profile, const std::wstring& name) {
  RunOnUiThread([this, profile, name] {
    // Another settings file's profile (a model switch): the profile that comes back is that one.
    if (profile != m_profile_id && m_focus) m_focus->OnUserSwitch(profile);
    m_profile_id = profile;
    SetProfileButtonTitle(LocalizeProfileName(name, plat::CurrentLanguage.load()));
  });
}

void DeviceMainDlg::RefreshPage(MainPage page) {
  // Queued to the UI thread; a page without a handler is skipped.
  RunOnUiThread([this, page] {
    const auto found = m_pages.find(page);
    if (found != m_pages.end()) found->second->Refresh();
  });
}

void DeviceMainDlg::RefreshKeyPage() {
  RefreshPage(MainPage::Key);
}
void DeviceMainDlg::RefreshMacroPage() {
  // The macro and text libraries belong to the model's settings file: both pages follow it.
  RefreshPage(MainPage::Macro);
  RefreshPage(MainPage::Text);
}
void DeviceMainDlg::RefreshPerformancePage() {
  RefreshPage(MainPage::Performance);
  RefreshPage(MainPage::DeviceSettings);
}
void DeviceMainDlg::RefreshLightingPage() {
  RefreshPage(MainPage::Lighting);
}

void DeviceMainDlg::ShowDpiStage(int stage, int sliderPosition) {
  // Only the performance page shows DPI stages.
  RunOnUiThread([this, stage, sliderPosition] {
    const auto found = m_pages.find(MainPage::Performance);
    if (found != m_pages.end()) found->second->ShowDpiStage(stage, sliderPosition);
  });
}

void DeviceMainDlg::PerformHostAction(int type, int value) {
  RunOnUiThread([this, type, value] {
    // Runs on the UI thread with a typer built on the typeText hook, so that hook's message box
    // also opens on the UI thread.
    FunctionTextTyper typer(m_hooks.typeText);
    HostActionRunner runner(m_store, &typer);
    runner.Run(type, value);
  });
}

void DeviceMainDlg::CloseWaitDialog() {
  RunOnUiThread([this] { CloseOpenWaitDialog(); });
}

void DeviceMainDlg::PostFirmwareCheckResult(int target, int code) {
  // Uses its own posted message instead of the RunOnUiThread queue. OnFirmwareCheckResult
  // therefore always runs later from the message loop, even when called on the UI thread.
  plat::PostMessageW(GetSafeHwnd(), kMsgFirmwareCheckResult, static_cast<plat::WPARAM>(target),
                     static_cast<plat::LPARAM>(code));
}

void DeviceMainDlg::ShowUpdateProgress(int target, int percent) {
  RunOnUiThread([this, target, percent] {
    if (m_offers) m_offers->ShowProgress(target, percent);
  });
}

void DeviceMainDlg::CloseOpenWaitDialog() {
  // A wait dialog this window runs is closed directly. Otherwise any WaitDlg window found is asked
  // to close with WM_TESSEL_CLOSE.
  if (WaitDlg* wait = m_wait_dialog.load()) {
    wait->Close();
  } else if (plat::HWND other = plat::FindWindowA("MWindow", "WaitDlg")) {
    plat::PostMessageW(other, Tessel::WM_TESSEL_CLOSE, 1, 0);
  }
}

// ---------------------------------------------------------------------------------------------
// CatalogView and ModelDatabase (the UI thread)

void DeviceMainDlg::ClearDeviceList() {
  // Called on the UI thread; the model and the control are cleared together, keeping their entries
  // in the same order.
  m_device_list.Clear();
  main_controls::ClearDeviceList(Control(kDeviceList));
}

void DeviceMainDlg::AddDevice(const std::wstring& name, int devType, const std::wstring& imagePath) {
  m_device_list.Add(devType);
  main_controls::AddDevice(Control(kDeviceList), name, devType, imagePath);
}

void DeviceMainDlg::SetVersionLabel(const std::wstring& text) {
  if (auto* line = dynamic_cast<MControlFont*>(Control(kVersionLine))) line->SetTitle(text.c_str());
}

// Text input is only on while a window asks for it, so there is no input method to turn off.
void DeviceMainDlg::DisableInputMethod() {}

void DeviceMainDlg::CatalogLoaded() {
  // An empty model list counts as an unreadable catalog, which ShowHomeNotice reports on the home
  // page.
  m_catalog_read = !m_catalog.Models().empty();
  if (!m_catalog_read) {
    std::fprintf(stderr, "orvek-driver: the device catalog %sconfig.xml could not be read; no mouse can be recognised.\n",
                 plat::ToUtf8(ProgramFolder()).c_str());
  }
  // Device notifications are registered only once the window exists. After that the link
  // recomputes the device state.
  if (GetSafeHwnd() != nullptr) DeviceManager::RegisterForDeviceNotifications(GetSafeHwnd());
  m_link.SetDeviceState();
}

void DeviceMainDlg::SetFirmwareBasePath(const std::wstring& path) {
  m_firmware_base_path = path;
}

void DeviceMainDlg::SetMousePicture(const std::wstring& image) {
  auto* picture = dynamic_cast<MControlFont*>(Control(kMousePicture));
  if (picture == nullptr) return;
  // The picture is remembered, and the layout redone, only when the image loads with a width above
  // 1.
  if (!picture->SetImage(image.c_str(), 1)) return;
  if (picture->GetImageSize().cx > 1) {
    m_mouse_picture = image;
    UISize(GetClientRectCached());
  }
}

void DeviceMainDlg::ShowLightingPage(bool show) {
  const auto tabs = MainWindowTabs();
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    // Every matching tab is shown or hidden, then the window is laid out again at its current
    // size.
    if (tabs[i].page == 53) main_controls::SetTabVisible(Control(kTabs), static_cast<int>(i), show);
  }
  UISize(GetClientRectCached());
}

void DeviceMainDlg::ClearCallouts() {
  // m_callouts and m_selected_callout change on the calling thread. The picture control is updated
  // on the UI thread in the same order, because the queue runs first in, first out.
  m_callouts.clear();
  m_selected_callout = -1;
  RunOnUiThread([this] {
    if (auto* picture = dynamic_cast<Tessel::MouseCtrl*>(Control(key_id::kMousePicture))) picture->DeleteAllItems();
  });
}

void DeviceMainDlg::AddCallout(const std::wstring& label, int keyValue, int direction, CalloutPoint anchor,
                               CalloutPoint labelPoint) {
  m_callouts.push_back(Callout{label, keyValue, direction, anchor, labelPoint});
  RunOnUiThread([this, label, keyValue, direction, anchor, labelPoint] {
    if (auto* picture = dynamic_cast<Tessel::MouseCtrl*>(Control(key_id::kMousePicture))) {
      picture->AddItem(label.c_str(), keyValue, direction, Tessel::CPoint(anchor.x, anchor.y),
                       Tessel::CPoint(labelPoint.x, labelPoint.y));
    }
  });
}

void DeviceMainDlg::SelectCallout(int index) {
  m_selected_callout = index;
  RunOnUiThread([this, index] {
    if (auto* picture = dynamic_cast<Tessel::MouseCtrl*>(Control(key_id::kMousePicture))) picture->SetSelectItem(index);
  });
}

std::wstring DeviceMainDlg::SettingsFolder() const {
  // Always ends in a separator, so subfolders such as db/ and temp/ can be appended.
  return plat::WithTrailingSeparator(m_parts.settingsFolder.empty() ? plat::GetLocalDataFolder()
                                                                    : m_parts.settingsFolder);
}

// The settings file is left as it is; the user learns which file and what to do, once per file.
void DeviceMainDlg::TellSettingsFileProblem(bool readOnly) {
  const std::wstring path = plat::FromUtf8(m_store.DatabaseFile());
  // Compared by path, so a second problem with the same file is not reported again, while a
  // different file is.
  if (path == m_told_settings_file) return;
  m_told_settings_file = path;
  std::fprintf(stderr, "orvek-driver: the settings file %s %s; settings changed now are not kept.\n",
               plat::ToUtf8(path).c_str(), readOnly ? "cannot be written" : "could not be opened");
  if (m_hooks.messageBox) {
    m_hooks.messageBox(GetSafeHwnd(), plat::LanText(frame_text::kNoDeviceTitle), SettingsFileNotice(path, readOnly), 0);
  }
}

void DeviceMainDlg::SwitchModelDatabase(const std::wstring& deviceAttr) {
  // An empty attribute closes the current database and leaves m_profile_id as it was.
  if (deviceAttr.empty()) {
    m_store.CloseDatabase();
    return;
  }
  const std::wstring folder = SettingsFolder();
  plat::CreateFolderTree(folder + L"db/");
  // The db subfolder is created before the model's file is opened. An open failure is reported and
  // stops here.
  if (!m_store.SwitchModel(folder, deviceAttr)) {
    TellSettingsFileProblem(false);
    return;
  }
  // A read-only file is still used, but the problem is reported.
  if (m_store.IsReadOnly()) TellSettingsFileProblem(true);
  const int active = m_store.SetUpProfiles();
  // The profile id is taken only when SetUpProfiles returns a positive id.
  if (active > 0) m_profile_id = active;
}

// ---------------------------------------------------------------------------------------------
// Controls

MControl* DeviceMainDlg::Control(unsigned id) const {
  const auto found = m_controls.find(id);
  // Null when no control has the id. Controls returns every control that shares an id.
  return found == m_controls.end() ? nullptr : found->second;
}

std::vector<MControl*> DeviceMainDlg::Controls(unsigned id) const {
  std::vector<MControl*> all;
  const auto [first, last] = m_controls.equal_range(id);
  for (auto it = first; it != last; ++it) all.push_back(it->second);
  return all;
}

MControl* DeviceMainDlg::ControlOfRow(const LayoutRow* row) const {
  const auto found = m_row_controls.find(row);
  // Null for a row that built no control.
  return found == m_row_controls.end() ? nullptr : found->second;
}
