// The calls the main window makes on its controls beyond the toolkit's core classes, one
// function per operation, each taking the control as the factory created it.  A null control, or
// one of another class, does nothing (and the getters give their fallback): a control whose
// class could not be created leaves the window working.
#pragma once

#include <string>

#include "tessel/core/CRect.h"

namespace Tessel {
class MControl;
}

namespace main_controls {

using Tessel::CRect;
using Tessel::MControl;

// Pictures.
void SetShowMode(MControl* picture, int mode, int value);
void SetShowModeMID(MControl* picture, int left, int top, int right, int bottom);

// The tab control; scale: the frame's scale (FrameScale).
void SetUpTabs(MControl* tabs, float scale = 1.0f);
void InsertTab(MControl* tabs, unsigned item, const std::wstring& text, const wchar_t* icon, MControl* page);
int TabItemId(MControl* tabs, int index, int fallback);
bool SelectTab(MControl* tabs, int index);
void SetTabText(MControl* tabs, int index, const std::wstring& text);
void SetTabVisible(MControl* tabs, int index, bool visible);
// The page tabs are 60 pixels each in a strip of 360 (times scale): seven visible tabs do not fit,
// so the strip grows downwards (never below maxBottom) until every visible tab can be reached.
void FitTabStrip(MControl* tabs, int maxBottom, float scale = 1.0f);

// The device list.
void ClearDeviceList(MControl* list);
void AddDevice(MControl* list, const std::wstring& name, int key, const std::wstring& picture);
void SetAllDeviceState(MControl* list, int state);
void SetDeviceState(MControl* list, int key, int mode, int state);
void SetDeviceVersion(MControl* list, int key, int version);
void SetDeviceBattery(MControl* list, int key, int charging, int level);
void SetSelectDevice(MControl* list, int key);
int GetSelectDevice(MControl* list, int fallback);
void SetDeviceListImages(MControl* list, const wchar_t* batteryBkg, const wchar_t* level, const wchar_t* charging,
                         const wchar_t* modeImage);
void SetDevModeDesc(MControl* list, const std::wstring& wired, const std::wstring& wireless);

// The battery.
void SetUpBattery(MControl* battery, const wchar_t* body, const wchar_t* level, const wchar_t* charging,
                  unsigned colour);
void SetBatteryInfo(MControl* battery, int level, int charging);

// Buttons with a state.
void SetGroupName(MControl* button, const wchar_t* group);
void SetCheck(MControl* button, bool checked);
void SetSwitchImages(MControl* button, const wchar_t* offImage, const wchar_t* onImage, int frames);
void SetIconImage(MControl* button, const wchar_t* icon, int frames);
void SetMaximizeImage(MControl* button, bool zoomed);

// Edits and lists.
void SetCueText(MControl* edit, const std::wstring& text);
void SetComboItemText(MControl* combo, int index, const std::wstring& text);

// Texts and edits that wrap.
void SetMultiLine(MControl* control);

// Takes the keyboard focus from a control.
void DropFocus(MControl* control);

}  // namespace main_controls
