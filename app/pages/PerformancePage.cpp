/*
 * Keeps the performance page's controls and the active profile's stored values in step with the
 * mouse. InitControls fills the stage-count list, the report-rate items, the slider's full range
 * and the debounce field once, and Refresh then rebuilds every control from the store, narrowing
 * the slider to the model's limit. Each notification writes the changed value into the store under
 * the active profile before it queues the matching device task, so the task always finds the new
 * value. RebuildStages and SelectStage keep the stage list, the slider and the stored stage index
 * pointing at the same stage.
 */
#include "app/pages/PerformancePage.h"

#include <algorithm>
#include <cwchar>
#include <vector>

#include "app/pages/PerformancePageIds.h"
#include "platform/os/Format.h"
#include "platform/os/Language.h"
#include "store/ConfigDefaults.h"
#include "store/DpiStages.h"
#include "store/PerformanceValues.h"
#include "store/SettingsStore.h"
#include "tessel/controls/CCheckButton.h"
#include "tessel/controls/CSwitchButton.h"
#include "tessel/controls/DPIControl.h"
#include "tessel/controls/DPISlider.h"
#include "tessel/controls/MComboBox.h"
#include "tessel/controls/NumberEdit.h"
#include "tessel/controls/ReporteCtrl.h"
#include "tessel/core/Notifications.h"

using namespace perf_id;
using Tessel::NOTIFY_CLICKED;

// Each item's key is both its stored report-rate value and its position, so SetSelectItemValue
// with a stored rate and GetItemKeyValue of a selection map straight onto these four rows.
const PerformancePage::RateItem PerformancePage::kRateItems[4] = {
    {L"125Hz", 0, 0x0108F1}, {L"250Hz", 1, 0xED6B00}, {L"500Hz", 2, 0x4DF600}, {L"1000Hz", 3, 0x20A3FF}};

