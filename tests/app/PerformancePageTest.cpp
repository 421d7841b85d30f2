// The performance and device settings pages on the headless window with the simulated mouse
// behind them: a click (or the control's own notification where the control is a list) goes to
// the store and then, as the exact report, to the mouse.
#include <gmock/gmock.h>

#include "app/MainWindowIds.h"
#include "app/pages/DeviceSettingsPageIds.h"
#include "app/pages/PerformancePage.h"
#include "app/pages/PerformancePageIds.h"
#include "store/ConfigDefaults.h"
#include "tessel/controls/CCheckButton.h"
#include "tessel/controls/CSwitchButton.h"
#include "tessel/controls/DPIControl.h"
#include "tessel/controls/DPISlider.h"
#include "tessel/controls/MComboBox.h"
#include "tessel/controls/NumberEdit.h"
#include "tessel/controls/ReporteCtrl.h"
#include "tessel/controls/ValueEditWnd2.h"
#include "tests/app/MainWindowFixture.h"

namespace app_test {
namespace {

using ::testing::ElementsAre;
using Report = std::vector<std::uint8_t>;

// The notification codes the page's OnMessage handlers receive: clicks and list picks, slider
// moves while dragging, and an edit box closing with its typed text.
constexpr unsigned kClicked = 2;
constexpr unsigned kScroll = 8;
constexpr unsigned kEditClosed = 29;

// Builds a 64-byte report from its leading bytes and zero-fills the rest, so cases compare against
// the mouse's full written report and not just its head.
Report Frame(std::initializer_list<std::uint8_t> head) {
  Report r(head);
  r.resize(64, 0);
  return r;
}

// Each test drives the page through the window or OnMessage and then checks three places: the
// store under the current profile, the page's controls, and the reports or state of the simulated
// mouse.
class PerformancePageTest : public MainWindowTest {
 protected:
  // The simulated wired mouse, read, selected, with the performance page shown.
  DeviceMainDlg& OpenPage(std::uint16_t pid = kWiredPid101) {
    // Kept in the fixture so Sent() and the tests can read the mouse's written reports and state
    // after the dialog has talked to it.
    mouse = Plug(pid);
    DeviceMainDlg& dlg = Open();
    // The first RunTasks lets the window finish its queued work on the plugged mouse before the
    // device list is clicked; the second runs what that selection queued.
    RunTasks();
    dlg.OnMessage(frame_id::kDeviceList, kClicked, 0, 0);
    RunTasks();
    EXPECT_TRUE(dlg.ShowTabItem(frame_id::kPerformanceTab));
    Pump();
    // Clearing here means later Sent() calls see only reports caused by the test's own actions,
    // not those from opening and reading the mouse.
    mouse->ClearWrittenReports();
    return dlg;
  }

  // Reads under the dialog's profile at call time, so after a profile switch it reads the new
  // profile's values.
  int Stored(const std::wstring& key) { return store.GetConfigInt(dialog->GetProfileId(), key); }

  void ClickAt(Tessel::CPoint pt) {
    // The point is in window coordinates; the click goes through the headless backend's input
    // path, and Pump dispatches it so the control under the point reacts.
    Headless().Click(Hwnd(), plat::POINT{pt.x, pt.y});
    Pump();
  }
  void ClickControl(Tessel::MControl* control) {
    ASSERT_NE(control, nullptr);
    ClickAt(control->GetRect().CenterPoint());
  }
  plat::HeadlessBackend& Headless() { return *plat::GetHeadlessBackend(); }

  Tessel::DPIControl* Stages() { return dynamic_cast<Tessel::DPIControl*>(dialog->Control(perf_id::kDpiStages)); }
  Tessel::DPISlider* Slider() { return dynamic_cast<Tessel::DPISlider*>(dialog->Control(perf_id::kDpiSlider)); }

