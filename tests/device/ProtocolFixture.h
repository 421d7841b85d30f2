// The parts of a protocol test, all real: the simulated bus and mice, the device manager, the
// main window's device link, a settings file in a temporary folder, the shipped English
// language texts, and a recording view.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "device/DeviceLink.h"
#include "device/DeviceProtocol.h"
#include "platform/os/Folders.h"
#include "platform/os/Language.h"
#include "platform/os/TextConvert.h"
#include "sim/SimHidBackend.h"
#include "store/SettingsStore.h"
#include "tests/device/DeviceTestIds.h"
#include "tests/device/RecordingDeviceView.h"
#include "tests/support/TempDir.h"

namespace device_test {

class ProtocolFixture {
 public:
  ProtocolFixture() {
    plat::SetAppFolder(plat::FromUtf8(ORVEK_PROGRAM_DIR));
    plat::CurrentLanguage = plat::kLangEnglish;
    manager.SetBackend(&bus);
    RegisterModels(manager);
    view.AddDevice(kModel);
    view.AddDevice(kModel2);
    store.OpenDatabase(data.Folder(), L"kestrel");
    store.SetUpProfiles();
    link.SetTaskRunner(&protocol);
  }
  ~ProtocolFixture() {
    link.StopWorker();
    manager.SetBackend(nullptr);
    plat::SetAppFolder(L"");
  }
  ProtocolFixture(const ProtocolFixture&) = delete;
  ProtocolFixture& operator=(const ProtocolFixture&) = delete;

  // Plugs a device and runs the device refresh, as the main window does at start.
  std::shared_ptr<sim::SimDevice> Plug(std::shared_ptr<sim::SimDevice> device) {
    bus.Plug(device);
    link.SetDeviceState();
    device->ClearWrittenReports();
    return device;
  }
  std::shared_ptr<sim::SimDevice> PlugWiredMouse() { return Plug(sim::SimDevice::WiredMouse(kVid, kWiredPid)); }

  int Profile() { return store.GetActiveProfile(); }
  int Config(const std::wstring& key) { return store.GetConfigInt(Profile(), key); }
  void SetConfig(const std::wstring& key, int value) { store.SetConfigInt(Profile(), key, value); }

  // A report given by its leading bytes, zeros after them.
  static std::vector<std::uint8_t> Frame(std::vector<std::uint8_t> head) {
    head.resize(kReportLength, 0);
    return head;
  }

  testing_support::TempDir config;
  testing_support::ScopedEnv configHome{"XDG_CONFIG_HOME", config.Path().string()};
  testing_support::TempDir data;
  sim::SimHidBackend bus;
  DeviceManager manager;
  RecordingDeviceView view;
  SettingsStore store;
  DeviceLink link{view, manager};
  DeviceProtocol protocol{link, view, store};
};

}  // namespace device_test
