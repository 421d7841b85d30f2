// The home page's list of mouse models: each model the owner added is a device record (name,
// key, connection state, mode, battery, firmware version, picture); the devices whose state is
// not 0 are drawn as cards side by side, the selected one filled with the accent colour.  A
// release on a card selects it and, when the device is online (state > 0), notifies 2.
//
// The records are updated from the device worker as well as from the window's thread: every
// operation and the drawing hold the list's lock.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "tessel/core/MPanel.h"

namespace Tessel {

class CDeviceList : public MPanel {
 public:
  struct Device {
    CString name;
    int key = 0;
    int state = 0;
    int mode = 0;
    int battery = 100;
    int charging = 0;
    int version = 0;
    std::unique_ptr<gfx::Image> picture;
    int pictureWidth = 0, pictureHeight = 0;
    CRect rect;  // the card, empty while the device is not drawn
  };

  // The cards' size: one (or no) device online, several.
  static constexpr int kLargeWidth = 770, kLargeHeight = 530;
  static constexpr int kSmallWidth = 500, kSmallHeight = 400;
  static constexpr int kCardGap = 30;
  static constexpr std::uint32_t kCardColor = 0x82050505;

  CDeviceList(MObject* parent, unsigned id, CRect rect, int visible);
  ~CDeviceList() override;

  // Appends a device (state 0, mode 0, battery 100, version 0); the picture is read from the full
  // path at its own size (none when it cannot be read).  Returns its index.
  int AddDevice(CString name, int key, CString picturePath);
  // Removes every device; hover and selection are cleared.
  void ClearList();
  // For the first device with that key: mode and state are set, except that a device already in
  // state 1 keeps both when the new mode is non-zero.  Redraws.
  void SetDeviceState(int key, int mode, int state);
  void SetAllDeviceState(int state);
  // 0 when there is no such device.
  int GetDeviceState(int key);
  void SetDeviceBattery(int key, int charging, int level);
  void SetDeviceVersion(int key, int version);
  int GetDeviceVersion(int key);
  int GetDeviceBattery(int key);
  // Selects the online device with that key; without one the first online device; with no
  // device online the selection becomes -1.
  void SetSelectDevice(int key);
  // The key of the selected device (of the first device when there is no selection); 0 for an
  // empty list.
  int GetSelectDevice();
  int GetOnlineDevCount();
  int GetItemCount();
  int GetSelectItem();
  int GetHoverItem();
  // The card of a device index (window coordinates) as last laid out; empty when not drawn.
  CRect GetItemRect(int index);

  // Appearance, from the skin folder; 1 when read.
  int SetBatteryBkg(const wchar_t* file);
  int SetBatteryIcon(const wchar_t* levelFile, const wchar_t* chargingFile);
  int SetDevModeImage(CString file);
  void SetDevModeDesc(CString wired, CString wireless);

  void DrawControl(HDC& hdc, CRect clip) override;
  void SetControlRect(CRect rect) override;
  int OnControlMouseMove(unsigned flags, CPoint pt) override;
  int OnControlSetCursor(unsigned flags, CPoint pt) override;
  int OnControlLButtonDown(unsigned flags, CPoint pt) override;
  int OnControlLButtonUp(unsigned flags, CPoint pt) override;

 private:
  Device* FindLocked(int key);
  // Places the cards of the drawn devices (under the lock).
  void LayoutLocked();
  int HitLocked(CPoint pt) const;
  void Render(HDC dc);
  void Redraw();

  std::recursive_mutex m_lock;
  std::vector<Device> m_devices;
  int m_hover = -1;
  int m_select = -1;
  std::unique_ptr<gfx::Image> m_batteryBkg;
  std::unique_ptr<gfx::Image> m_batteryLevel;
  std::unique_ptr<gfx::Image> m_batteryCharging;
  std::unique_ptr<gfx::Image> m_modeImage;
  CString m_modeDesc[2] = {L"有线模式", L"星闪模式"};
};

}  // namespace Tessel
