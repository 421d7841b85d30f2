/*
 * Thin adapters that let layout and page code drive particular control classes through a plain
 * MControl pointer. Each one downcasts with dynamic_cast and does nothing when the control is null
 * or of another class; getters return the caller's fallback in that case. Callers can therefore
 * pass any control without checking its class. Tab strip sizes are given at 100 % and multiplied
 * by the scale passed in, with lround rounding halves away from zero.
 */
#include "app/MainWindowControls.h"

#include <algorithm>
#include <cmath>

#include "tessel/controls/BatteryCtrl.h"
#include "tessel/controls/CCheckButton.h"
#include "tessel/controls/CDeviceList.h"
#include "tessel/controls/CIconButton.h"
#include "tessel/controls/CRadioButton.h"
#include "tessel/controls/CSwitchButton.h"
#include "tessel/controls/MComboBox.h"
#include "tessel/controls/MEdit.h"
#include "tessel/controls/MPicture.h"
#include "tessel/controls/MTabCtrl.h"
#include "tessel/controls/MText.h"
#include "tessel/core/MControl.h"
#include "tessel/core/MControlFont.h"

namespace main_controls {

// dynamic_cast of a null pointer gives null, so null controls take the same do-nothing path as
// controls of the wrong class.
template <class T>
T* As(MControl* control) {
  return dynamic_cast<T*>(control);
}

void SetShowMode(MControl* picture, int mode, int value) {
  if (auto* p = As<Tessel::MPicture>(picture)) p->SetShowMode(static_cast<Tessel::enumShowMode>(mode), value);
}

void SetShowModeMID(MControl* picture, int left, int top, int right, int bottom) {
  if (auto* p = As<Tessel::MPicture>(picture)) p->SetShowModeMID(left, top, right, bottom);
}

// Items are 190 x 60 at 100 %. At scale 1.25 the width is lround(237.5) = 238, the height 75, and
// the bottom padding 450. The right padding equals one item width.
void SetUpTabs(MControl* tabs, float scale) {
  if (auto* t = As<Tessel::MTabCtrl>(tabs)) {
    const int width = static_cast<int>(std::lround(190 * scale)), height = static_cast<int>(std::lround(60 * scale));
    t->SetTabCtrlWidth(width);
    t->SetTabCtrlHeight(height);
    t->SetLeftRightPading(0, width);
    t->SetTopBottomPading(0, static_cast<int>(std::lround(360 * scale)));
    t->SetItemWidth(width, width, 1);
    t->SetItemHeight(height, height, 1);
  }
}

void InsertTab(MControl* tabs, unsigned item, const std::wstring& text, const wchar_t* icon, MControl* page) {
  if (auto* t = As<Tessel::MTabCtrl>(tabs)) t->InsertItem(item, text.c_str(), icon, page);
}

// fallback comes back when tabs is not a tab control, because there is no item id to read.
int TabItemId(MControl* tabs, int index, int fallback) {
  if (auto* t = As<Tessel::MTabCtrl>(tabs)) return static_cast<int>(t->GetItemID(index));
  return fallback;
}

bool SelectTab(MControl* tabs, int index) {
  if (auto* t = As<Tessel::MTabCtrl>(tabs)) {
    t->SetSelectItem(index);
    return true;
  }
  return false;
}

void SetTabText(MControl* tabs, int index, const std::wstring& text) {
  if (auto* t = As<Tessel::MTabCtrl>(tabs)) t->SetItemText(index, text.c_str());
}

// The strip is as tall as its visible items, capped at the space down to maxBottom, but never
// below 360 at 100 %. At scale 1 with 8 visible items, top 100 and maxBottom 500: min(480, 400) =
// 400, then max(360, 400) = 400. With 3 items, 180 rises to 360. The minimum is applied last, so
// it wins even when it passes maxBottom.
void FitTabStrip(MControl* tabs, int maxBottom, float scale) {
  auto* t = As<Tessel::MTabCtrl>(tabs);
  if (t == nullptr) return;
  const int kItemHeight = static_cast<int>(std::lround(60 * scale));
  const int kStripHeight = static_cast<int>(std::lround(360 * scale));
  int visible = 0;
  for (int i = 0; i < t->GetItemCount(); ++i) visible += t->IsItemVisible(i) ? 1 : 0;
  Tessel::CRect rect = t->GetRect();
  const int height = std::max(kStripHeight, std::min(visible * kItemHeight, maxBottom - rect.top));
  // The padding is set on every call; the rect is set only when the height changes.
  t->SetTopBottomPading(0, height);
  if (rect.bottom - rect.top == height) return;
  rect.bottom = rect.top + height;
  t->SetRect(rect);
}

void SetTabVisible(MControl* tabs, int index, bool visible) {
  if (auto* t = As<Tessel::MTabCtrl>(tabs)) t->SetItemVisible(index, visible ? 1 : 0);
}

void ClearDeviceList(MControl* list) {
  if (auto* l = As<Tessel::CDeviceList>(list)) l->ClearList();
}

// key is what the per-device setters and SetSelectDevice take to find this entry later.
void AddDevice(MControl* list, const std::wstring& name, int key, const std::wstring& picture) {
  if (auto* l = As<Tessel::CDeviceList>(list)) l->AddDevice(name.c_str(), key, picture.c_str());
}

void SetAllDeviceState(MControl* list, int state) {
  if (auto* l = As<Tessel::CDeviceList>(list)) l->SetAllDeviceState(state);
}

void SetDeviceState(MControl* list, int key, int mode, int state) {
  if (auto* l = As<Tessel::CDeviceList>(list)) l->SetDeviceState(key, mode, state);
}

void SetDeviceVersion(MControl* list, int key, int version) {
  if (auto* l = As<Tessel::CDeviceList>(list)) l->SetDeviceVersion(key, version);
}

void SetDeviceBattery(MControl* list, int key, int charging, int level) {
  if (auto* l = As<Tessel::CDeviceList>(list)) l->SetDeviceBattery(key, charging, level);
}

void SetSelectDevice(MControl* list, int key) {
  if (auto* l = As<Tessel::CDeviceList>(list)) l->SetSelectDevice(key);
}

// fallback comes back when list is not a device list.
int GetSelectDevice(MControl* list, int fallback) {
  if (auto* l = As<Tessel::CDeviceList>(list)) return l->GetSelectDevice();
  return fallback;
}

void SetDeviceListImages(MControl* list, const wchar_t* batteryBkg, const wchar_t* level, const wchar_t* charging,
                         const wchar_t* modeImage) {
  if (auto* l = As<Tessel::CDeviceList>(list)) {
    l->SetBatteryBkg(batteryBkg);
    l->SetBatteryIcon(level, charging);
    // A null mode image leaves the list's current one in place.
    if (modeImage != nullptr) l->SetDevModeImage(modeImage);
  }
}

void SetDevModeDesc(MControl* list, const std::wstring& wired, const std::wstring& wireless) {
  if (auto* l = As<Tessel::CDeviceList>(list)) l->SetDevModeDesc(wired.c_str(), wireless.c_str());
}

void SetUpBattery(MControl* battery, const wchar_t* body, const wchar_t* level, const wchar_t* charging,
                  unsigned colour) {
  if (auto* b = As<Tessel::BatteryCtrl>(battery)) {
    b->SetImage(body, 1);
    b->SetBatteryIcon(level, charging);
    b->SetTextColor(gfx::Color(colour));
  }
}

void SetBatteryInfo(MControl* battery, int level, int charging) {
  if (auto* b = As<Tessel::BatteryCtrl>(battery)) b->SetBatteryInfo(level, charging);
}

void SetGroupName(MControl* button, const wchar_t* group) {
  if (auto* r = As<Tessel::CRadioButton>(button)) r->SetGroupName(group);
}

// Each of the three button classes is tried in turn; only a class the control actually has
// receives the state.
void SetCheck(MControl* button, bool checked) {
  if (auto* r = As<Tessel::CRadioButton>(button)) r->SetCheck(checked ? 1 : 0);
  if (auto* c = As<Tessel::CCheckButton>(button)) c->SetCheck(checked ? 1 : 0);
  if (auto* s = As<Tessel::CSwitchButton>(button)) s->SetCheck(checked ? 1 : 0);
}

void SetSwitchImages(MControl* button, const wchar_t* offImage, const wchar_t* onImage, int frames) {
  if (auto* s = As<Tessel::CSwitchButton>(button)) s->SetImage(offImage, onImage, frames);
}

void SetIconImage(MControl* button, const wchar_t* icon, int frames) {
  if (auto* b = As<Tessel::CIconButton>(button)) b->SetIconImage(icon, frames);
}

// Zoomed windows show the restore image, others the maximise image, both with 4 frames.
void SetMaximizeImage(MControl* button, bool zoomed) {
  if (auto* b = As<Tessel::MControlFont>(button)) {
    b->SetImage(zoomed ? L"sysbtn_restore.png" : L"sysbtn_maximize.png", 4);
  }
}

void SetCueText(MControl* edit, const std::wstring& text) {
  if (auto* e = As<Tessel::MEdit>(edit)) e->SetTipInfo(text.c_str());
}

void SetComboItemText(MControl* combo, int index, const std::wstring& text) {
  if (auto* c = As<Tessel::MComboBox>(combo)) c->SetItemText(index, text.c_str());
}

void SetMultiLine(MControl* control) {
  // Text and edit controls both take the flag; any other class is left as it is.
  if (auto* t = As<Tessel::MText>(control)) t->SetMultiLine(1);
  if (auto* e = As<Tessel::MEdit>(control)) e->SetMultiLine(1);
}

// Checked for null directly, since no cast stands in between.
void DropFocus(MControl* control) {
  if (control != nullptr) control->SetControlFocus(0);
}

}  // namespace main_controls
