// Fuzz target: whatever a mouse answers and reports.  The input scripts the simulated mouse's
// replies to the status read (and to everything sent after it) and the notification reports it
// sends; the read, the notification handling and a few worker turns run against a real
// settings file.  Nothing may crash or hang, and the store keeps its shape: four profiles with
// profile 1 active, every value a number the status block can carry, the other profiles and
// every key the device does not report unchanged.
//
// Input: records of one kind byte and 64 report bytes (the last one padded with zeros).
//   kind % 3 == 0  the next reply of the mouse
//   kind % 3 == 1  the mouse does not answer the next command
//   kind % 3 == 2  a notification report: kind & 0x08 queues it on the mouse for the idle poll,
//                  otherwise it goes to HandleNotification directly

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cwctype>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "device/DeviceLink.h"
#include "device/DeviceProtocol.h"
#include "platform/os/Clock.h"
#include "platform/os/TextConvert.h"
#include "sim/SimHidBackend.h"
#include "store/ConfigDefaults.h"
#include "store/SQLiteDB.h"
#include "store/SQLiteStatement.h"
#include "store/SettingsStore.h"
#include "tests/support/TempDir.h"

namespace {

constexpr int kVid = 0x1A2B;
constexpr int kPid = 0x0101;
constexpr int kModel = 101;
constexpr std::size_t kRecord = 1 + kReportLength;

void Check(bool condition) {
  if (!condition) std::abort();
}

class QuietView : public DeviceView {
 public:
  void SetAllDeviceState(int) override {}
  void SetDeviceState(int type, int, int state) override {
    if (type == kModel) m_online = state > 0;
  }
  void SetDeviceVersion(int, int) override {}
  void SetDeviceBattery(int, int, int) override {}
  void SetSelectDevice(int) override {}
  int GetSelectDevice() override { return kModel; }
  void SetConnectionView(ConnectionView) override {}
  void ShowMouseNotReachable() override {}
  void CloseAuxiliaryWindows() override {}
  void SetInaccessibleDevices(const std::vector<std::string>&) override {}
  void SetBattery(int, int) override {}
  void SetMouseVersionLabel(const std::wstring& text) override { Check(text.size() < 300); }
  void SetReceiverVersionLabel(const std::wstring& text) override { Check(text.size() < 300); }
  void SetCurrentProfile(int profile, const std::wstring&) override { Check(profile == 1); }
  void RefreshKeyPage() override {}
  void RefreshMacroPage() override {}
  void RefreshPerformancePage() override {}
  void RefreshLightingPage() override {}
  void ShowDpiStage(int stage, int) override { Check(stage >= 0 && stage < 6); }
  void PerformHostAction(int type, int value) override { Check(type >= 9 && type <= 11 && value >= 0 && value < 256); }
  void CloseWaitDialog() override {}

 private:
  bool m_online = false;
};

// What is set up once: the settings folder, the store and its first contents, the test clock.
struct World {
  testing_support::TempDir folder;
  plat::ManualClock clock;
  SettingsStore store;
  SQLiteDB reader;                                              // a second connection to the same file, for the checks
  std::map<int, std::map<std::wstring, std::wstring>> initial;  // profile → key → value

  World() {
    setenv("XDG_CONFIG_HOME", (folder.Path() / "config").string().c_str(), 1);
    plat::SetCurrentClock(&clock);
    Check(store.OpenDatabase(folder.Folder(), L"fuzz"));
    Check(store.SetUpProfiles() == 1);
    Check(reader.OpenConnection(store.DatabaseFile().c_str(), 0x00000001 /* SQLITE_OPEN_READONLY */));
    initial = Snapshot();
    for (int profile = 1; profile <= 4; ++profile) Check(initial[profile].size() == ConfigDefaults().size());
  }

