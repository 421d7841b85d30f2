// What orvekctl's commands work on: the settings store of the selected model, its active
// profile and the mouse.  Two owners implement it: orvekctl itself when the program is not
// running (it opens the store and the device and sends at once), and the running program when
// orvekctl hands it a request (it applies the request as a click would: store, device task,
// page refresh).
#pragma once

#include <string>
#include <vector>

#include "device/DefaultKeyAssignment.h"
#include "device/DeviceTask.h"
#include "device/DeviceView.h"

class DeviceCatalog;
class DeviceManager;
class SettingsStore;

// The selected model and what the last read of its mouse found.
struct ControlDeviceState {
  int dev_type = 0;
  std::wstring model_name;
  std::wstring device_attr;
  ConnectionView connection = ConnectionView::NoDevice;
  std::wstring mouse_firmware;     // "1.0.10"; empty when the mouse was not read
  std::wstring receiver_firmware;  // empty without a receiver
  int battery = 0;
  int charging = 0;
  bool has_lighting = false;
};

// A supported device found on the bus.
struct ControlFoundDevice {
  std::wstring model_name;
  int dev_type = 0;
  int dev_mode = 0;  // 0 by cable, 1 through the receiver
  unsigned short vendor_id = 0;
  unsigned short product_id = 0;
  std::string path;
  int release_number = 0;
  std::wstring firmware;  // "1.0.10"; empty when the device did not answer
  int link_state = 0;  // kLinkNone, kLinkReachable, kLinkMouseAbsent
  int battery = 0;
  int charging = 0;
};

// Every supported device the manager holds open, named from the catalog.
std::vector<ControlFoundDevice> FoundDevicesOf(DeviceManager& manager, const DeviceCatalog& catalog);

class ControlTarget {
 public:
  virtual ~ControlTarget() = default;

  virtual SettingsStore& Store() = 0;
  // The profile the commands read and change: --profile, else the active one (0: none).
  virtual int Profile() = 0;
  virtual int ActiveProfile() = 0;
  virtual ControlDeviceState Device() = 0;
  // The selected model's buttons and their default functions.
  virtual std::vector<DefaultKeyAssignment> DefaultKeys() = 0;
  // The devices found: open command interfaces and the nodes this user may not open.
  virtual std::vector<ControlFoundDevice> FoundDevices() = 0;
  virtual std::vector<std::string> InaccessibleNodes() = 0;

  // The mouse's current settings in the store, as the program reads them when the mouse
  // connects (its own store is kept current by then).  False when the mouse did not answer.
  virtual bool ReadMouse() = 0;
  // The settings of the profile are stored; now the mouse gets them.  Only the active profile
  // is on the mouse: for another one nothing is sent.  False when the mouse did not take them.
  virtual bool Send(DeviceTask task) = 0;
  // The profile becomes the active one (the profile button shows it) and goes to the mouse.
  virtual bool SwitchProfile(int profile) = 0;
  // The stage the user picked: the mouse's next stage report is compared with it.
  virtual void RememberDpiStage(int stage) = 0;
  // The pages show what the store holds now.
  virtual void RefreshPages() = 0;
};