namespace {

// The item shown before the first Refresh: position 2 is the "500Hz" row of kRateItems.
constexpr int kDefaultRateSelection = 2;
// At most this many sensor checks are read or set, each standing for one bit of the stored sensor
// flag.
constexpr int kSensorChecks = perf_value::kSensorBits;

// A text that is not a number counts as 0.
int ParseNumber(const std::wstring& text) {
  // wcstol stops at the first non-digit, so "12ab" gives 12 and "ab" gives 0; the callers clamp
  // the result afterwards.
  return static_cast<int>(std::wcstol(text.c_str(), nullptr, 10));
}

// Joins the eight help texts from kSensorHelpFirst into one tooltip: four lines, a blank line, two
// lines, another blank line, two lines. The texts are read on each call, so a language change
// picks up the new ones.
std::wstring SensorHelp() {
  std::wstring parts[8];
  for (int i = 0; i < 8; ++i) parts[i] = plat::LanText(perf_text::kSensorHelpFirst + i);
  return plat::FormatW(L"%s\n%s\n%s\n%s\n\n%s\n%s\n\n%s\n%s", parts[0].c_str(), parts[1].c_str(), parts[2].c_str(),
                       parts[3].c_str(), parts[4].c_str(), parts[5].c_str(), parts[6].c_str(), parts[7].c_str());
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Controls

Tessel::DPIControl* PerformancePage::Stages() const {
  // Null when the control is missing or of another class; every caller checks before use.
  return dynamic_cast<Tessel::DPIControl*>(m_host.Control(kDpiStages));
}

Tessel::DPISlider* PerformancePage::Slider() const {
  return dynamic_cast<Tessel::DPISlider*>(m_host.Control(kDpiSlider));
}

bool PerformancePage::IsChecked(unsigned id) const {
  const auto* button = dynamic_cast<Tessel::CCheckButton*>(m_host.Control(id));
  return button != nullptr && button->GetCheck() != 0;
}

void PerformancePage::SetChecked(unsigned id, bool checked) {
  if (auto* button = dynamic_cast<Tessel::CCheckButton*>(m_host.Control(id))) button->SetCheck(checked ? 1 : 0);
}

int PerformancePage::Limit() const {
  return dpi::MaxValue(m_host.GetDeviceType());
}

int PerformancePage::StageValue(int stage) {
  // The stored value is clamped to the model's limit only as it is read; the store keeps what it
  // had until a handler writes that stage again.
  return dpi::ClampValue(m_host.Store().GetConfigInt(m_host.GetProfileId(), DpiValueKey(stage)), Limit());
}

void PerformancePage::StoreAndSend(const wchar_t* key, int value, DeviceTask task) {
  // Stored first, because the queued task runs later and sends what the store then holds.
  m_host.Store().SetConfigInt(m_host.GetProfileId(), key, value);
  m_host.QueueDeviceTask(task);
}

void PerformancePage::InitControls() {
  if (auto* count = dynamic_cast<Tessel::MComboBox*>(m_host.Control(kStageCount))) {
    count->DelAllItems();
    // Item n carries data n, so the combo's position is count - 1 and GetCurData gives the count
    // itself.
    for (int n = 1; n <= dpi::kMaxStages; ++n) count->AddItem(std::to_wstring(n).c_str(), n);
  }
  FillReportRates();
  if (auto* rates = dynamic_cast<Tessel::ReporteCtrl*>(m_host.Control(kReportRate))) {
    rates->SetSelectItem(kDefaultRateSelection);
  }
  if (auto* slider = Slider()) {
    // The full range up front; Refresh narrows the maximum to the connected model's limit.
    slider->SetMinProgress(dpi::kMinValue / dpi::kStep);
    slider->SetMaxProgress(dpi::kHighLimit / dpi::kStep);
  }
  // Typing is held to two characters; OnDebounce clamps the value once the edit ends.
  if (auto* debounce = dynamic_cast<Tessel::NumberEdit*>(m_host.Control(kDebounce))) debounce->SetLimitText(2);
  ApplyLanguage();
}

void PerformancePage::ApplyLanguage() {
  // Run from InitControls and on each language change, so the tooltip carries the current
  // language's help.
  if (Tessel::MControl* help = m_host.Control(kSensorHelp)) help->SetTooltip(SensorHelp().c_str());
}

void PerformancePage::FillReportRates() {
  auto* rates = dynamic_cast<Tessel::ReporteCtrl*>(m_host.Control(kReportRate));
  if (rates == nullptr) return;
  // Cleared first, so filling again from Refresh leaves four items rather than a growing list.
  rates->DeleteAllItems();
  for (const RateItem& item : kRateItems) rates->AddItem(item.text, item.key, item.colour);
}

// ---------------------------------------------------------------------------------------------
// Notifications

long PerformancePage::OnControlMessage(unsigned id, unsigned code, unsigned, long) {
  // These three controls report several kinds of notification, so each handler filters the codes
  // itself.
  switch (id) {
    case kDpiStages:
      OnDpiStages(code);
      return 1;
    case kDpiSlider:
      OnDpiSlider(code);
      return 1;
    case kDebounce:
      OnDebounce(code);
      return 1;
    default:
      break;
  }
  // The others act on a click only.
  if (code != NOTIFY_CLICKED) return 0;
  switch (id) {
    case kDpiApply:
      // Apply writes nothing to the store; it only resends the stages already stored.
      m_host.QueueDeviceTask(DeviceTask::WriteDpi);
      return 1;
    case kStageCount:
      OnStageCount();
      return 1;
    case kDpiRestore:
      OnDpiRestore();
      return 1;
    case kReportRate:
      OnReportRate();
      return 1;
    case kRateRestore:
      OnRateRestore();
      return 1;
    case kSensorCheck:
      OnSensorCheck();
      return 1;
    case kScrollStandard:
    case kScrollReversed:
      // Both buttons of the pair lead here, and the stored flag follows the standard button alone:
      // 0 when it is checked, 1 otherwise.
      StoreAndSend(config_key::kScrollFlag, IsChecked(kScrollStandard) ? 0 : 1, DeviceTask::WriteScroll);
      return 1;
    case kLiftOffLow:
    case kLiftOffHigh:
      // The same pattern as the scroll pair: 0 when the low lift-off button is checked, 1
      // otherwise.
      StoreAndSend(config_key::kLiftOff, IsChecked(kLiftOffLow) ? 0 : 1, DeviceTask::WriteLiftOff);
      return 1;
    case kHighSpeedSwitch: {
      const auto* sw = dynamic_cast<Tessel::CSwitchButton*>(m_host.Control(kHighSpeedSwitch));
      // A missing switch stores 0.
      StoreAndSend(config_key::kHighSpeed, sw != nullptr && sw->GetCheck() != 0 ? 1 : 0, DeviceTask::WriteHighSpeed);
      return 1;
    }
    default:
      return 0;
  }
}

void PerformancePage::OnDpiStages(unsigned code) {
  Tessel::DPIControl* stages = Stages();
  if (stages == nullptr) return;
  // A notification with no stage selected (index below 0) changes nothing.
  const int stage = stages->GetSelectItem();
  if (stage < 0) return;
  const int profile = m_host.GetProfileId();
  switch (code) {
    // Selecting a stage by click, secondary click or opening its edit makes it the active one: the
    // index is stored, the host compares the mouse's stage reports with it, the slider moves to
    // its value and the stages are sent.
    case Tessel::NOTIFY_CLICKED:
    case Tessel::NOTIFY_SECONDARY:
    case Tessel::NOTIFY_EDIT_OPENED:
      m_host.Store().SetConfigInt(profile, config_key::kDpiIndex, stage);
      m_host.RememberDpiStage(stage);
      if (auto* slider = Slider()) slider->SetProgress(StageValue(stage) / dpi::kStep);
      m_host.QueueDeviceTask(DeviceTask::WriteDpi);
      return;
    case Tessel::NOTIFY_EDIT_CLOSED: {
      // The typed text is parsed, clamped to the model's limit and written back into the edit, so
      // the field shows exactly the value that is stored and sent.
      const int value = dpi::ClampValue(ParseNumber(stages->GetEditText()), Limit());
      stages->SetEditText(std::to_wstring(value).c_str());
      stages->SetDPIValue(stage, value);
      if (auto* slider = Slider()) slider->SetProgress(value / dpi::kStep);
      m_host.Store().SetConfigInt(profile, DpiValueKey(stage), value);
      m_host.QueueDeviceTask(DeviceTask::WriteDpi);
      return;
    }
    default:
      return;
  }
}

void PerformancePage::OnDpiSlider(unsigned code) {
  // Only a drag step or the release of the thumb matters here.
  if (code != Tessel::NOTIFY_SCROLL && code != NOTIFY_CLICKED) return;
  Tessel::DPISlider* slider = Slider();
  if (slider == nullptr) return;
  // The position times kStep gives the DPI value, clamped because the slider's range may reach
  // past the model's limit.
  const int value = dpi::ClampValue(slider->GetProgress() * dpi::kStep, Limit());
  Tessel::DPIControl* stages = Stages();
  const int stage = stages != nullptr ? stages->GetSelectItem() : -1;
  // With no stage selected nothing is stored, though a release still queues the write.
  if (stage >= 0) {
    stages->SetDPIValue(stage, value);
    m_host.Store().SetConfigInt(m_host.GetProfileId(), DpiValueKey(stage), value);
  }
  // While the thumb is dragged only the control and the store follow; the release sends.
  if (code == NOTIFY_CLICKED) m_host.QueueDeviceTask(DeviceTask::WriteDpi);
}

void PerformancePage::OnStageCount() {
  auto* combo = dynamic_cast<Tessel::MComboBox*>(m_host.Control(kStageCount));
  if (combo == nullptr || combo->GetCurSel() < 0) return;
  // ClampCount guards against item data outside the allowed counts.
  const int count = dpi::ClampCount(static_cast<int>(combo->GetCurData()));
  SettingsStore& store = m_host.Store();
  const int profile = m_host.GetProfileId();
  store.SetConfigInt(profile, config_key::kDpiCount, count);
  const int stored = store.GetConfigInt(profile, config_key::kDpiIndex);
  // A smaller count can leave the stored selection past the last stage; ClampIndex's result is
  // stored back only when it differs, and the list, the host's remembered stage and the device all
  // follow it.
  const int index = dpi::ClampIndex(stored, count);
  if (index != stored) store.SetConfigInt(profile, config_key::kDpiIndex, index);
  RebuildStages(count, index);
  m_host.RememberDpiStage(index);
  m_host.QueueDeviceTask(DeviceTask::WriteDpi);
}

void PerformancePage::OnDpiRestore() {
  // Only the OK answer (1) restores; cancel (2) or a box that could not be shown (-1) leaves
  // everything as it was.
  if (m_host.AskMessageBox(perf_text::kDpiRestore, perf_text::kDpiRestoreAsk, 4) != 1) return;
  SettingsStore& store = m_host.Store();
  const int profile = m_host.GetProfileId();
  store.SetConfigInt(profile, config_key::kDpiCount, dpi::kMaxStages);
  for (int stage = 0; stage < dpi::kMaxStages; ++stage) {
    // kDefaultStageValues gives 400, 800, 1200, 1600, 2400 and 3200 for stages 0 to 5.
    store.SetConfigInt(profile, DpiValueKey(stage), kDefaultStageValues[stage]);
  }
  store.SetConfigInt(profile, config_key::kDpiIndex, kDefaultStageIndex);
  // Item kMaxStages - 1 is the one whose data is kMaxStages, matching the count just stored.
  if (auto* combo = dynamic_cast<Tessel::MComboBox*>(m_host.Control(kStageCount))) combo->SetCurSel(dpi::kMaxStages - 1);
  // The stored colours are kept, so the list shows them.
  RebuildStages(dpi::kMaxStages, kDefaultStageIndex);
  // kDefaultStageIndex 1 makes the 800 stage the active one.
  m_host.RememberDpiStage(kDefaultStageIndex);
  // Set before the task is queued, so the restore task knows which page it brings back.
  m_host.SetRefreshFlags(2);
  m_host.QueueDeviceTask(DeviceTask::RestoreDefaults);
}

void PerformancePage::RebuildStages(int count, int index) {
  Tessel::DPIControl* stages = Stages();
  if (stages == nullptr) return;
  const int profile = m_host.GetProfileId();
  // The list is cleared and refilled from the store, so stages past count disappear and each row
  // takes its stored colour.
  stages->ClearList();
  for (int stage = 0; stage < count; ++stage) {
    stages->AddItem(StageValue(stage), m_host.Store().GetConfigInt(profile, DpiColorKey(stage)));
  }
  SelectStage(index);
}

void PerformancePage::SelectStage(int index) {
  // Only the controls move; neither the store nor the mouse is told here.
  if (Tessel::DPIControl* stages = Stages()) stages->SetSelectItem(index);
  if (auto* slider = Slider()) slider->SetProgress(StageValue(index) / dpi::kStep);
}

// Runs when the mouse switched stages itself; the slider position argument is unused, and a stage
// outside the current list is ignored, e.g. stage 5 while three stages are shown.
void PerformancePage::ShowDpiStage(int stage, int) {
  Tessel::DPIControl* stages = Stages();
  if (stages == nullptr || stage < 0 || stage >= stages->GetItemCount()) return;
  SelectStage(stage);
}

void PerformancePage::OnReportRate() {
  auto* rates = dynamic_cast<Tessel::ReporteCtrl*>(m_host.Control(kReportRate));
  if (rates == nullptr) return;
  const int selected = rates->GetSelectItem();
  // No selection, no write.
  if (selected < 0) return;
  StoreAndSend(config_key::kReportRate, rates->GetItemKeyValue(selected), DeviceTask::WriteReportRate);
}

void PerformancePage::OnRateRestore() {
  if (m_host.AskMessageBox(perf_text::kRateRestore, perf_text::kRateRestoreAsk, 4) != 1) return;
  // The restored rate depends on the model; it is selected in the control by value, then stored
  // and sent.
  const int rate = perf_value::RestoredReportRateIndex(m_host.GetDeviceType());
  if (auto* rates = dynamic_cast<Tessel::ReporteCtrl*>(m_host.Control(kReportRate))) rates->SetSelectItemValue(rate);
  StoreAndSend(config_key::kReportRate, rate, DeviceTask::WriteReportRate);
}

void PerformancePage::OnSensorCheck() {
  const std::vector<Tessel::MControl*> checks = m_host.Controls(kSensorCheck);
  int flag = 0;
  // Controls returns the checks sharing this id in build order, so check i sets bit i: the first
  // and third checked give 1 | 4 = 5.
  for (std::size_t i = 0; i < checks.size() && i < kSensorChecks; ++i) {
    const auto* check = dynamic_cast<Tessel::CCheckButton*>(checks[i]);
    if (check != nullptr && check->GetCheck() != 0) flag |= 1 << i;
  }
  StoreAndSend(config_key::kSensorFlag, flag, DeviceTask::WriteSensor);
}

void PerformancePage::OnDebounce(unsigned code) {
  // The value is taken when editing ends or on a click, never while typing.
  if (code != Tessel::NOTIFY_EDIT_CLOSED && code != NOTIFY_CLICKED) return;
  auto* edit = dynamic_cast<Tessel::NumberEdit*>(m_host.Control(kDebounce));
  if (edit == nullptr) return;
  const std::wstring text = edit->GetEditText();
  const int value = perf_value::ClampDebounce(ParseNumber(text));
  // The field is rewritten only when its text differs from the clamped value, e.g. "07" parses to
  // 7 and, if ClampDebounce keeps 7, shows as "7".
  if (std::to_wstring(value) != text) edit->SetEditText(std::to_wstring(value).c_str());
  // Sent at once as well: stored only, the next read of the mouse would put its old value back.
  StoreAndSend(config_key::kDebounce, value, DeviceTask::WriteDebounce);
}

// ---------------------------------------------------------------------------------------------
// Refresh

void PerformancePage::ApplyHighSpeedRule() {
  auto* sw = dynamic_cast<Tessel::CSwitchButton*>(m_host.Control(kHighSpeedSwitch));
  if (sw == nullptr) return;
  // The stored choice is shown first; the connection rule below may override it.
  sw->SetCheck(m_host.Store().GetConfigInt(m_host.GetProfileId(), config_key::kHighSpeed) == 1 ? 1 : 0);
  // By cable the mouse always runs at high speed; the stored choice is kept for the receiver.
  switch (m_host.Connection()) {
    case ConnectionView::Wired:
      sw->SetCheck(1);
      sw->SetEnabled(0);
      break;
    case ConnectionView::Wireless:
      sw->SetEnabled(1);
      break;
    // For any other connection state the stored choice stays shown and the enabled state is left
    // as it was.
    default:
      break;
  }
}

// Rebuilds every control of the page from the active profile's store; nothing is sent to the
// mouse.
void PerformancePage::Refresh() {
  SettingsStore& store = m_host.Store();
  const int profile = m_host.GetProfileId();
  auto value = [&](const wchar_t* key) { return store.GetConfigInt(profile, key); };

  if (auto* debounce = dynamic_cast<Tessel::NumberEdit*>(m_host.Control(kDebounce))) {
    debounce->SetEditText(std::to_wstring(value(config_key::kDebounce)).c_str());
  }
  // The items are refilled before a stored value is selected among them.
  FillReportRates();
  if (auto* rates = dynamic_cast<Tessel::ReporteCtrl*>(m_host.Control(kReportRate))) {
    rates->SetSelectItemValue(value(config_key::kReportRate));
  }
  ApplyHighSpeedRule();

  // The slider's range first, so the selected stage's position fits it.
  if (auto* slider = Slider()) slider->SetMaxProgress(Limit() / dpi::kStep);
  // Count and index are clamped before use, so an out-of-range stored value still yields a list
  // within the allowed range.
  const int count = dpi::ClampCount(value(config_key::kDpiCount));
  if (auto* combo = dynamic_cast<Tessel::MComboBox*>(m_host.Control(kStageCount))) combo->SelectData(count);
  RebuildStages(count, dpi::ClampIndex(value(config_key::kDpiIndex), count));

  const int sensor = value(config_key::kSensorFlag);
  const std::vector<Tessel::MControl*> checks = m_host.Controls(kSensorCheck);
  // Bit i of the stored flag sets check i, the reverse of OnSensorCheck.
  for (std::size_t i = 0; i < checks.size() && i < kSensorChecks; ++i) {
    if (auto* check = dynamic_cast<Tessel::CCheckButton*>(checks[i])) check->SetCheck((sensor >> i) & 1);
  }
  // Each pair is set from one stored flag, so exactly one of its two buttons shows checked.
  const bool lowLiftOff = value(config_key::kLiftOff) == 0;
  SetChecked(kLiftOffLow, lowLiftOff);
  SetChecked(kLiftOffHigh, !lowLiftOff);
  const bool standardScroll = value(config_key::kScrollFlag) == 0;
  SetChecked(kScrollStandard, standardScroll);
  SetChecked(kScrollReversed, !standardScroll);
}
