// What the device layer shows the user, implemented by the main window: the device list, the
// connection view, the auxiliary windows, and what the device tasks change on the frame and the
// pages (battery, version labels, profile button, page refreshes, the DPI stage the mouse chose,
// the host actions of the buttons).  The device worker calls it from its own thread;
// the implementation carries each call to the UI thread (or guards what it touches).
#pragma once

#include <string>
#include <vector>

#include "device/DeviceTexts.h"

// The connection view of the main window and its language text.
enum class ConnectionView {
  NoDevice,      // no supported device open
  NotConnected,  // devices open, the selected model does not answer
  Wired,         // the selected model answers by cable
  Wireless,      // the selected model answers through its receiver
};

constexpr int ConnectionViewText(ConnectionView view) {
  return view == ConnectionView::Wired      ? device_text::kWired
         : view == ConnectionView::Wireless ? device_text::kWireless
                                            : device_text::kNotConnected;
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

  // ---- what the device tasks show ----
  // The battery control of the frame (the selected model's mouse).
  virtual void SetBattery(int charging, int level) = 0;
  // The firmware version labels: the mouse's ("<text 551>: 1.0.10") and the receiver's (text
  // 552 alone when there is no receiver, else "<text 552>: 1.0.3").
  virtual void SetMouseVersionLabel(const std::wstring& text) = 0;
  virtual void SetReceiverVersionLabel(const std::wstring& text) = 0;
  // After the profile set-up: the active profile becomes the main window's current profile and
  // its name the profile button's title.
  virtual void SetCurrentProfile(int profile, const std::wstring& name) = 0;
  // The pages re-read their values from the store.  After a device read they are refreshed in
  // this order: key page, macro page, performance page, then the lighting page when the model
  // has one.
  virtual void RefreshKeyPage() = 0;
  virtual void RefreshMacroPage() = 0;
  virtual void RefreshPerformancePage() = 0;
  virtual void RefreshLightingPage() = 0;
  // The mouse switched its DPI stage itself (the store's "dpi_index" has the stage already):
  // select it in the DPI control and move the slider to sliderPosition (the stage's DPI / 50).
  virtual void ShowDpiStage(int stage, int sliderPosition) = 0;
  // A button with a host function was pressed: type 9 (start a program), 10 (open a web
  // address) or 11 (type a text) and the value byte of its record.  The main window performs it
  // (HostActionRunner).
  virtual void PerformHostAction(int type, int value) = 0;
  // The end of a factory reset: the wait dialog, if one is open, is closed with its OK result.
  virtual void CloseWaitDialog() = 0;
  // A firmware check's result for the main window (message 1692: firmware_target, firmware_result
  // of FirmwareCheck.h).  Views that show no prompts ignore it.
  virtual void PostFirmwareCheckResult(int /*target*/, int /*code*/) {}
  // A package download's progress, 0..100 (firmware_target of FirmwareCheck.h), for the dialog
  // that shows it.  Called on the worker; views without such a dialog ignore it.
  virtual void ShowUpdateProgress(int /*target*/, int /*percent*/) {}
};
