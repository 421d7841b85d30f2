/*
 * Offers a fixed list of sixteen sleep times and stores the chosen one, in seconds, under the
 * current profile's deep-sleep key, then queues a sleep write to the mouse. Refresh selects the
 * list item whose data equals the stored seconds, so the list's data, not its position, links the
 * control and the store.
 */
#include "app/pages/DeviceSettingsPage.h"

#include "app/pages/DeviceSettingsPageIds.h"
#include "platform/os/Format.h"
#include "platform/os/Language.h"
#include "store/ConfigDefaults.h"
#include "store/SettingsStore.h"
#include "tessel/controls/MComboBox.h"
#include "tessel/core/Notifications.h"

using devset_text::kHours;
using devset_text::kMinutes;
using devset_text::kSeconds;

// The third column is what is stored and matched by Refresh. It agrees with the number and unit
// shown, for example {3, kMinutes, 180}.
const DeviceSettingsPage::SleepItem DeviceSettingsPage::kSleepItems[16] = {
    {40, kSeconds, 40},    {50, kSeconds, 50},    {1, kMinutes, 60},     {2, kMinutes, 120},
    {3, kMinutes, 180},    {4, kMinutes, 240},    {5, kMinutes, 300},    {10, kMinutes, 600},
    {20, kMinutes, 1200},  {30, kMinutes, 1800},  {40, kMinutes, 2400},  {50, kMinutes, 3000},
    {1, kHours, 3600},     {2, kHours, 7200},     {3, kHours, 10800},    {4, kHours, 14400},
};

namespace {

std::wstring SleepText(const DeviceSettingsPage::SleepItem& item) {
  return plat::FormatW(L"%d%s", item.number, plat::LanText(item.unitText).c_str());
}

}  // namespace

void DeviceSettingsPage::InitControls() {
  auto* list = dynamic_cast<Tessel::MComboBox*>(m_host.Control(devset_id::kSleepTime));
  if (list == nullptr) return;
  list->DelAllItems();
  for (const SleepItem& item : kSleepItems) list->AddItem(SleepText(item).c_str(), item.seconds);
  // Index 5 is {4, kMinutes, 240}, so a new list starts at 4 minutes until Refresh selects the
  // stored value.
  list->SetCurSel(kInitialSleepItem);
}

void DeviceSettingsPage::ApplyLanguage() {
  auto* list = dynamic_cast<Tessel::MComboBox*>(m_host.Control(devset_id::kSleepTime));
  if (list == nullptr) return;
  // Only the texts are rewritten, so the selection and the item data survive. The bound 16 keeps i
  // inside kSleepItems.
  for (int i = 0; i < list->GetItemCount() && i < 16; ++i) list->SetItemText(i, SleepText(kSleepItems[i]).c_str());
}

long DeviceSettingsPage::OnControlMessage(unsigned id, unsigned code, unsigned, long) {
  if (id != devset_id::kSleepTime || code != Tessel::NOTIFY_CLICKED) return 0;
  auto* list = dynamic_cast<Tessel::MComboBox*>(m_host.Control(devset_id::kSleepTime));
  // The click counts as handled even with no selection, in which case nothing is stored or
  // written.
  if (list == nullptr || list->GetCurSel() < 0) return 1;
  m_host.Store().SetConfigInt(m_host.GetProfileId(), config_key::kDeepSleep, static_cast<int>(list->GetCurData()));
  m_host.QueueDeviceTask(DeviceTask::WriteSleep);
  return 1;
}

void DeviceSettingsPage::Refresh() {
  auto* list = dynamic_cast<Tessel::MComboBox*>(m_host.Control(devset_id::kSleepTime));
  if (list == nullptr) return;
  // For example, a stored 600 selects the "10" minutes item.
  list->SelectData(m_host.Store().GetConfigInt(m_host.GetProfileId(), config_key::kDeepSleep));
}
