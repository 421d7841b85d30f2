#include "app/MainWindowControls.h"

#include "tessel/core/MControl.h"
#include "tessel/core/MControlFont.h"

// Each group is compiled when its control class is part of the toolkit; without the class the
// factory never creates such a control, so the null path is the only one.
#if __has_include("tessel/controls/MPicture.h")
#include "tessel/controls/MPicture.h"
#define ORVEK_HAS_MPICTURE 1
#endif
#if __has_include("tessel/controls/MTabCtrl.h")
#include "tessel/controls/MTabCtrl.h"
#define ORVEK_HAS_MTABCTRL 1
#endif
#if __has_include("tessel/controls/CDeviceList.h")
#include "tessel/controls/CDeviceList.h"
#define ORVEK_HAS_CDEVICELIST 1
#endif
#if __has_include("tessel/controls/BatteryCtrl.h")
#include "tessel/controls/BatteryCtrl.h"
#define ORVEK_HAS_BATTERYCTRL 1
#endif
#if __has_include("tessel/controls/CRadioButton.h")
#include "tessel/controls/CRadioButton.h"
#define ORVEK_HAS_CRADIOBUTTON 1
#endif
#if __has_include("tessel/controls/CCheckButton.h")
#include "tessel/controls/CCheckButton.h"
#define ORVEK_HAS_CCHECKBUTTON 1
#endif
#if __has_include("tessel/controls/CSwitchButton.h")
#include "tessel/controls/CSwitchButton.h"
#define ORVEK_HAS_CSWITCHBUTTON 1
#endif
#if __has_include("tessel/controls/CIconButton.h")
#include "tessel/controls/CIconButton.h"
#define ORVEK_HAS_CICONBUTTON 1
#endif
#if __has_include("tessel/controls/MEdit.h")
#include "tessel/controls/MEdit.h"
#define ORVEK_HAS_MEDIT 1
#endif
#if __has_include("tessel/controls/MComboBox.h")
#include "tessel/controls/MComboBox.h"
#define ORVEK_HAS_MCOMBOBOX 1
#endif

