// orvekctl's requests inside the running program: the main window is the owner of the mouse,
// so a handed-over request is applied on the UI thread as a click would be (store, device task
// on the window's queue, page refresh) and answered from there.
#pragma once

#include <functional>
#include <string>

#include "cli/ControlTarget.h"
#include "cli/CtlRequest.h"
#include "platform/Types.h"

class DeviceMainDlg;

class ProgramControlTarget : public ControlTarget {
 public:
  ProgramControlTarget(DeviceMainDlg& window, int profile) : m_window(window), m_profile(profile) {}

  SettingsStore& Store() override;
  int Profile() override;
  int ActiveProfile() override;
  ControlDeviceState Device() override;
  std::vector<DefaultKeyAssignment> DefaultKeys() override;
  std::vector<ControlFoundDevice> FoundDevices() override;
  std::vector<std::string> InaccessibleNodes() override;
  bool ReadMouse() override;
  bool Send(DeviceTask task) override;
  bool SwitchProfile(int profile) override;
  void RememberDpiStage(int stage) override;
  void RefreshPages() override;

 private:
  bool Reachable();

  DeviceMainDlg& m_window;
  int m_profile;  // --profile, 0: the active one
};

// Runs on the UI thread: the request's command applied to the main window.  simulated: the
// program runs with its simulated devices (a request must agree).
CtlResult ApplyControlRequest(DeviceMainDlg& window, const CtlRequest& request, bool simulated);

// Runs on the single-instance listener thread: carries the request to the UI thread, waits for
// the answer, then for the device worker to have sent what the request queued (a few seconds at
// most), and returns the answer as text.  afterTasks runs on the UI thread once the worker is
// idle (the program saves its simulated devices' state there); it may be empty.
std::string AnswerControlRequest(const std::string& payload, plat::DWORD uiThread, bool simulated,
                                 const std::function<void()>& afterTasks = {});
