/*
 * Lets orvekctl act on a mouse while the program is not running. Open loads the catalog,
 * enumerates the devices, picks a model, settles the connection view and opens that model's
 * settings store; the ControlTarget calls then go through the store and the device protocol. The
 * class is also the protocol's DeviceView, so the protocol's callbacks during a task only update
 * m_connection and m_read. Open must succeed before the other calls, and the destructor closes the
 * devices and the store's database.
 */
#include "cli/StandaloneTarget.h"

#include <algorithm>

#include "cli/CtlRequest.h"
#include "device/CommandFrame.h"
#include "device/DeviceStatusBlock.h"
#include "platform/os/AppRegistry.h"
#include "platform/os/Folders.h"
#include "platform/os/TextConvert.h"

// m_catalog reads m_options.programFolder, which is only valid because m_options is declared, and
// so built, before m_catalog. m_protocol likewise needs m_link to be built first.
StandaloneTarget::StandaloneTarget(DeviceManager& manager, SettingsStore& store, Options options)
    : m_manager(manager),
      m_store(store),
      m_options(std::move(options)),
      m_catalog(CatalogOutputs{nullptr, &manager, nullptr}, m_options.programFolder),
      m_link(*this, manager),
      m_protocol(m_link, *this, store) {
  m_protocol.SetCatalog(&m_catalog);
  if (m_options.settingsFolder.empty()) m_options.settingsFolder = plat::GetLocalDataFolder();
  // The trailing separator lets Open append "db/" directly.
  m_options.settingsFolder = plat::WithTrailingSeparator(m_options.settingsFolder);
}

StandaloneTarget::~StandaloneTarget() {
  m_manager.CloseAll();
  m_store.CloseDatabase();
}

// --model names a type ("101"), a layout ("kestrel") or a model ("ORVEK Kestrel"), in any case.
int StandaloneTarget::ChooseModel(const std::string& wanted, bool& known) const {
  known = true;
  const std::vector<ModelEntry> models = m_catalog.Models();
  // Only a --model that names no catalog model clears known; an empty one always leaves it set.
  if (!wanted.empty()) {
    for (const ModelEntry& m : models) {
      if (ModelMatches(wanted, m.dev_type, m.device_attr, m.name)) return m.dev_type;
    }
    known = false;
    return 0;
  }
  // The program's last model when it is there; else a device that answers; else any found.
  const int last = plat::ReadAppRegInt(L"DeviceType");
  auto found = [&](auto&& pred) {
    return std::find_if(m_found.begin(), m_found.end(), pred);
  };
  // The stored type wins when any found device has it, whatever its link state, even if another
  // device answers.
  if (found([&](const ControlFoundDevice& d) { return d.dev_type == last; }) != m_found.end()) return last;
  auto answering = found([](const ControlFoundDevice& d) { return d.link_state == kLinkReachable; });
  if (answering != m_found.end()) return answering->dev_type;
  if (!m_found.empty()) return m_found.front().dev_type;
  // Nothing was found: use the stored type when it is positive, else the catalog's first model,
  // else 0.
  return last > 0 ? last : (models.empty() ? 0 : models.front().dev_type);
}

bool StandaloneTarget::Open(int& status, std::string& message) {
  m_catalog.LoadCatalog();
  // An empty model list means the catalog could not be loaded; status 1 is shared with the store
  // failure below.
  if (m_catalog.Models().empty()) {
    status = 1;
    message = "the device catalog (config.xml) beside the program cannot be read.";
    return false;
  }

  m_manager.CloseAll();
  // Enumeration comes before ChooseModel because the choice and the connection view both read
  // m_found.
  m_manager.EnumerateDevice();
  m_inaccessible = m_manager.InaccessibleDevices();
  m_found = FoundDevicesOf(m_manager, m_catalog);

  bool known = true;
  const int type = ChooseModel(m_options.model, known);
  if (!known) {
    status = 2;
    message = "unknown model " + m_options.model + " (orvekctl list shows the models found).";
    return false;
  }
  m_catalog.LoadModelLayout(type);
  m_link.SelectDeviceType(type);
  // Mode 0 is wired and 1 is wireless. Any other mode gives NotConnected when a found device has
  // the chosen type, and NoDevice when none does.
  switch (m_manager.GetCurrentDevMode()) {
    case 0:
      m_connection = ConnectionView::Wired;
      break;
    case 1:
      m_connection = ConnectionView::Wireless;
      break;
    default:
      m_connection = std::any_of(m_found.begin(), m_found.end(),
                                 [&](const ControlFoundDevice& d) { return d.dev_type == type; })
                         ? ConnectionView::NotConnected
                         : ConnectionView::NoDevice;
      break;
  }

  // A receiver answers for itself even when its mouse is away: ask the mouse.
  if ((m_connection == ConnectionView::Wired || m_connection == ConnectionView::Wireless) && !MouseAnswers()) {
    m_connection = ConnectionView::NotConnected;
  }

  const std::wstring attr = m_catalog.SelectedDeviceAttr();
  // The db folder is created first so SwitchModel has a folder to open the store in.
  plat::CreateFolderTree(m_options.settingsFolder + L"db/");
  if (attr.empty() || !m_store.SwitchModel(m_options.settingsFolder, attr)) {
    status = 1;
    message = "the settings of this model cannot be opened.";
    return false;
  }
  // Profiles are set up before the --profile check so that GetProfileName can find them.
  m_store.SetUpProfiles();
  if (m_options.profile != 0) {
    std::wstring name;
    // A negative profile is rejected without a lookup. Both cases give status 6, while an unknown
    // model gives 2.
    if (m_options.profile < 0 || !m_store.GetProfileName(m_options.profile, name)) {
      status = 6;
      message = "there is no profile " + std::to_string(m_options.profile) + ".";
      return false;
    }
  }
  return true;
}