namespace main_controls {

template <class T>
T* As(MControl* control) {
  return dynamic_cast<T*>(control);
}

void SetShowMode([[maybe_unused]] MControl* picture, [[maybe_unused]] int mode, [[maybe_unused]] int value) {
#ifdef ORVEK_HAS_MPICTURE
  if (auto* p = As<Tessel::MPicture>(picture)) p->SetShowMode(static_cast<Tessel::enumShowMode>(mode), value);
#endif
}

void SetShowModeMID([[maybe_unused]] MControl* picture, [[maybe_unused]] int left, [[maybe_unused]] int top,
                    [[maybe_unused]] int right, [[maybe_unused]] int bottom) {
#ifdef ORVEK_HAS_MPICTURE
  if (auto* p = As<Tessel::MPicture>(picture)) p->SetShowModeMID(left, top, right, bottom);
#endif
}

void SetUpTabs([[maybe_unused]] MControl* tabs) {
#ifdef ORVEK_HAS_MTABCTRL
  if (auto* t = As<Tessel::MTabCtrl>(tabs)) {
    t->SetTabCtrlWidth(190);
    t->SetTabCtrlHeight(60);
    t->SetLeftRightPading(0, 190);
    t->SetTopBottomPading(0, 360);
    t->SetItemWidth(190, 190, 1);
    t->SetItemHeight(60, 60, 1);
  }
#endif
}

void InsertTab([[maybe_unused]] MControl* tabs, [[maybe_unused]] unsigned item,
               [[maybe_unused]] const std::wstring& text, [[maybe_unused]] const wchar_t* icon,
               [[maybe_unused]] MControl* page) {
#ifdef ORVEK_HAS_MTABCTRL
  if (auto* t = As<Tessel::MTabCtrl>(tabs)) t->InsertItem(item, text.c_str(), icon, page);
#endif
}

int TabItemId([[maybe_unused]] MControl* tabs, [[maybe_unused]] int index, int fallback) {
#ifdef ORVEK_HAS_MTABCTRL
  if (auto* t = As<Tessel::MTabCtrl>(tabs)) return static_cast<int>(t->GetItemID(index));
#endif
  return fallback;
}

bool SelectTab([[maybe_unused]] MControl* tabs, [[maybe_unused]] int index) {
#ifdef ORVEK_HAS_MTABCTRL
  if (auto* t = As<Tessel::MTabCtrl>(tabs)) {
    t->SetSelectItem(index);
    return true;
  }
#endif
  return false;
}

void SetTabText([[maybe_unused]] MControl* tabs, [[maybe_unused]] int index,
                [[maybe_unused]] const std::wstring& text) {
#ifdef ORVEK_HAS_MTABCTRL
  if (auto* t = As<Tessel::MTabCtrl>(tabs)) t->SetItemText(index, text.c_str());
#endif
}

void SetTabVisible([[maybe_unused]] MControl* tabs, [[maybe_unused]] int index, [[maybe_unused]] bool visible) {
#ifdef ORVEK_HAS_MTABCTRL
  if (auto* t = As<Tessel::MTabCtrl>(tabs)) t->SetItemVisible(index, visible ? 1 : 0);
#endif
}

void ClearDeviceList([[maybe_unused]] MControl* list) {
#ifdef ORVEK_HAS_CDEVICELIST
  if (auto* l = As<Tessel::CDeviceList>(list)) l->ClearList();
#endif
}

void AddDevice([[maybe_unused]] MControl* list, [[maybe_unused]] const std::wstring& name, [[maybe_unused]] int key,
               [[maybe_unused]] const std::wstring& picture) {
#ifdef ORVEK_HAS_CDEVICELIST
  if (auto* l = As<Tessel::CDeviceList>(list)) l->AddDevice(name.c_str(), key, picture.c_str());
#endif
}

void SetAllDeviceState([[maybe_unused]] MControl* list, [[maybe_unused]] int state) {
#ifdef ORVEK_HAS_CDEVICELIST
  if (auto* l = As<Tessel::CDeviceList>(list)) l->SetAllDeviceState(state);
#endif
}

void SetDeviceState([[maybe_unused]] MControl* list, [[maybe_unused]] int key, [[maybe_unused]] int mode,
                    [[maybe_unused]] int state) {
#ifdef ORVEK_HAS_CDEVICELIST
  if (auto* l = As<Tessel::CDeviceList>(list)) l->SetDeviceState(key, mode, state);
#endif
}

void SetDeviceVersion([[maybe_unused]] MControl* list, [[maybe_unused]] int key, [[maybe_unused]] int version) {
#ifdef ORVEK_HAS_CDEVICELIST
  if (auto* l = As<Tessel::CDeviceList>(list)) l->SetDeviceVersion(key, version);
#endif
}

void SetDeviceBattery([[maybe_unused]] MControl* list, [[maybe_unused]] int key, [[maybe_unused]] int charging,
                      [[maybe_unused]] int level) {
#ifdef ORVEK_HAS_CDEVICELIST
  if (auto* l = As<Tessel::CDeviceList>(list)) l->SetDeviceBattery(key, charging, level);
#endif
}

void SetSelectDevice([[maybe_unused]] MControl* list, [[maybe_unused]] int key) {
#ifdef ORVEK_HAS_CDEVICELIST
  if (auto* l = As<Tessel::CDeviceList>(list)) l->SetSelectDevice(key);
#endif
}

int GetSelectDevice([[maybe_unused]] MControl* list, int fallback) {
#ifdef ORVEK_HAS_CDEVICELIST
  if (auto* l = As<Tessel::CDeviceList>(list)) return l->GetSelectDevice();
#endif
  return fallback;
}

void SetDeviceListImages([[maybe_unused]] MControl* list, [[maybe_unused]] const wchar_t* batteryBkg,
                         [[maybe_unused]] const wchar_t* level, [[maybe_unused]] const wchar_t* charging,
                         [[maybe_unused]] const wchar_t* modeImage) {
#ifdef ORVEK_HAS_CDEVICELIST
  if (auto* l = As<Tessel::CDeviceList>(list)) {
    l->SetBatteryBkg(batteryBkg);
    l->SetBatteryIcon(level, charging);
    if (modeImage != nullptr) l->SetDevModeImage(modeImage);
  }
#endif
}

void SetDevModeDesc([[maybe_unused]] MControl* list, [[maybe_unused]] const std::wstring& wired,
                    [[maybe_unused]] const std::wstring& wireless) {
#ifdef ORVEK_HAS_CDEVICELIST
  if (auto* l = As<Tessel::CDeviceList>(list)) l->SetDevModeDesc(wired.c_str(), wireless.c_str());
#endif
}

void SetUpBattery([[maybe_unused]] MControl* battery, [[maybe_unused]] const wchar_t* body,
                  [[maybe_unused]] const wchar_t* level, [[maybe_unused]] const wchar_t* charging,
                  [[maybe_unused]] unsigned colour) {
#ifdef ORVEK_HAS_BATTERYCTRL
  if (auto* b = As<Tessel::BatteryCtrl>(battery)) {
    b->SetImage(body, 1);
    b->SetBatteryIcon(level, charging);
    b->SetTextColor(gfx::Color(colour));
  }
#endif
}

void SetBatteryInfo([[maybe_unused]] MControl* battery, [[maybe_unused]] int level, [[maybe_unused]] int charging) {
#ifdef ORVEK_HAS_BATTERYCTRL
  if (auto* b = As<Tessel::BatteryCtrl>(battery)) b->SetBatteryInfo(level, charging);
#endif
}

void SetGroupName([[maybe_unused]] MControl* button, [[maybe_unused]] const wchar_t* group) {
#ifdef ORVEK_HAS_CRADIOBUTTON
  if (auto* r = As<Tessel::CRadioButton>(button)) r->SetGroupName(group);
#endif
}

void SetCheck([[maybe_unused]] MControl* button, [[maybe_unused]] bool checked) {
#ifdef ORVEK_HAS_CRADIOBUTTON
  if (auto* r = As<Tessel::CRadioButton>(button)) r->SetCheck(checked ? 1 : 0);
#endif
#ifdef ORVEK_HAS_CCHECKBUTTON
  if (auto* c = As<Tessel::CCheckButton>(button)) c->SetCheck(checked ? 1 : 0);
#endif
#ifdef ORVEK_HAS_CSWITCHBUTTON
  if (auto* s = As<Tessel::CSwitchButton>(button)) s->SetCheck(checked ? 1 : 0);
#endif
}

void SetSwitchImages([[maybe_unused]] MControl* button, [[maybe_unused]] const wchar_t* offImage,
                     [[maybe_unused]] const wchar_t* onImage, [[maybe_unused]] int frames) {
#ifdef ORVEK_HAS_CSWITCHBUTTON
  if (auto* s = As<Tessel::CSwitchButton>(button)) s->SetImage(offImage, onImage, frames);
#endif
}

void SetIconImage([[maybe_unused]] MControl* button, [[maybe_unused]] const wchar_t* icon,
                  [[maybe_unused]] int frames) {
#ifdef ORVEK_HAS_CICONBUTTON
  if (auto* b = As<Tessel::CIconButton>(button)) b->SetIconImage(icon, frames);
#endif
}

void SetMaximizeImage(MControl* button, bool zoomed) {
  if (auto* b = As<Tessel::MControlFont>(button)) {
    b->SetImage(zoomed ? L"sysbtn_restore.png" : L"sysbtn_maximize.png", 4);
  }
}

void SetCueText([[maybe_unused]] MControl* edit, [[maybe_unused]] const std::wstring& text) {
#ifdef ORVEK_HAS_MEDIT
  if (auto* e = As<Tessel::MEdit>(edit)) e->SetTipInfo(text.c_str());
#endif
}

void SetComboItemText([[maybe_unused]] MControl* combo, [[maybe_unused]] int index,
                      [[maybe_unused]] const std::wstring& text) {
#ifdef ORVEK_HAS_MCOMBOBOX
  if (auto* c = As<Tessel::MComboBox>(combo)) c->SetItemText(index, text.c_str());
#endif
}

void DropFocus(MControl* control) {
  if (control != nullptr) control->SetControlFocus(0);
}

}  // namespace main_controls
