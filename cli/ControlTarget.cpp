// The devices orvekctl lists, as both owners of its commands see them.
#include "cli/ControlTarget.h"

#include "device/DeviceCatalog.h"
#include "device/DeviceManager.h"
#include "device/DeviceStatusBlock.h"

std::vector<ControlFoundDevice> FoundDevicesOf(DeviceManager& manager, const DeviceCatalog& catalog) {
  std::vector<ControlFoundDevice> found;
  for (const OpenDeviceInfo& d : manager.AllOpenDevices()) {
    ControlFoundDevice f;
    // A device that did not answer has no type of its own: its identity still names the model.
    f.dev_type = manager.SupportedDevType(d.vendor_id, d.product_id);
    f.dev_mode = d.dev_mode;
    if (auto model = catalog.FindModel(f.dev_type)) f.model_name = model->name;
    f.vendor_id = d.vendor_id;
    f.product_id = d.product_id;
    f.path = d.path;
    f.release_number = d.release_number;
    if (d.fw_patch != 0 || d.fw_major_minor != 0) {
      f.firmware = FirmwareVersionText(static_cast<std::uint8_t>(d.fw_major_minor), static_cast<std::uint8_t>(d.fw_patch));
    }
    f.link_state = d.link_state;
    f.battery = d.battery;
    f.charging = d.charging;
    found.push_back(f);
  }
  return found;
}
