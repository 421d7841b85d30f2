/*
 * Passes each monitored arrival or removal on as a HID-interface device-change broadcast, its path
 * converted to wide text.
 */
#include "platform/os/HotplugBroadcaster.h"

#include "platform/os/TextConvert.h"
#include "platform/window/DeviceNotification.h"

namespace plat {

void HidInterfaceBroadcaster::OnDeviceInterfaceChange(UINT event, const std::string& interfacePath) {
  BroadcastDeviceInterfaceChange(event, GUID_DEVINTERFACE_HID, FromUtf8(interfacePath));
}

}  // namespace plat
