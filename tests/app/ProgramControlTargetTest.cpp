// orvekctl's requests applied by the main window (headless, simulated mouse): the request goes
// through the page's rules to the store, the device task and the page; refused values change
// nothing; a profile switch takes the profile popup's route.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <array>
#include <functional>

#include "app/MainWindowIds.h"
#include "app/ProgramControlTarget.h"
#include "app/pages/DeviceSettingsPage.h"
#include "app/pages/PerformancePage.h"
#include "app/pages/PerformancePageIds.h"
#include "store/PerformanceValues.h"
#include "store/ConfigDefaults.h"
#include "tessel/controls/NumberEdit.h"
#include "tessel/controls/ReporteCtrl.h"
#include "tests/app/MainWindowFixture.h"

namespace app_test {
namespace {

// OnMessage code for a click. OpenWindow sends it for the device list so that the plugged mouse
// becomes the selected device.
constexpr unsigned kClicked = 2;

class ProgramControlTargetTest : public MainWindowTest {
 protected:
  // Plugs the wired 101 mouse, opens the window, selects the device from the list and shows the
  // performance tab. Queued tasks run between these steps, so each step sees the device state left
  // by the one before. The written reports are cleared last, so a test sees only what its own
  // requests send.
  DeviceMainDlg& OpenWindow() {
    mouse = Plug(kWiredPid101);
    DeviceMainDlg& dlg = Open();
    RunTasks();
    dlg.OnMessage(frame_id::kDeviceList, kClicked, 0, 0);
    RunTasks();
    EXPECT_TRUE(dlg.ShowTabItem(frame_id::kPerformanceTab));
    Pump();
    mouse->ClearWrittenReports();
    return dlg;
  }
  // Applies the words as orvekctl would, against the fixture's dialog and the test data folder,
  // then pumps so the page is redrawn before any check. simulate defaults to true, which targets
  // the simulated mouse; RefusedRequestsChangeNothing shows that false is refused.
  CtlResult Request(std::vector<std::string> args, bool simulate = true) {
    CtlRequest request;
    request.args = std::move(args);
    request.simulate = simulate;
    request.folder = data.Path().string();
    CtlResult r = ApplyControlRequest(*dialog, request, true);
    Pump();
    return r;
  }
  // Reads a setting of the profile the dialog currently shows, so the value follows a profile
  // switch.
  int Stored(const std::wstring& key) { return store.GetConfigInt(dialog->GetProfileId(), key); }

