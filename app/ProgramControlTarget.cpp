/*
 * Serves orvekctl requests inside the running program by offering the main window as a
 * ControlTarget and by carrying each request from the single-instance listener thread to the UI
 * thread. AnswerControlRequest parses the payload and posts ApplyControlRequest to the UI thread,
 * receiving the result through a shared promise. It then polls the UI thread until the window's
 * device task queue is empty, and only then answers. ApplyControlRequest refuses requests whose
 * simulation mode, model or profile disagree with the running program, then runs CtlCommands
 * against a ProgramControlTarget that reads the window's store, catalog and protocol.
 */
#include "app/ProgramControlTarget.h"

#include <chrono>
#include <future>
#include <memory>

#include "app/DeviceMainDlg.h"
#include "device/DeviceManager.h"
#include "device/DeviceStatusBlock.h"
#include "platform/os/Clock.h"
#include "platform/os/Language.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Window.h"
#include "store/SettingsStore.h"
#include "tessel/core/Manager.h"

namespace {

// The UI thread may be inside a modal dialog; its nested loop runs the request too.
constexpr auto kUiAnswerTimeout = std::chrono::seconds(30);
// How long the answer waits for the worker to send what the request queued (a profile write
// with its waits takes about two seconds), and how often it looks.
constexpr auto kTaskWait = std::chrono::seconds(10);
// A check of the queue waits at most kTaskCheckTimeout for the UI thread; between checks the
// listener sleeps kTaskPollMs.
constexpr unsigned kTaskPollMs = 5;
constexpr auto kTaskCheckTimeout = std::chrono::seconds(2);

// The error text always starts with "orvekctl: " and ends with a newline.
CtlResult Refusal(int status, const std::string& text) {
  CtlResult r;
  r.status = status;
  r.err = "orvekctl: " + text + "\n";
  return r;
}

// Finds the top-level window titled with the device name and recovers its object from
// GWLP_USERDATA; yields nullptr when there is no such window or the object is not a DeviceMainDlg.
DeviceMainDlg* FindMainDlg() {
  const plat::HWND main = plat::FindWindowW(nullptr, Tessel::Manager::GetDeviceName().c_str());
  if (main == nullptr) return nullptr;
  return dynamic_cast<DeviceMainDlg*>(
      reinterpret_cast<Tessel::MWindow*>(plat::GetWindowLongPtrW(main, plat::GWLP_USERDATA)));
}

}  // namespace

SettingsStore& ProgramControlTarget::Store() { return m_window.Store(); }

// The --profile value when one was given, otherwise whatever profile the window has active at the
// moment of the call.
int ProgramControlTarget::Profile() { return m_profile != 0 ? m_profile : ActiveProfile(); }

int ProgramControlTarget::ActiveProfile() { return m_window.GetProfileId(); }

bool ProgramControlTarget::Reachable() {
  return m_window.IsConnected() && m_window.Link().IsReachable();
}

ControlDeviceState ProgramControlTarget::Device() {
  ControlDeviceState d;
  d.dev_type = m_window.GetDeviceType();
  // When the catalog has no model for the type, name and attributes keep their defaults.
  if (auto model = m_window.Catalog().FindModel(d.dev_type)) {
    d.model_name = model->name;
    d.device_attr = model->device_attr;
  }
  d.connection = m_window.Connection();
  d.has_lighting = m_window.Catalog().HasLighting();
  // Firmware, battery and charging stay at their defaults until the protocol has loaded the
  // device's data.
  if (m_window.Protocol().DataLoaded()) {
    d.mouse_firmware = m_window.Protocol().MouseFirmwareVersion();
    d.receiver_firmware = m_window.Protocol().ReceiverFirmwareVersion();
    d.battery = m_window.Protocol().BatteryLevel();
    d.charging = m_window.Protocol().Charging();
  }
  return d;
}

std::vector<DefaultKeyAssignment> ProgramControlTarget::DefaultKeys() { return m_window.Catalog().DefaultKeys(); }

std::vector<ControlFoundDevice> ProgramControlTarget::FoundDevices() {
  return FoundDevicesOf(m_window.Link().Manager(), m_window.Catalog());
}

std::vector<std::string> ProgramControlTarget::InaccessibleNodes() { return m_window.InaccessibleDevices(); }

// The window keeps its store current: it read the mouse when it connected and follows its
// reports.
bool ProgramControlTarget::ReadMouse() { return Reachable(); }

bool ProgramControlTarget::Send(DeviceTask task) {
  // For a profile other than the active one nothing is queued and the call still reports success.
  if (Profile() != ActiveProfile()) return true;
  if (!Reachable()) return false;
  // True means queued, not yet sent: AnswerControlRequest waits for the queue to drain.
  m_window.QueueDeviceTask(task);
  return true;
}

