// The program's main window and its controller: it owns every control of the window (built by
// InitUI, placed by UISize), the notification-area icon, the device catalog and the device link
// with its task queue and worker.  Control notifications arrive in OnMessage and are routed by
// control id; window and user messages arrive in OnWindowMessage; what the device worker and the
// catalog report arrives through the DeviceView and CatalogView interfaces.
//
// Threads: the controls belong to the UI thread (the window's).  Every DeviceView call made on
// another thread (the device worker, the pairing worker) is carried to the UI thread with a
// posted message before it touches a control; the device list's selection, which the worker's
// refresh asks for synchronously, is answered from DeviceListModel.
#pragma once

#include <atomic>
#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/DeviceListModel.h"
#include "app/FocusFollowing.h"
#include "app/MainWindowHooks.h"
#include "app/MainWindowLayout.h"
#include "app/UpdateOffers.h"
#include "app/pages/MainPageHandler.h"
#include "app/pages/PageHost.h"
#include "device/CatalogView.h"
#include "device/DeviceCatalog.h"
#include "device/DeviceLink.h"
#include "device/DeviceProtocol.h"
#include "device/DeviceView.h"
#include "device/ModelDatabase.h"
#include "device/ServerUpdate.h"
#include "exchange/ImportedSettingsSink.h"
#include "exchange/ProfileFile.h"
#include "platform/os/TrayIcon.h"
#include "platform/window/X11TextPaster.h"
#include "tessel/core/MDialog.h"

class SettingsStore;
class WaitDlg;
class DeviceManager;

// The pages whose behaviour lives in their own classes; the main window hands them the
// notifications of their controls (by the page container of the row that built the control) and
// the refresh requests of the device tasks.
enum class MainPage { Key, Performance, Lighting, Macro, Text, DeviceSettings };