int StandaloneTarget::Profile() {
  // A --profile other than 0 overrides the store's active profile.
  return m_options.profile != 0 ? m_options.profile : m_store.GetActiveProfile();
}

ControlDeviceState StandaloneTarget::Device() {
  ControlDeviceState d;
  d.dev_type = m_link.GetDeviceType();
  d.model_name = m_catalog.SelectedName();
  d.device_attr = m_catalog.SelectedDeviceAttr();
  d.connection = m_connection;
  d.has_lighting = m_catalog.HasLighting();
  // m_read is set by the SetMouseVersionLabel callback during ReadMouse. Without a read, battery
  // and charging come from the first reachable found device of the same type.
  if (m_read) {
    d.mouse_firmware = m_protocol.MouseFirmwareVersion();
    d.receiver_firmware = m_protocol.ReceiverFirmwareVersion();
    d.battery = m_protocol.BatteryLevel();
    d.charging = m_protocol.Charging();
  } else {
    for (const ControlFoundDevice& f : m_found) {
      if (f.dev_type == d.dev_type && f.link_state == kLinkReachable) {
        d.battery = f.battery;
        d.charging = f.charging;
        break;
      }
    }
  }
  return d;
}

bool StandaloneTarget::ReadMouse() {
  if (m_connection != ConnectionView::Wired && m_connection != ConnectionView::Wireless) return false;
  // What the program does when the mouse connects: the mouse's values replace the stored ones.
  // The tasks the read queues (firmware checks, the macro image) are the program's; they stay
  // unrun here.
  const bool read = m_protocol.ReadAllDeviceData();
  // A failed read leaves the view NotConnected, so later Send calls return false.
  if (!read) m_connection = ConnectionView::NotConnected;
  return read;
}

bool StandaloneTarget::MouseAnswers() {
  // The reply is read back into the probe buffer. It counts only when it echoes 06 05, byte 9 or
  // byte 10 is nonzero, and byte 12 is nonzero.
  Report probe = MakeCommand(cmd::kReadStatus);
  return m_manager.SendCommand(std::span<unsigned char, kReportLength>(probe.data(), kReportLength), true) &&
         IsReplyTo(probe, cmd::kReadStatus) && (probe[9] != 0 || probe[10] != 0) && probe[12] != 0;
}

bool StandaloneTarget::Send(DeviceTask task) {
  // Only the active profile is on the mouse; lighting is stored only.
  if (Profile() != ActiveProfile() || task == DeviceTask::Lighting) return true;
  if (m_connection != ConnectionView::Wired && m_connection != ConnectionView::Wireless) return false;
  // The large-model write is sent as a plain WriteAll.
  m_protocol.RunDeviceTask(task == DeviceTask::WriteAllLargeModel ? DeviceTask::WriteAll : task);
  // The writes' replies carry nothing: the mouse took them when it still answers.
  return MouseAnswers();
}

bool StandaloneTarget::SwitchProfile(int profile) {
  if (!m_store.SetActiveProfile(profile)) return false;
  // Clearing --profile makes Profile() follow the new active profile. Send's check then passes,
  // and the full write reaches the mouse.
  m_options.profile = 0;
  return Send(DeviceTask::WriteAll);
}