bool ProgramControlTarget::SwitchProfile(int profile) {
  if (!Reachable()) return false;
  // The profile popup's route: message 1705 with the chosen profile.
  m_window.OnWindowMessage(DeviceMainDlg::kMsgProfileResult, 0, profile);
  // Cleared so that Profile() afterwards follows the newly active profile instead of the old
  // --profile.
  m_profile = 0;
  return true;
}

void ProgramControlTarget::RememberDpiStage(int stage) { m_window.RememberDpiStage(stage); }

void ProgramControlTarget::RefreshPages() {
  const int active = ActiveProfile();
  std::wstring name;
  Store().GetProfileName(active, name);
  m_window.SetCurrentProfile(active, name);
  m_window.RefreshKeyPage();
  m_window.RefreshMacroPage();
  m_window.RefreshPerformancePage();
  if (m_window.Catalog().HasLighting()) m_window.RefreshLightingPage();
}

CtlResult ApplyControlRequest(DeviceMainDlg& window, const CtlRequest& request, bool simulated) {
  // A simulated program only answers simulated requests and the reverse; the message names the
  // mode that is running.
  if (request.simulate != simulated) {
    return Refusal(ctl_exit::kUsage, simulated ? "orvek-driver runs with its simulated mice: add --simulate, or quit "
                                                 "it to reach the plugged-in devices."
                                               : "orvek-driver runs with the plugged-in devices: leave out "
                                                 "--simulate, or quit it to reach the simulated mice.");
  }
  // Checked only when the request names a model; a type the catalog does not know is refused too.
  if (!request.model.empty()) {
    const int type = window.GetDeviceType();
    const auto model = window.Catalog().FindModel(type);
    if (!model || !ModelMatches(request.model, type, model->device_attr, model->name)) {
      return Refusal(ctl_exit::kUsage, "orvek-driver is running with another model selected; select " +
                                           request.model + " there, or quit it.");
    }
  }
  // Profile 0 means the active one and is not checked; any other id must have a name in the store.
  if (request.profile != 0) {
    std::wstring name;
    if (!window.Store().GetProfileName(request.profile, name)) {
      return Refusal(ctl_exit::kOutOfRange, "there is no profile " + std::to_string(request.profile) + ".");
    }
  }
  ProgramControlTarget target(window, request.profile);
  return CtlCommands(target, request.folder).Run(request.args, request.json);
}

std::string AnswerControlRequest(const std::string& payload, plat::DWORD uiThread, bool simulated,
                                 const std::function<void()>& afterTasks) {
  const std::optional<CtlRequest> request = CtlRequest::FromText(payload);
  // An unparsable payload is refused here, without posting anything to the UI thread.
  if (!request) return AnswerToText(Refusal(ctl_exit::kUsage, "orvek-driver did not understand the request."));
  // Shared with the UI task, which may still run after a time-out here.
  auto answer = std::make_shared<std::promise<CtlResult>>();
  std::future<CtlResult> result = answer->get_future();
  const bool posted = plat::PostThreadTask(uiThread, [answer, request = *request, simulated] {
    DeviceMainDlg* window = FindMainDlg();
    answer->set_value(window == nullptr
                          ? Refusal(ctl_exit::kNoAnswer, "orvek-driver is still starting; try again.")
                          : ApplyControlRequest(*window, request, simulated));
  });
  // A failed post or no answer within 30 seconds both give kNoAnswer.
  if (!posted || result.wait_for(kUiAnswerTimeout) != std::future_status::ready) {
    return AnswerToText(Refusal(ctl_exit::kNoAnswer, "orvek-driver did not answer in time."));
  }
  const CtlResult applied = result.get();
  // The answer comes once the mouse has what the request queued.  The window is looked up on
  // the UI thread each time: it may be gone meanwhile.
  const auto deadline = std::chrono::steady_clock::now() + kTaskWait;
  // Each round posts one check; the loop stops at the first empty queue, a failed post or a check
  // that takes over 2 seconds, otherwise it sleeps 5 ms and asks again until 10 seconds have
  // passed.
  while (std::chrono::steady_clock::now() < deadline) {
    auto idle = std::make_shared<std::promise<bool>>();
    std::future<bool> done = idle->get_future();
    const bool checked = plat::PostThreadTask(uiThread, [idle, afterTasks] {
      DeviceMainDlg* window = FindMainDlg();
      // A window that has gone counts as an empty queue, so afterTasks still runs once.
      const bool empty = window == nullptr || window->QueuedTasks().empty();
      if (empty && afterTasks) afterTasks();
      idle->set_value(empty);
    });
    if (!checked || done.wait_for(kTaskCheckTimeout) != std::future_status::ready || done.get()) break;
    plat::Sleep(kTaskPollMs);
  }
  // The answer is the applied result even when the wait for the queue ran out.
  return AnswerToText(applied);
}