class DeviceMainDlg : public Tessel::MDialog,
                      public PageHost,
                      public DeviceView,
                      public CatalogView,
                      public ModelDatabase,
                      public ImportedSettingsSink {
 public:
  // User messages of the main window.
  static constexpr unsigned kMsgTrayCallback = 1690;
  static constexpr unsigned kMsgExitRequest = 1691;
  static constexpr unsigned kMsgFirmwareCheckResult = 1692;
  static constexpr unsigned kMsgProfileResult = 1705;
  static constexpr unsigned kMsgMacroMenu = 1709;
  static constexpr unsigned kMsgMacroEditor1 = 1710;
  static constexpr unsigned kMsgMacroEditor2 = 1711;
  static constexpr unsigned kMsgLanguageChanged = 2022;
  // Runs the work other threads handed to the UI thread (private).
  static constexpr unsigned kMsgRunUiWork = plat::WM_APP + 0x31;
  static constexpr long kExitRequestCode = 610;
  // The window timer that wakes the focus following once the focus has settled.
  static constexpr unsigned kFocusSettleTimer = 0x4F01;
  // WM_COMMAND identifiers.
  static constexpr unsigned kCmdExit = 100;
  static constexpr unsigned kCmdSettings = 102;
  static constexpr unsigned kTrayIconId = 109;
  // The style of the main window and of the dialogs created over it.
  static constexpr unsigned long kWindowStyle = 0x96000000UL;

  using Parts = MainWindowParts;
  using Hooks = MainWindowHooks;

  DeviceMainDlg();
  DeviceMainDlg(Parts parts, Hooks hooks);
  ~DeviceMainDlg() override;
  DeviceMainDlg(const DeviceMainDlg&) = delete;
  DeviceMainDlg& operator=(const DeviceMainDlg&) = delete;

  // ---- MDialog ----
  long OnWindowMessage(unsigned msg, unsigned wParam, long lParam) override;
  int OnInitDialog() override;
  void InitUI(Tessel::CRect client) override;
  void UISize(Tessel::CRect client) override;
  long OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam) override;
  void OnTimer(unsigned id) override;
  int OnDestroy() override;

  // Stops the worker, removes the icon, empties the catalog's lists and destroys the window.
  void StopAndDestroy();

  // ---- the task queue ----
  void QueueDeviceTask(DeviceTask task) override;
  std::vector<DeviceTask> QueuedTasks() const { return m_link.QueuedTasks(); }
  // ---- ImportedSettingsSink ----
  void QueueProfileWrite(bool largeModel) override;
  void QueueMacroWrite() override;

  // Shows the page of a tab item (frame_id::kHomeTab ...); false when no visible tab has it.
  bool ShowTabItem(int item);

  // Re-applies every text of every control (the language changed).
  void ApplyLanguage();
  // The key page's function type moves its two buttons (types without a row keep them).
  void SetKeyButtonRow(int functionType);

  // ---- state (PageHost) ----
  int GetDeviceType() const override { return m_link.GetDeviceType(); }
  int GetProfileId() const override { return m_profile_id; }
  SettingsStore& Store() override { return m_store; }
  ConnectionView Connection() const override { return m_connection_view; }
  void RememberDpiStage(int stage) override { m_protocol.SetStageShown(stage); }
  int AskMessageBox(int titleId, int textId, int style) override;
  void LibraryChanged() override;
  std::wstring ChooseMacroFile(bool save) override;
  std::vector<DefaultKeyAssignment> DefaultKeys() const override;
  void PlaceKeyButtons(int functionType) override { SetKeyButtonRow(functionType); }
  std::wstring ChooseProgramFile() override;
  void ShowMacroPage() override;
  bool StartInputCapture(plat::RawInputSink sink, bool& seesOtherWindows) override;
  void StopInputCapture() override;
  bool CursorOver(unsigned id) const override;
  void ShowMenu(unsigned notifyMsg, const std::vector<std::pair<long, int>>& items) override;
  int GetCurrentTab() const { return m_current_tab; }
  bool IsConnected() const { return m_connected; }
  bool IsPairingOpen() const { return m_link.IsPairingOpen(); }
  int GetLightMode() const override { return m_light_mode; }
  void SetLightMode(int mode) override { m_light_mode = mode; }
  int GetRefreshFlags() const { return m_protocol.ResetSelector(); }
  void SetRefreshFlags(int flags) override { m_protocol.SetResetSelector(flags); }
  float GetScale() const override { return m_scale; }
  std::wstring GetFontName() const { return m_font_name; }
  std::wstring SoftwareUpdateLocation() const { return m_software_location; }
  std::wstring FirmwareUpdateLocation() const { return m_firmware_location; }
  std::wstring FirmwareBasePath() const { return m_firmware_base_path; }
  std::wstring ProfileButtonTitle() const { return m_profile_name; }
  // What the home page says while no mouse is connected.
  std::wstring HomeWaitingText() const;
  // The target versions of the last firmware checks (FirmwareCheck keeps them).
  std::wstring OfferedMouseFirmware() const { return m_protocol.Firmware().Target(firmware_target::kMouse).version; }
  std::wstring OfferedReceiverFirmware() const {
    return m_protocol.Firmware().Target(firmware_target::kReceiver).version;
  }

  // The update server's side (null unless the software-update switch is on).
  ServerUpdate* Server() { return m_server.get(); }
  DeviceLink& Link() { return m_link; }
  DeviceProtocol& Protocol() { return m_protocol; }
  DeviceCatalog& Catalog() { return m_catalog; }
  const DeviceListModel& DeviceList() const { return m_device_list; }

  // The pages' handlers.  The window starts with its own (performance, lighting, device
  // settings, macros, texts); null: the page's notifications are not handled.
  void SetPageHandler(MainPage page, MainPageHandler* handler);
  MainPageHandler* PageHandler(MainPage page) const;

  // ---- the controls ----
  // The first control built with that id (null when its class is not available), and all of them.
  Tessel::MControl* Control(unsigned id) const override;
  std::vector<Tessel::MControl*> Controls(unsigned id) const override;
  // The control built for one row of the layout tables.
  Tessel::MControl* ControlOfRow(const LayoutRow* row) const;
  // The page container of a page id (49 ... 56).
  Tessel::MControl* Page(unsigned id) const { return Control(id); }

  // Runs fn on the UI thread: at once when called there, else posted (after what was posted
  // before it).  Dropped once the window is gone.
  void RunOnUiThread(std::function<void()> fn);

  // ---- DeviceView ----
  void SetAllDeviceState(int state) override;
  void SetDeviceState(int devType, int devMode, int state) override;
  void SetDeviceVersion(int devType, int version) override;
  void SetDeviceBattery(int devType, int charging, int level) override;
  void SetSelectDevice(int devType) override;
  int GetSelectDevice() override;
  void SetConnectionView(ConnectionView view) override;
  void ShowMouseNotReachable() override;
  void CloseAuxiliaryWindows() override;
  void SetInaccessibleDevices(const std::vector<std::string>& nodes) override;
  void SetBattery(int charging, int level) override;
  void SetMouseVersionLabel(const std::wstring& text) override;
  void SetReceiverVersionLabel(const std::wstring& text) override;
  void SetCurrentProfile(int profile, const std::wstring& name) override;
  void RefreshKeyPage() override;
  void RefreshMacroPage() override;
  void RefreshPerformancePage() override;
  void RefreshLightingPage() override;
  void ShowDpiStage(int stage, int sliderPosition) override;
  void PerformHostAction(int type, int value) override;
  void CloseWaitDialog() override;
  void PostFirmwareCheckResult(int target, int code) override;
  void ShowUpdateProgress(int target, int percent) override;

  // ---- CatalogView ----
  void ClearDeviceList() override;
  void AddDevice(const std::wstring& name, int devType, const std::wstring& imagePath) override;
  void SetVersionLabel(const std::wstring& text) override;
  void DisableInputMethod() override;
  void CatalogLoaded() override;
  void SetFirmwareBasePath(const std::wstring& path) override;
  void SetMousePicture(const std::wstring& image) override;
  void ShowLightingPage(bool show) override;
  void ClearCallouts() override;
  void AddCallout(const std::wstring& label, int keyValue, int direction, CalloutPoint anchor,
                  CalloutPoint labelPoint) override;
  void SelectCallout(int index) override;

  // ---- ModelDatabase ----
  void SwitchModelDatabase(const std::wstring& deviceAttr) override;

  // The button callouts of the selected model, for the key page.
  struct Callout {
    std::wstring label;
    int keyValue = 0;
    int direction = 0;
    CalloutPoint anchor, labelPoint;
  };
  std::vector<Callout> Callouts() const { return m_callouts; }
  int SelectedCallout() const { return m_selected_callout; }
  // The device nodes this user may not open (the last refresh's).
  std::vector<std::string> InaccessibleDevices() const;

  // Why the active profile changed.
  enum class ProfileCause { User, Focus };
  // The one road of a profile switch: store, profile button, device task, pages.  A switch the
  // user did not click is told in a desktop notification (unless switched off).
  void SwitchProfile(int profile, ProfileCause cause, const std::wstring& appName = std::wstring());
  // Whether profiles follow the focused application here, and the open windows to link.
  bool FollowsFocus() const { return m_focus != nullptr && m_focus->Running(); }
  std::vector<plat::OpenWindow> OpenWindows() { return m_focus ? m_focus->ListWindows() : std::vector<plat::OpenWindow>{}; }

  // The profile file routes of message 1705 (the current profile, with the path chosen).
  bool ImportProfileFile(const std::wstring& path);
  bool ExportProfileFile(const std::wstring& path);

 private:
  // Routing.
  long RouteToPage(MainPage page, unsigned id, unsigned code, unsigned wParam, long lParam);
  void OnTabNotify(unsigned index);
  void SelectTabIndex(int index);
  void RefreshPage(MainPage page);
  void OnCloseButton();
  void OnMaximizeButton();
  void OnProfileButton();
  void OnDeviceSelected();
  void OnPairing();
  void OnFactoryReset();
  void OnFirmwareButton(int task);
  void OnTrayCallback(long mouseMessage);
  void OnFirmwareCheckResult(unsigned which, long result);
  void FlashFirmware(plat::HWND owner, bool receiver);
  void OnProfileResult(unsigned action, long profile);
  void StartFocusFollowing();
  void EndProgram();
  void CloseOpenWaitDialog();
  bool TrayHostAvailable() const;
  bool OnUiThread() const;
  void DrainUiWork();
  void ShowConfigurationPages();
  void ShowHomeWaiting();
  void ShowHomeNotice();
  std::wstring ProgramFolder() const;
  void TellSettingsFileProblem(bool readOnly);
  void SetProfileButtonTitle(const std::wstring& name);
  ProfileFile::Model CurrentFileModel() const;
  std::wstring SettingsFolder() const;

  // Layout (DeviceMainDlgLayout.cpp).
  void BuildRows();
  void BuildTabs();
  // A frame length at the frame's scale.
  int FrameTerm(int value) const { return static_cast<int>(std::lround(static_cast<float>(value) * m_frame_scale)); }
  void ApplyRowAppearance(const LayoutRow& row, Tessel::MControl* control);
  void LayoutFrame(Tessel::CRect client);
  void LayoutPages(Tessel::CRect client);
  void PlaceMousePicture(int width);

  Parts m_parts;
  Hooks m_hooks;
  SettingsStore& m_store;
  DeviceManager& m_manager;
  DeviceCatalog m_catalog;
  DeviceLink m_link;
  DeviceProtocol m_protocol;
  DeviceListModel m_device_list;
  std::unique_ptr<ServerUpdate> m_server;
  std::unique_ptr<UpdateOffers> m_offers;
  std::unique_ptr<plat::TrayIcon> m_tray;
  // Types the texts of SendText buttons (its thread keeps the clipboard's earlier text).
  plat::X11TextPaster m_paster;
  plat::DWORD m_ui_thread = 0;

  // Work handed to the UI thread.
  mutable std::mutex m_ui_lock;
  std::deque<std::function<void()>> m_ui_work;
  bool m_ui_posted = false;
  bool m_window_gone = false;

  // The controls, by layout row and by id (the first row of an id).
  std::map<const LayoutRow*, Tessel::MControl*> m_row_controls;
  std::multimap<unsigned, Tessel::MControl*> m_controls;
  // The row that built each id first: its page container and how its notifications route.
  std::map<unsigned, const LayoutRow*> m_id_rows;
  std::map<MainPage, MainPageHandler*> m_pages;
  std::vector<std::unique_ptr<MainPageHandler>> m_own_pages;
  std::unique_ptr<plat::GlobalInputSource> m_input_source;
  std::unique_ptr<FocusFollowing> m_focus;

  std::vector<Callout> m_callouts;
  int m_selected_callout = -1;
  std::vector<std::string> m_inaccessible;
  bool m_catalog_read = true;            // config.xml listed models (UI thread)
  std::wstring m_told_settings_file;     // the settings file the user was told about last
  std::wstring m_mouse_picture;
  std::wstring m_firmware_base_path;
  std::wstring m_profile_name;
  bool m_mouse_version_shown = false;
  bool m_receiver_version_shown = false;

  int m_profile_id = 1;
  int m_current_tab = 1;
  bool m_connected = false;
  int m_light_mode = 3;
  float m_scale = 1.0f;
  float m_frame_scale = 1.0f;  // the desktop's scale the window was enlarged by (FrameScale)
  plat::COLORREF m_text_colour = 0xFFFFFFFFu;
  std::wstring m_font_name = L"Segoe UI";
  std::wstring m_font_name2 = L"Segoe UI";
  std::wstring m_software_location;
  std::wstring m_firmware_location;
  int m_key_row_top = 210;
  int m_layout_type = -1;  // the model the options were last laid out for
  ConnectionView m_connection_view = ConnectionView::NoDevice;
  std::atomic<WaitDlg*> m_wait_dialog{nullptr};
  bool m_in_tab_switch = false;
  bool m_stopped = false;
};