  // Every configuration row, read in one statement.
  std::map<int, std::map<std::wstring, std::wstring>> Snapshot() {
    std::map<int, std::map<std::wstring, std::wstring>> out;
    SQLiteStatement st;
    Check(reader.Prepare(st, "SELECT profile, key, value FROM t_configdata", -1) == 0);
    while (st.Step() == 100 /* SQLITE_ROW */) {
      const char* key = st.GetText(1);
      const char* value = st.GetText(2);
      out[st.GetInt(0)][plat::FromUtf8(key ? key : "")] = plat::FromUtf8(value ? value : "");
    }
    return out;
  }
};

World* g_world = nullptr;

World& TheWorld() {
  if (g_world == nullptr) {
    g_world = new World();
    std::atexit([] {
      delete g_world;  // the settings folder goes with it
      g_world = nullptr;
    });
  }
  return *g_world;
}

bool IsNumber(const std::wstring& text) {
  if (text.empty() || text.size() > 10) return false;
  for (wchar_t c : text) {
    if (!std::iswdigit(static_cast<wint_t>(c))) return false;
  }
  return true;
}

void CheckStore(World& world) {
  std::vector<ProfileInfo> profiles;
  Check(world.store.ListProfiles(profiles) == 4);
  Check(world.store.GetActiveProfile() == 1);
  std::vector<KeyMacroData> keys;
  Check(world.store.ListKeyMacros(1, keys) == 0);

  const auto now = world.Snapshot();
  for (int profile = 2; profile <= 4; ++profile) Check(now.at(profile) == world.initial.at(profile));
  static const std::map<std::wstring, long> kLimits = {
      {L"report_rate", 255},  {L"report_flag", 255},    {L"scroll_flag", 255},        {L"liftoff_height", 255},
      {L"sensor_flag", 255},  {L"highspeed_mode", 255}, {L"button_respondtime", 255}, {L"light_sleep", 65535},
      {L"deep_sleep", 65535}, {L"dpi_index", 5},
  };
  for (const auto& [key, value] : now.at(1)) {
    if (key.rfind(L"dpi_group", 0) == 0 && key.find(L"_value") != std::wstring::npos) {
      Check(IsNumber(value));
      const long dpi = std::wcstol(value.c_str(), nullptr, 10);
      Check(dpi >= 50 && dpi <= 65536L * 50 && dpi % 50 == 0);
    } else if (auto it = kLimits.find(key); it != kLimits.end()) {
      Check(IsNumber(value));
      Check(std::wcstol(value.c_str(), nullptr, 10) <= it->second);
    } else {
      Check(value == world.initial.at(1).at(key));  // not something the mouse reports
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  World& world = TheWorld();

  std::vector<std::vector<std::uint8_t>> replies;
  std::vector<std::vector<std::uint8_t>> direct;
  std::vector<std::vector<std::uint8_t>> queued;
  for (std::size_t at = 0; at < size && replies.size() + direct.size() + queued.size() < 64; at += kRecord) {
    const std::uint8_t kind = data[at];
    std::vector<std::uint8_t> report(kReportLength, 0);
    for (std::size_t i = 0; i < kReportLength && at + 1 + i < size; ++i) report[i] = data[at + 1 + i];
    switch (kind % 3) {
      case 0:
        replies.push_back(std::move(report));
        break;
      case 1:
        replies.emplace_back();
        break;
      default:
        ((kind & 0x08) != 0 ? queued : direct).push_back(std::move(report));
        break;
    }
  }

  sim::SimHidBackend bus;
  auto mouse = sim::SimDevice::WiredMouse(kVid, kPid);
  bus.Plug(mouse);
  DeviceManager manager;
  manager.SetBackend(&bus);
  manager.AddSupportedDevice(kVid, kPid, L"", kModel, 0);
  QuietView view;
  DeviceLink link(view, manager);
  DeviceProtocol protocol(link, view, world.store);
  link.SetTaskRunner(&protocol);
  link.SetCurDeviceType();

  mouse->SetScriptedReplies(replies);
  protocol.ReadAllDeviceData();
  for (const auto& report : direct) protocol.HandleNotification(report.data(), kModel);
  for (const auto& report : queued) mouse->QueueInputReport(report);
  for (int turn = 0; turn < 8; ++turn) link.WorkerTurn();
  manager.SetBackend(nullptr);

  CheckStore(world);
  return 0;
}
