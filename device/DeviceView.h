// What the device layer shows the user, implemented by the main window: the device list, the
// connection view and the auxiliary windows.  The device worker calls it from its own thread;
// the implementation carries each call to the UI thread (or guards what it touches).
#pragma once

#include <string>
#include <vector>

// The connection view of the main window and its language text.
enum class ConnectionView {
  NoDevice,      // no supported device open (text 50)
  NotConnected,  // devices open, the selected model does not answer (text 50)
  Wired,         // the selected model answers by cable (text 51)
  Wireless,      // the selected model answers through its receiver (text 52)
};

constexpr int ConnectionViewText(ConnectionView view) {
  return view == ConnectionView::Wired ? 51 : view == ConnectionView::Wireless ? 52 : 50;
}

class DeviceView {
 public:
  virtual ~DeviceView() = default;

  // The device list control, with its own rules (CDeviceList).
  virtual void SetAllDeviceState(int state) = 0;
  virtual void SetDeviceState(int devType, int devMode, int state) = 0;
  virtual void SetDeviceVersion(int devType, int version) = 0;
  virtual void SetDeviceBattery(int devType, int charging, int level) = 0;
  virtual void SetSelectDevice(int devType) = 0;
  virtual int GetSelectDevice() = 0;

  virtual void SetConnectionView(ConnectionView view) = 0;
  // The selected model stopped answering: the page tab returns to its first page and the
  // setting pages are hidden.
  virtual void ShowMouseNotReachable() = 0;
  // Closes the message boxes, menus and tips that belong to a device state that has changed.
  virtual void CloseAuxiliaryWindows() = 0;

  // After every refresh: the nodes of supported devices this user may not open (empty when
  // there are none), so the user can be told how to grant access.
  virtual void SetInaccessibleDevices(const std::vector<std::string>& nodes) = 0;
};
