// orvekctl on its own (the program is not running): it opens the device catalog, the devices,
// the selected model's settings store and the mouse itself, runs each device task at once on
// its own thread and reports whether the mouse took it.
#pragma once

#include <string>
#include <vector>

#include "cli/ControlTarget.h"
#include "device/DeviceCatalog.h"
#include "device/DeviceLink.h"
#include "device/DeviceManager.h"
#include "device/DeviceProtocol.h"
#include "store/SettingsStore.h"

class StandaloneTarget : public ControlTarget, private DeviceView {
 public:
  struct Options {
    std::string model;           // --model: type number, layout name or model name; empty: choose
    int profile = 0;             // --profile; 0: the active one
    std::wstring programFolder;  // config.xml and device/; empty: the executable's folder
    std::wstring settingsFolder; // the per-user data folder (db/ below it); empty: the program's
  };

  StandaloneTarget(DeviceManager& manager, SettingsStore& store, Options options);
  ~StandaloneTarget() override;
  StandaloneTarget(const StandaloneTarget&) = delete;
  StandaloneTarget& operator=(const StandaloneTarget&) = delete;

  // Finds the devices and chooses the model (--model, else the program's last model when it is
  // there, else the first device found), then opens its store.  False with the status and
  // message for an unknown model or profile.
  bool Open(int& status, std::string& message);

  // ControlTarget.
  SettingsStore& Store() override { return m_store; }
  int Profile() override;
  int ActiveProfile() override { return m_store.GetActiveProfile(); }
  ControlDeviceState Device() override;
  std::vector<DefaultKeyAssignment> DefaultKeys() override { return m_catalog.DefaultKeys(); }
  std::vector<ControlFoundDevice> FoundDevices() override { return m_found; }
  std::vector<std::string> InaccessibleNodes() override { return m_inaccessible; }
  bool ReadMouse() override;
  bool Send(DeviceTask task) override;
  bool SwitchProfile(int profile) override;
  void RememberDpiStage(int stage) override { m_protocol.SetStageShown(stage); }
  void RefreshPages() override {}

 private:
  int ChooseModel(const std::string& wanted, bool& known) const;
  bool MouseAnswers();

  // DeviceView: orvekctl shows nothing while a task runs.
  void SetAllDeviceState(int) override {}
  void SetDeviceState(int, int, int) override {}
  void SetDeviceVersion(int, int) override {}
  void SetDeviceBattery(int, int, int) override {}
  void SetSelectDevice(int) override {}
  int GetSelectDevice() override { return m_link.GetDeviceType(); }
  void SetConnectionView(ConnectionView view) override { m_connection = view; }
  void ShowMouseNotReachable() override { m_connection = ConnectionView::NotConnected; }
  void CloseAuxiliaryWindows() override {}
  void SetInaccessibleDevices(const std::vector<std::string>&) override {}
  void SetBattery(int, int) override {}
  void SetMouseVersionLabel(const std::wstring&) override { m_read = true; }
  void SetReceiverVersionLabel(const std::wstring&) override {}
  void SetCurrentProfile(int, const std::wstring&) override {}
  void RefreshKeyPage() override {}
  void RefreshMacroPage() override {}
  void RefreshPerformancePage() override {}
  void RefreshLightingPage() override {}
  void ShowDpiStage(int, int) override {}
  void PerformHostAction(int, int) override {}
  void CloseWaitDialog() override {}

  DeviceManager& m_manager;
  SettingsStore& m_store;
  Options m_options;
  DeviceCatalog m_catalog;
  DeviceLink m_link;
  DeviceProtocol m_protocol;
  std::vector<ControlFoundDevice> m_found;
  std::vector<std::string> m_inaccessible;
  ConnectionView m_connection = ConnectionView::NoDevice;
  bool m_read = false;  // the mouse's status was read in this run
};
