// What the device catalog shows: the main window implements this (the device list, the version
// line, the mouse picture with its button callouts, the lighting tab, the firmware location).
// All calls come from the thread that loads the catalog or the model layout (the UI thread).
#pragma once

#include <string>

// A point of a callout, in pixels of the key page's mouse picture control.
struct CalloutPoint {
  int x = 0;
  int y = 0;
  bool operator==(const CalloutPoint&) const = default;
};

class CatalogView {
 public:
  virtual ~CatalogView() = default;

  // The device list: emptied, then one entry per model (name, dev_type, full picture path).
  virtual void ClearDeviceList() = 0;
  virtual void AddDevice(const std::wstring& name, int devType, const std::wstring& imagePath) = 0;
  // The version line of the frame ("Version: v1.0.3").
  virtual void SetVersionLabel(const std::wstring& text) = 0;
  // Before the first model layout: the window turns its input method off.
  virtual void DisableInputMethod() = 0;
  // After the catalog and the first layout: the window registers for device-interface
  // notifications and runs the device refresh.
  virtual void CatalogLoaded() = 0;

  // The selected model's firmware folder on the update server (empty for an unknown model).
  virtual void SetFirmwareBasePath(const std::wstring& path) = 0;
  // The mouse picture, relative to the skin folder ("device/kestrel_top.png").  When the image is
  // wider than one pixel the window places it (top 145, right edge 150 pixels left of the client
  // edge, at its own size) and lays the pages out again.
  virtual void SetMousePicture(const std::wstring& image) = 0;
  // Shows or hides the lighting page's tab and lays the pages out again.
  virtual void ShowLightingPage(bool show) = 0;
  // The button callouts on the mouse picture: removed, added one by one, then one selected and
  // the key page refreshed from the catalog's default key list.
  virtual void ClearCallouts() = 0;
  virtual void AddCallout(const std::wstring& label, int keyValue, int direction, CalloutPoint anchor,
                          CalloutPoint labelPoint) = 0;
  virtual void SelectCallout(int index) = 0;
  virtual void RefreshKeyPage() = 0;
};