  // A point of the stage card below its colour band.
  Tessel::CPoint StageCard(int stage) {
    // Scans every pixel of the stage control row by row and takes the first one HitTest assigns to
    // the stage in zone 1; the 2-pixel offset moves the click off that zone's first edge.
    const Tessel::CRect r = Stages()->GetRect();
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) {
        int zone = -1;
        if (Stages()->HitTest(Tessel::CPoint(x, y), &zone) == stage && zone == 1) return Tessel::CPoint(x + 2, y + 2);
      }
    }
    // The returned (0, 0) then clicks wherever that lands, so the failure message is what explains
    // the rest of the test.
    ADD_FAILURE() << "no card for stage " << stage;
    return Tessel::CPoint();
  }

  // Runs the queued tasks and returns the reports the mouse received.
  std::vector<Report> Sent() {
    // Writes to the mouse are queued as tasks, so they must run before the reports are read.
    RunTasks();
    std::vector<Report> sent = mouse->WrittenReports();
    mouse->ClearWrittenReports();
    return sent;
  }

  std::shared_ptr<sim::SimDevice> mouse;
};

// ---- one control each: click, store, report ----

TEST_F(PerformancePageTest, EachControlStoresItsValueAndSendsItsReport) {
  DeviceMainDlg& dlg = OpenPage();
  auto* rates = dynamic_cast<Tessel::ReporteCtrl*>(dlg.Control(perf_id::kReportRate));
  ASSERT_NE(rates, nullptr);
  const std::vector<Tessel::MControl*> sensors = dlg.Controls(perf_id::kSensorCheck);
  ASSERT_EQ(sensors.size(), 3u);

  struct Case {
    const char* what;
    std::function<void()> act;
    const wchar_t* key;
    int stored;
    Report report;
  };
  // The cases run in order on one page and one mouse, so each starts from the state the earlier
  // ones left, such as the selected stage and the stage count.
  const Case cases[] = {
      {"250 Hz clicked",
       [&] {
         // Walks the centre row of the report-rate control to the first pixel HitTest puts in
         // option 1 and clicks 5 pixels right of it, inside that option.
         const Tessel::CRect r = rates->GetRect();
         for (int x = r.left; x < r.right; ++x) {
           if (rates->HitTest(Tessel::CPoint(x, r.CenterPoint().y)) == 1) {
             ClickAt(Tessel::CPoint(x + 5, r.CenterPoint().y));
             return;
           }
         }
       },
       config_key::kReportRate, 1, Frame({0x06, 0x13, 2, 0, 0, 0x02, 1})},
      {"1.0mm lift-off clicked", [&] { ClickControl(dlg.Control(perf_id::kLiftOffLow)); }, config_key::kLiftOff, 0,
       Frame({0x06, 0x13, 2, 0, 0, 0x06, 0})},
      {"reversed scroll clicked", [&] { ClickControl(dlg.Control(perf_id::kScrollReversed)); },
       config_key::kScrollFlag, 1, Frame({0x06, 0x13, 4, 0, 0, 0x05, 1})},
      {"second sensor option clicked", [&] { ClickControl(sensors[1]); }, config_key::kSensorFlag, 2,
       Frame({0x06, 0x13, 2, 0, 0, 0x07, 2})},
      {"stage 3 clicked", [&] { ClickAt(StageCard(3)); }, config_key::kDpiIndex, 3,
       Frame({0x06, 0x13, 5, 0, 0, 0x01, 6, 3, 0xC0, 0x12})},  // 4800 DPI
      {"three stages chosen",
       [&] {
         auto* count = dynamic_cast<Tessel::MComboBox*>(dlg.Control(perf_id::kStageCount));
         count->SetCurSel(2);
         dlg.OnMessage(perf_id::kStageCount, kClicked, 2, 0);  // what the combo's popup sends
       },
       config_key::kDpiCount, 3, Frame({0x06, 0x13, 5, 0, 0, 0x01, 3, 2, 0x80, 0x0C})},  // stage 3 became 2 (3200)
      {"debounce 77 typed",
       [&] {
         auto* edit = dynamic_cast<Tessel::NumberEdit*>(dlg.Control(perf_id::kDebounce));
         edit->SetEditText(L"77");
         dlg.OnMessage(perf_id::kDebounce, kEditClosed, 0, 0);
       },
       config_key::kDebounce, 50, Frame({0x06, 0x13, 2, 0, 0, 0x0A, 50})},
      {"2 minutes of sleep chosen",
       [&] {
         auto* sleep = dynamic_cast<Tessel::MComboBox*>(dlg.Control(devset_id::kSleepTime));
         sleep->SetCurSel(3);
         dlg.OnMessage(devset_id::kSleepTime, kClicked, 3, 0);
       },
       config_key::kDeepSleep, 120, Frame({0x06, 0x13, 5, 0, 0, 0x0B, 60, 0, 120, 0})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.act();
    EXPECT_EQ(Stored(c.key), c.stored);
    // ElementsAre with one report: each action must send exactly one report, not zero or a repeat.
    EXPECT_THAT(Sent(), ElementsAre(c.report));
  }
  // After all cases the mouse's own state holds the last values sent, which shows the reports were
  // applied and not only written.
  EXPECT_EQ(mouse->State().report_rate, 1);
  EXPECT_EQ(mouse->State().button_respondtime, 50);
  EXPECT_EQ(mouse->State().deep_sleep, 120);
  EXPECT_EQ(mouse->State().dpi_count, 3);
}

// ---- DPI stages ----

TEST_F(PerformancePageTest, TypedStageValuesAreClampedByTheModel) {
  const struct {
    std::uint16_t pid;
    const wchar_t* typed;
    int stored;
  } cases[] = {{kWiredPid102, L"12345", 12000}, {kWiredPid101, L"12345", 12300}, {kWiredPid101, L"49", 50},
               {kWiredPid101, L"26049", 26000}, {kWiredPid101, L"abc", 50}};
  for (const auto& c : cases) {
    SCOPED_TRACE(plat::ToUtf8(c.typed));
    // Every case opens its own page with that case's model; the reset and unplug at the end let
    // the next OpenPage plug a fresh mouse.
    DeviceMainDlg& dlg = OpenPage(c.pid);
    Stages()->SetSelectItem(2);
    Stages()->ShowEdit();
    ASSERT_NE(Stages()->GetEditWindow(), nullptr);
    Stages()->GetEditWindow()->SetText(c.typed);
    // The edit's text is committed only by this notification; setting the text alone stores
    // nothing.
    dlg.OnMessage(perf_id::kDpiStages, kEditClosed, 0, 0);
    EXPECT_EQ(Stored(DpiValueKey(2)), c.stored);
    EXPECT_EQ(Stages()->GetDPIValue(2), c.stored);
    EXPECT_EQ(Slider()->GetProgress(), c.stored / 50);
    RunTasks();
    EXPECT_EQ(mouse->State().dpi_raw[2], c.stored / 50 - 1);
    dialog.reset();
    bus.Unplug(mouse);
  }
}

TEST_F(PerformancePageTest, DraggingTheSliderStoresEachValueAndSendsOnce) {
  DeviceMainDlg& dlg = OpenPage();
  ClickAt(StageCard(0));
  RunTasks();
  // Drag messages store each position times 50 at once (40 gives 2000) but queue nothing, so the
  // mouse is written once, when the click notification ends the drag.
  for (int position : {20, 30, 40}) {
    Slider()->SetProgress(position);
    dlg.OnMessage(perf_id::kDpiSlider, kScroll, static_cast<unsigned>(position), 0);
    EXPECT_EQ(Stored(DpiValueKey(0)), position * 50);
  }
  EXPECT_TRUE(dlg.QueuedTasks().empty());
  dlg.OnMessage(perf_id::kDpiSlider, kClicked, 0, 0);
  EXPECT_THAT(dlg.QueuedTasks(), ElementsAre(DeviceTask::WriteDpi));
  RunTasks();
  EXPECT_EQ(mouse->State().dpi_raw[0], 40 - 1);
}

TEST_F(PerformancePageTest, FewerStagesMoveTheSelectionAndTheSlider) {
  DeviceMainDlg& dlg = OpenPage();
  // Stage 5 is selected first so that cutting to three stages leaves the selection out of range;
  // the page moves it to the last remaining stage, index 2.
  ClickAt(StageCard(5));
  RunTasks();
  auto* count = dynamic_cast<Tessel::MComboBox*>(dlg.Control(perf_id::kStageCount));
  count->SetCurSel(2);
  dlg.OnMessage(perf_id::kStageCount, kClicked, 2, 0);
  EXPECT_EQ(Stored(config_key::kDpiIndex), 2);
  EXPECT_EQ(Stages()->GetItemCount(), 3);
  EXPECT_EQ(Stages()->GetSelectItem(), 2);
  EXPECT_EQ(Slider()->GetProgress(), Stored(DpiValueKey(2)) / 50);
}

// The mouse's own DPI button: the page, the slider and the store follow; a stage the user picked
// on the page in between is where the mouse's next press is compared from.
TEST_F(PerformancePageTest, TheMouseDpiButtonMovesThePageAndAPagePickIsRemembered) {
  DeviceMainDlg& dlg = OpenPage();
  ASSERT_EQ(Stages()->GetSelectItem(), 1);
  mouse->PressDpiButton();  // stage 2
  RunTasks();
  // The press only queues a notification inside the simulated mouse; the worker turn reads it and
  // Pump delivers what the worker posts to the window.
  dlg.Link().WorkerTurn();  // the idle poll reads the notification
  Pump();
  EXPECT_EQ(Stages()->GetSelectItem(), 2);
  EXPECT_EQ(Stored(config_key::kDpiIndex), 2);
  EXPECT_EQ(Slider()->GetProgress(), Stored(DpiValueKey(2)) / 50);

  ClickAt(StageCard(1));  // back to stage 1 on the page
  RunTasks();
  // The mouse reports stage 2 again; the page moving from its own pick, stage 1, to 2 shows that
  // pick is the base the mouse's press is compared from.
  mouse->EmitNotification(0x02, 2);  // the mouse's button picks stage 2 again
  dlg.Link().WorkerTurn();
  Pump();
  EXPECT_EQ(Stages()->GetSelectItem(), 2);
  EXPECT_EQ(Stored(config_key::kDpiIndex), 2);
}

TEST_F(PerformancePageTest, DpiRestoreOnlyOnYesAndShowsTheStoredColours) {
  int answer = -1;
  hooks.messageBox = [&](plat::HWND, const std::wstring&, const std::wstring&, int) { return answer; };
  DeviceMainDlg& dlg = OpenPage();
  store.SetConfigInt(dlg.GetProfileId(), DpiColorKey(4), 0x123456);
  store.SetConfigInt(dlg.GetProfileId(), DpiValueKey(0), 1000);
  // The hook returns the answer as given; -1 and 2 must leave the stored values and the task queue
  // untouched, and only 1 restores.
  for (int refused : {-1, 2}) {
    answer = refused;
    dlg.OnMessage(perf_id::kDpiRestore, kClicked, 0, 0);
    EXPECT_EQ(Stored(DpiValueKey(0)), 1000) << "answer " << refused;
    EXPECT_TRUE(dlg.QueuedTasks().empty());
  }
  answer = 1;
  dlg.OnMessage(perf_id::kDpiRestore, kClicked, 0, 0);
  for (int stage = 0; stage < 6; ++stage) {
    EXPECT_EQ(Stored(DpiValueKey(stage)), PerformancePage::kDefaultStageValues[stage]);
  }
  EXPECT_EQ(Stored(config_key::kDpiCount), 6);
  EXPECT_EQ(Stored(config_key::kDpiIndex), 1);
  // Stage colours are not part of the restore: the colour stored before it is still shown.
  EXPECT_EQ(Stages()->GetDPIColorValue(4), 0x123456);
  // 16 is the restored value of stage 1, the selected stage, divided by 50.
  EXPECT_EQ(Slider()->GetProgress(), 16);
  EXPECT_THAT(dlg.QueuedTasks(), ElementsAre(DeviceTask::RestoreDefaults));
  EXPECT_THAT(Sent(), ElementsAre(Frame({0x06, 0x0F, 1, 0, 0, 0x08})));
}

TEST_F(PerformancePageTest, RefreshClampsStoredStagesAndFollowsTheProfile) {
  DeviceMainDlg& dlg = OpenPage();
  const int profile = dlg.GetProfileId();
  // Both values are out of range; the refresh shows six stages and falls back to stage 0 instead
  // of the last stage.
  store.SetConfigInt(profile, config_key::kDpiCount, 9);
  store.SetConfigInt(profile, config_key::kDpiIndex, 9);
  dlg.RefreshPerformancePage();
  EXPECT_EQ(Stages()->GetItemCount(), 6);
  EXPECT_EQ(Stages()->GetSelectItem(), 0);

  // Another profile: the page shows its values.
  const int other = profile == 1 ? 2 : 1;
  store.SetConfigInt(other, config_key::kDpiCount, 2);
  store.SetConfigInt(other, config_key::kDpiIndex, 1);
  store.SetConfigInt(other, config_key::kReportRate, 0);
  store.SetConfigInt(other, config_key::kLiftOff, 0);
  // Posted rather than called, so Pump delivers it like a real result; RunTasks then sends the new
  // profile's values, which the mouse's report rate confirms.
  plat::PostMessageW(Hwnd(), DeviceMainDlg::kMsgProfileResult, 0, other);
  Pump();
  RunTasks();
  // The switch itself shows the new profile's values.
  EXPECT_EQ(dlg.GetProfileId(), other);
  EXPECT_EQ(Stages()->GetItemCount(), 2);
  EXPECT_EQ(Stages()->GetSelectItem(), 1);
  auto* rates = dynamic_cast<Tessel::ReporteCtrl*>(dlg.Control(perf_id::kReportRate));
  EXPECT_EQ(rates->GetSelectItem(), 0);
  EXPECT_EQ(dynamic_cast<Tessel::CCheckButton*>(dlg.Control(perf_id::kLiftOffLow))->GetCheck(), 1);
  EXPECT_EQ(mouse->State().report_rate, 0);
}

TEST_F(PerformancePageTest, ByCableTheHighSpeedSwitchIsOnAndFixed) {
  DeviceMainDlg& dlg = OpenPage();
  // A stored 0 is overridden on the page while the mouse is wired, and the store keeps it.
  store.SetConfigInt(dlg.GetProfileId(), config_key::kHighSpeed, 0);
  dlg.RefreshPerformancePage();
  Pump();
  auto* sw = dynamic_cast<Tessel::CSwitchButton*>(dlg.Control(perf_id::kHighSpeedSwitch));
  ASSERT_NE(sw, nullptr);
  EXPECT_EQ(sw->GetCheck(), 1);
  EXPECT_FALSE(sw->IsEnabled());
  EXPECT_EQ(Stored(config_key::kHighSpeed), 0) << "the stored choice is kept";
}

TEST_F(PerformancePageTest, LanguageSwitchGivesTheSleepTimesTheirUnits) {
  DeviceMainDlg& dlg = OpenPage();
  auto* sleep = dynamic_cast<Tessel::MComboBox*>(dlg.Control(devset_id::kSleepTime));
  ASSERT_NE(sleep, nullptr);
  EXPECT_EQ(sleep->GetItemText(0), L"40" + plat::LanText(devset_text::kSeconds));
  // CurrentLanguage is global and outlives this test, so it is set back to English at the end.
  plat::CurrentLanguage = plat::kLangChinese;
  plat::PostMessageW(Hwnd(), DeviceMainDlg::kMsgLanguageChanged, 0, 0);
  Pump();
  EXPECT_EQ(sleep->GetItemText(2), L"1" + plat::LanText(devset_text::kMinutes));
  // find returning 0 means the tooltip begins with that text in the new language.
  EXPECT_EQ(dlg.Control(perf_id::kSensorHelp)->GetTooltip().find(plat::LanText(perf_text::kSensorHelpFirst)), 0u);
  plat::CurrentLanguage = plat::kLangEnglish;
}

}  // namespace
}  // namespace app_test
