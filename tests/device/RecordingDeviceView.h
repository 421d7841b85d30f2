// A DeviceView for tests: it keeps a device list with the list control's own rules (state and
// mode updates, the selection rule) and records what the device layer showed.
#pragma once

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "device/DeviceView.h"

namespace device_test {

class RecordingDeviceView : public DeviceView {
 public:
  struct Entry {
    int key = 0;
    int state = 0;
    int mode = 0;
    int battery = 100;
    int charging = 0;
    int version = 0;
  };

  // Models in list order, as the catalog adds them.
  void AddDevice(int key);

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

  Entry Find(int key) const;
  // Arguments of the last SetDeviceState call: type, mode, state.
  std::vector<int> LastDeviceStateCall() const;
  ConnectionView LastConnectionView() const;
  int AuxiliaryCloses() const;
  int NotReachableShown() const;
  std::vector<std::string> Inaccessible() const;
  // Every call, in order, by name ("SetConnectionView", ...).
  std::vector<std::string> Calls() const;
  // The calls whose name starts with "Refresh", in order.
  std::vector<std::string> Refreshes() const;
  int Count(const std::string& call) const;
  void ClearCalls();

  // What the device tasks showed last.
  struct Shown {
    int battery_charging = -1;
    int battery_level = -1;
    std::wstring mouse_version;
    std::wstring receiver_version;
    int profile = 0;
    std::wstring profile_name;
    int dpi_stage = -1;
    int dpi_slider = -1;
    std::vector<std::pair<int, int>> host_actions;
    std::vector<std::pair<int, int>> firmware_results;  // target, code
    std::vector<std::pair<int, int>> update_progress;   // target, percent
  };
  Shown LastShown() const;

 private:
  mutable std::mutex m_lock;
  std::vector<Entry> m_entries;
  int m_selected = -1;
  ConnectionView m_view = ConnectionView::NoDevice;
  int m_aux_closes = 0;
  int m_not_reachable = 0;
  std::vector<std::string> m_inaccessible;
  std::vector<std::string> m_calls;
  std::vector<int> m_last_state_call;
  Shown m_shown;
};

}  // namespace device_test