  std::shared_ptr<sim::SimDevice> mouse;
};

TEST_F(ProgramControlTargetTest, ASetShowsOnThePageAndReachesTheMouse) {
  DeviceMainDlg& dlg = OpenWindow();
  // The report-rate selector holds keys rather than Hz: a request for 250 is stored and shown as
  // key 1.
  auto* rates = dynamic_cast<Tessel::ReporteCtrl*>(dlg.Control(perf_id::kReportRate));
  ASSERT_NE(rates, nullptr);

  const CtlResult r = Request({"set", "report-rate", "250"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Stored(config_key::kReportRate), 1);
  EXPECT_EQ(rates->GetItemKeyValue(rates->GetSelectItem()), 1);  // the page shows it
  // The request only queues a device task. The mouse is not written until RunTasks, which is why
  // the mouse state is checked after it.
  ASSERT_EQ(dlg.QueuedTasks(), std::vector<DeviceTask>{DeviceTask::WriteReportRate});
  RunTasks();
  EXPECT_EQ(mouse->State().report_rate, 1);

  // The debounce value appears as typed text in the number field and reaches the mouse as
  // button_respondtime.
  ASSERT_EQ(Request({"set", "debounce", "17"}).status, 0);
  auto* debounce = dynamic_cast<Tessel::NumberEdit*>(dlg.Control(perf_id::kDebounce));
  ASSERT_NE(debounce, nullptr);
  EXPECT_EQ(debounce->GetEditText(), L"17");
  RunTasks();
  EXPECT_EQ(mouse->State().button_respondtime, 17);
}

TEST_F(ProgramControlTargetTest, RefusedRequestsChangeNothing) {
  DeviceMainDlg& dlg = OpenWindow();
  // Baseline taken before the refused requests, so the later check proves that none of them stored
  // anything.
  const int rate = Stored(config_key::kReportRate);
  // 300 Hz is not an offered rate and is refused with status 6. A request without simulate, or one
  // naming a model other than the open one, gets status 2.
  EXPECT_EQ(Request({"set", "report-rate", "300"}).status, 6);
  EXPECT_EQ(Request({"set", "report-rate", "250"}, false).status, 2);  // the other devices
  CtlRequest otherModel;
  otherModel.args = {"set", "report-rate", "250"};
  otherModel.simulate = true;
  otherModel.model = "hobby";
  EXPECT_EQ(ApplyControlRequest(dlg, otherModel, true).status, 2);
  EXPECT_EQ(Stored(config_key::kReportRate), rate);
  EXPECT_TRUE(dlg.QueuedTasks().empty());
}

TEST_F(ProgramControlTargetTest, ShowAnswersFromTheWindowAndProfilesSwitchLikeThePopup) {
  DeviceMainDlg& dlg = OpenWindow();
  CtlRequest request;
  request.args = {"show"};
  request.json = true;
  request.simulate = true;
  // show answers from the window's own state: the selected mouse's type 101, its wired connection
  // and its firmware version.
  const CtlResult r = ApplyControlRequest(dlg, request, true);
  ASSERT_EQ(r.status, 0) << r.err;
  const nlohmann::json shown = nlohmann::json::parse(r.out);
  EXPECT_EQ(shown["model"]["type"], 101);
  EXPECT_EQ(shown["connection"], "wired");
  EXPECT_EQ(shown["firmware"]["mouse"], "1.0.10");

  // list names every device the window opened, whichever model is selected.
  bus.Plug(sim::SimDevice::WiredMouse(kVid, kWiredPid102));
  // Refreshes the link's device state so that the window knows the second plugged mouse before
  // list runs.
  dlg.Link().SetDeviceState();
  request.args = {"list"};
  const nlohmann::json listed = nlohmann::json::parse(ApplyControlRequest(dlg, request, true).out);
  ASSERT_EQ(listed["devices"].size(), 2u);
  EXPECT_EQ(listed["devices"][1]["type"], 102);

  // One switch changes the dialog's profile, the store's active profile and the profile button's
  // title, and queues a full write to the mouse.
  ASSERT_EQ(Request({"profile", "switch", "3"}).status, 0);
  EXPECT_EQ(dlg.GetProfileId(), 3);
  EXPECT_EQ(store.GetActiveProfile(), 3);
  EXPECT_NE(dlg.ProfileButtonTitle().find(L"3"), std::wstring::npos);
  EXPECT_EQ(dlg.QueuedTasks(), std::vector<DeviceTask>{DeviceTask::WriteAll});
}

TEST_F(ProgramControlTargetTest, EveryCommandThroughTheWindow) {
  DeviceMainDlg& dlg = OpenWindow();
  // export writes profile.xml and import later reads it back, so in the table below export must
  // come before import.
  const std::string profileFile = (data.Path() / "profile.xml").string();
  const std::string macroFile =
      data.Write("macro.xml",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<macro>\r\n<macroinfo macro_name=\"M\" "
                 "macro_type=\"0\" play_times=\"1\" delay_type=\"1\" delay_time=\"0\"/>\r\n</macro>\r\n")
          .string();
  using T = DeviceTask;
  // One command per row: the tasks it must queue, and an optional check that runs after those
  // tasks.
  struct Case {
    std::vector<std::string> args;
    std::vector<DeviceTask> queued;
    std::function<void()> check;  // after the queued tasks ran
  };
  // Rows run in order against one window, so later rows build on earlier ones; macro export 1
  // comes after macro import, and import comes after export. DPI slot 2 writes dpi_raw[1] as 1650
  // / 50 - 1 = 32, and button 2 clears key_codes[1], so both numbers are one-based. After sleep
  // was set to 600, a profile reset brings the stored deep sleep back to 60.
  const Case cases[] = {
      {{"list"}, {}, nullptr},
      {{"show"}, {}, nullptr},
      {{"get", "dpi"}, {}, nullptr},
      {{"set", "dpi", "2", "1650"}, {T::WriteDpi}, [&] { EXPECT_EQ(mouse->State().dpi_raw[1], 1650 / 50 - 1); }},
      {{"set", "sleep", "600"}, {T::WriteSleep}, [&] { EXPECT_EQ(mouse->State().deep_sleep, 600); }},
      {{"set", "light-speed", "40"}, {T::Lighting}, nullptr},
      {{"profile", "list"}, {}, nullptr},
      {{"profile", "rename", "1", "Work"}, {}, [&] { EXPECT_EQ(dlg.ProfileButtonTitle(), L"Work"); }},
      {{"button", "list"}, {}, nullptr},
      {{"button", "set", "2", "disabled"}, {T::WriteKeys},
       [&] { EXPECT_EQ(mouse->State().key_codes[1], (std::array<std::uint8_t, 4>{0, 0, 0, 0})); }},
      {{"text", "add", "Note", "hello"}, {}, nullptr},
      {{"text", "list"}, {}, nullptr},
      {{"text", "remove", "1"}, {}, nullptr},
      {{"macro", "import", macroFile}, {T::WriteMacros}, nullptr},
      {{"macro", "list"}, {}, nullptr},
      {{"macro", "export", "1", (data.Path() / "out.xml").string()}, {}, nullptr},
      {{"export", profileFile}, {}, nullptr},
      {{"import", profileFile}, {T::WriteAll}, nullptr},
      {{"profile", "reset", "1"}, {T::WriteAll},
       [&] { EXPECT_EQ(Stored(config_key::kDeepSleep), 60); }},
      {{"profile", "switch", "2"}, {T::WriteAll}, [&] { EXPECT_EQ(dlg.GetProfileId(), 2); }},
  };
  // For each command the test checks success and exactly the tasks it queued, then runs those
  // tasks before the row's own check.
  for (const Case& c : cases) {
    // The trace label is the command's first one or two words.
    SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
    const CtlResult r = Request(c.args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dlg.QueuedTasks(), c.queued);
    RunTasks();
    if (c.check) c.check();
  }
  // The light speed is on the lighting page's row.
  LightData row;
  // Profile 1's row for its active light mode must hold the speed 40 set by the light-speed row.
  ASSERT_TRUE(store.GetLight(1, store.GetActiveLightMode(1), row));
  EXPECT_EQ(row.speed, 40);
}

// The command line and the pages offer the same values: the sleep list and the report rates.
TEST(PageAndCommandLineValues, AreTheSame) {
  // The device settings page's sleep list must match perf_value's sleep times item for item, in
  // the same order.
  std::vector<int> pageSleep;
  for (const DeviceSettingsPage::SleepItem& item : DeviceSettingsPage::kSleepItems) pageSleep.push_back(item.seconds);
  const auto rules = perf_value::SleepTimesSeconds();
  EXPECT_EQ(pageSleep, std::vector<int>(rules.begin(), rules.end()));
  // Each report-rate item's label is its Hz followed by "Hz", and turning that Hz back into an
  // index gives the item's key.
  for (const PerformancePage::RateItem& item : PerformancePage::kRateItems) {
    EXPECT_EQ(std::to_wstring(perf_value::ReportRateHz(item.key)) + L"Hz", item.text);
    EXPECT_EQ(perf_value::ReportRateIndex(perf_value::ReportRateHz(item.key)), item.key);
  }
  // Values outside the tables: the rate 300 has no index and yields -1, and key 4 yields 0 Hz.
  // RestoredReportRateIndex turns 108 into 2 and 201 into 3.
  EXPECT_EQ(perf_value::ReportRateIndex(300), -1);
  EXPECT_EQ(perf_value::ReportRateHz(4), 0);
  EXPECT_EQ(perf_value::RestoredReportRateIndex(108), 2);
  EXPECT_EQ(perf_value::RestoredReportRateIndex(201), 3);
}

}  // namespace
}  // namespace app_test
