/*
 * Drives DeviceMainDlg through the MainWindowTest fixture. Open creates the window. OnMessage
 * feeds control notifications as an id and a code, returning 1 when handled and 0 when not.
 * PostMessageW followed by Pump delivers window messages. RunTasks runs the queued DeviceTasks,
 * and QueuedTasks shows the queue between steps. The `hooks` replace message boxes, dialogs, the
 * tray, notifications and the focus source, and `exitCodes` records each program end. Each test
 * checks the queue at a fixed point, so the order of Open, RunTasks and OnMessage matters. The
 * later tests cover what the user is told when the catalog, device access or the settings file is
 * at fault.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <thread>

#include "app/DeviceMainDlg.h"
#include "app/MainWindowIds.h"
#include "app/ProfileFollower.h"
#include "platform/os/Format.h"
#include "platform/os/FileChooser.h"
#include "platform/window/Messages.h"
#include "platform/window/ShowCommand.h"
#include "platform/window/Window.h"
#include "tessel/core/Manager.h"
#include "tests/app/MainWindowFixture.h"

namespace app_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// This is the notification code that OnMessage takes as a click. The routing cases below also use
// other codes, which some controls accept and others ignore.
constexpr unsigned kClicked = 2;

// RunTasks is not called, so the queue still shows the task that Open queued.
TEST_F(MainWindowTest, StartQueuesTheInitialReadAndMarksTheWindow) {
  DeviceMainDlg& dlg = Open();
  EXPECT_THAT(dlg.QueuedTasks(), ElementsAre(DeviceTask::InitialRead));
  // The window property named after the manager's device name is expected to hold the handle value
  // 1.
  EXPECT_EQ(plat::GetPropW(Hwnd(), Tessel::Manager::GetDeviceName().c_str()), reinterpret_cast<plat::HANDLE>(1));
  EXPECT_EQ(dlg.GetProfileId(), 1);
  EXPECT_EQ(dlg.GetCurrentTab(), 1);
  EXPECT_EQ(dlg.SoftwareUpdateLocation(), L"software-upgrade/ORVEK/release/");
  EXPECT_EQ(dlg.FirmwareUpdateLocation(), L"firmware-upgrade/orvek/kestrel/release/");
  EXPECT_TRUE(store.IsOpened());  // the selected model's settings file
}

TEST_F(MainWindowTest, UnknownControlIdsAndOtherCodesAreNotHandled) {
  DeviceMainDlg& dlg = Open();
  RunTasks();
  // These ids have no routing, so OnMessage returns 0 even with a click code.
  for (unsigned id : {0u, 35u, 999u, 5000u}) EXPECT_EQ(dlg.OnMessage(id, kClicked, 0, 0), 0) << id;
  // The close button reacts to a click only.
  EXPECT_EQ(dlg.OnMessage(39, 5, 0, 0), 0);
  EXPECT_TRUE(plat::IsWindowVisible(Hwnd()));
  EXPECT_THAT(exitCodes, IsEmpty());
  // Routed to a page that has no handler: not handled, nothing queued.
  dlg.SetPageHandler(MainPage::Performance, nullptr);
  EXPECT_EQ(dlg.OnMessage(112, kClicked, 0, 0), 0);
  EXPECT_THAT(dlg.QueuedTasks(), IsEmpty());
}

TEST_F(MainWindowTest, CloseWithExitModeOneHidesAndTheTrayClickRestores) {
  // The hook makes a tray host available. `exit_mode` is written only after Open, so the choice on
  // close reads the setting at close time.
  hooks.trayHostAvailable = [] { return true; };
  DeviceMainDlg& dlg = Open();
  dlg.ShowWindow(plat::SW_SHOWNORMAL);
  plat::WriteAppRegInt(L"exit_mode", 1);
  EXPECT_EQ(dlg.OnMessage(39, kClicked, 0, 0), 1);
  EXPECT_FALSE(plat::IsWindowVisible(Hwnd()));
  EXPECT_THAT(exitCodes, IsEmpty());

  // The tray message carries the icon id in wParam and the mouse event in lParam. Pump delivers it
  // so it can show the window again.
  plat::PostMessageW(Hwnd(), DeviceMainDlg::kMsgTrayCallback, DeviceMainDlg::kTrayIconId, plat::WM_LBUTTONDOWN);
  Pump();
  EXPECT_TRUE(plat::IsWindowVisible(Hwnd()));
}

TEST_F(MainWindowTest, CloseEndsTheProgramOtherwise) {
  struct Case {
    int exitMode;
    bool trayHost;
    bool ends;
  };
  // Without a notification area a hidden window could not be reached again: closing ends.
  for (const Case c : {Case{0, true, true}, Case{2, true, true}, Case{1, false, true}}) {
    // The lambda captures the case by value, so the hook does not hold on to the loop variable.
    // `exitCodes` is cleared so each case counts only its own ends.
    hooks.trayHostAvailable = [c] { return c.trayHost; };
    exitCodes.clear();
    DeviceMainDlg& dlg = Open();
    dlg.ShowWindow(plat::SW_SHOWNORMAL);
    plat::WriteAppRegInt(L"exit_mode", c.exitMode);
    dlg.OnMessage(39, kClicked, 0, 0);
    if (c.ends) {
      EXPECT_THAT(exitCodes, ElementsAre(0)) << c.exitMode;
    } else {
      EXPECT_THAT(exitCodes, IsEmpty());
    }
  }
}

TEST_F(MainWindowTest, ExitRequestsAndTheTrayMenuEndTheProgram) {
  // Returning the id it was given picks the menu's item, whose text must be LanText(12).
  hooks.trayMenu = [](plat::HWND, unsigned id, const std::wstring& text) {
    EXPECT_EQ(text, plat::LanText(12));
    return id;
  };
  Open();
  // An exit request with lParam 609 leaves the program running. The next three messages each end
  // it with code 0: a request with 610, the exit command, and a right-button release on the tray
  // icon through the menu hook.
  plat::PostMessageW(Hwnd(), DeviceMainDlg::kMsgExitRequest, 0, 609);
  Pump();
  EXPECT_THAT(exitCodes, IsEmpty());
  plat::PostMessageW(Hwnd(), DeviceMainDlg::kMsgExitRequest, 0, 610);
  plat::PostMessageW(Hwnd(), plat::WM_COMMAND, DeviceMainDlg::kCmdExit, 0);
  plat::PostMessageW(Hwnd(), DeviceMainDlg::kMsgTrayCallback, DeviceMainDlg::kTrayIconId, plat::WM_RBUTTONUP);
  Pump();
  EXPECT_THAT(exitCodes, ElementsAre(0, 0, 0));
}

TEST_F(MainWindowTest, FirmwareButtonsQueueOneCheckOnlyOnAnEmptyQueue) {
  // The check runs now: without a mouse it says that the version is not known.
  int boxes = 0;
  // The comma expression counts the box and then answers 1.
  hooks.messageBox = [&](plat::HWND, const std::wstring&, const std::wstring&, int) { return ++boxes, 1; };
  DeviceMainDlg& dlg = Open();
  // The click is dropped because the queue is not empty, so nothing is added behind InitialRead.
  // After RunTasks, two clicks still queue one check. The press with code 1 is ignored, and two
  // receiver clicks then queue one receiver check. The box count of 1 comes from the mouse check
  // run by RunTasks.
  dlg.OnMessage(241, kClicked, 0, 0);  // task 1 still waits
  EXPECT_THAT(dlg.QueuedTasks(), ElementsAre(DeviceTask::InitialRead));
  RunTasks();
  dlg.OnMessage(241, kClicked, 0, 0);
  dlg.OnMessage(241, kClicked, 0, 0);
  EXPECT_THAT(dlg.QueuedTasks(), ElementsAre(DeviceTask::CatalogCheckMouseFirmware));
  RunTasks();
  dlg.OnMessage(245, 1, 0, 0);  // a press without release
  dlg.OnMessage(245, kClicked, 0, 0);
  dlg.OnMessage(245, kClicked, 0, 0);
  EXPECT_THAT(dlg.QueuedTasks(), ElementsAre(DeviceTask::CatalogCheckReceiverFirmware));
  EXPECT_EQ(boxes, 1);
}

TEST_F(MainWindowTest, SelectingTheSameDeviceTypeTwiceQueuesTheModelReadOnce) {
  // With both models plugged, the first read selects 101.
  Plug(kWiredPid101);
  Plug(kWiredPid102);
  DeviceMainDlg& dlg = Open();
  RunTasks();
  ASSERT_EQ(dlg.GetDeviceType(), 101);
  dlg.SetSelectDevice(102);
  // The second click on an already selected type adds nothing. The one switch updates the registry
  // value `DeviceType` and the catalog's selection.
  dlg.OnMessage(57, kClicked, 0, 0);
  dlg.OnMessage(57, kClicked, 0, 0);
  EXPECT_THAT(dlg.QueuedTasks(), ElementsAre(DeviceTask::AfterModelSwitch));
  EXPECT_EQ(dlg.GetDeviceType(), 102);
  EXPECT_EQ(plat::ReadAppRegInt(L"DeviceType"), 102);
  EXPECT_EQ(dlg.Catalog().SelectedType(), 102);
  // Both selections show the configuration pages (the key tab).
  EXPECT_EQ(dlg.GetCurrentTab(), 2);
}

TEST_F(MainWindowTest, AnArrivalDuringPairingWaitsForTheDialogAndAFreshRefreshRunsAfter) {
  std::shared_ptr<sim::SimDevice> mouse = sim::SimDevice::WiredMouse(kVid, kWiredPid101);
  std::vector<DeviceTask> queuedDuringDialog;
  // The confirmation box must use title 700, text 723 and style 4. Answering 1 lets the pairing
  // dialog open.
  hooks.messageBox = [](plat::HWND, const std::wstring& title, const std::wstring& text, int style) {
    EXPECT_EQ(title, plat::LanText(700));
    EXPECT_EQ(text, plat::LanText(723));
    EXPECT_EQ(style, 4);
    return 1;
  };
  // The hook runs before `dlg` is bound, so it reaches the window through the fixture's `dialog`
  // pointer.
  hooks.runPairingDialog = [&](plat::HWND) {
    EXPECT_TRUE(dialog->IsPairingOpen());
    PlugAndAnnounce(mouse);
    queuedDuringDialog = dialog->QueuedTasks();
    dialog->Link().WorkerTurn();  // the device worker's turn while the dialog is open
    EXPECT_THAT(dialog->QueuedTasks(), ElementsAre(DeviceTask::AfterPlug));
  };
  DeviceMainDlg& dlg = Open();
  RunTasks();
  ASSERT_FALSE(dlg.IsConnected());

  EXPECT_EQ(dlg.OnMessage(248, kClicked, 0, 0), 1);
  EXPECT_THAT(queuedDuringDialog, ElementsAre(DeviceTask::AfterPlug));
  EXPECT_FALSE(dlg.IsPairingOpen());
  // After the dialog the window queues a second AfterPlug behind the one queued during the dialog.
  // Running both connects the mouse, and its list entry shows state 1.
  EXPECT_THAT(dlg.QueuedTasks(), ElementsAre(DeviceTask::AfterPlug, DeviceTask::AfterPlug));
  RunTasks();
  EXPECT_TRUE(dlg.IsConnected());
  EXPECT_EQ(dlg.DeviceList().StateOf(101), 1);
}

TEST_F(MainWindowTest, PairingAnsweredNoChangesNothing) {
  // Answering 2 declines, so the pairing dialog never opens and nothing is queued.
  hooks.messageBox = [](plat::HWND, const std::wstring&, const std::wstring&, int) { return 2; };
  int dialogs = 0;
  hooks.runPairingDialog = [&](plat::HWND) { ++dialogs; };
  DeviceMainDlg& dlg = Open();
  RunTasks();
  dlg.OnMessage(60, kClicked, 0, 0);
  EXPECT_EQ(dialogs, 0);
  EXPECT_THAT(dlg.QueuedTasks(), IsEmpty());
}

// No device is plugged. Both the profile button (46) and factory reset (251) show the same box
// with style 0 and open no popup.
TEST_F(MainWindowTest, ProfileButtonAndFactoryResetRefuseWithoutADevice) {
  std::vector<std::pair<std::wstring, std::wstring>> boxes;
  hooks.messageBox = [&](plat::HWND, const std::wstring& title, const std::wstring& text, int style) {
    boxes.emplace_back(title, text);
    EXPECT_EQ(style, 0);
    return 1;
  };
  int popups = 0;
  hooks.openProfileDialog = [&](plat::HWND, Tessel::CRect) { ++popups; };
  DeviceMainDlg& dlg = Open();
  RunTasks();
  dlg.OnMessage(46, kClicked, 0, 0);
  dlg.OnMessage(251, kClicked, 0, 0);
  ASSERT_EQ(boxes.size(), 2u);
  for (const auto& [title, text] : boxes) {
    EXPECT_EQ(title, plat::LanText(576));
    EXPECT_EQ(text, plat::LanText(57));
  }
  EXPECT_EQ(popups, 0);
  EXPECT_THAT(dlg.QueuedTasks(), IsEmpty());
}

TEST_F(MainWindowTest, FactoryResetResetsTheProfileAndRunsTheWaitDialogUntilTheResetEnds) {
  Plug(kWiredPid101);
  std::vector<int> styles;
  hooks.messageBox = [&](plat::HWND, const std::wstring&, const std::wstring&, int style) {
    styles.push_back(style);
    return 1;
  };
  std::vector<DeviceTask> queuedWhileWaiting;
  // The wait dialog records the queue while it is open. This shows that the reset is queued before
  // the dialog runs.
  hooks.runWaitDialog = [&](plat::HWND) { queuedWhileWaiting = dialog->QueuedTasks(); };
  DeviceMainDlg& dlg = Open();
  RunTasks();
  ASSERT_TRUE(dlg.IsConnected());
  const int profile = dlg.GetProfileId();
  // A value other than the default, so the store reset can be seen.
  store.SetConfigInt(profile, L"report_rate", 3);

  dlg.OnMessage(251, kClicked, 0, 0);
  EXPECT_THAT(styles, ElementsAre(4));
  EXPECT_THAT(queuedWhileWaiting, ElementsAre(DeviceTask::FactoryReset));
  EXPECT_NE(store.GetConfigInt(profile, L"report_rate"), 3);
  EXPECT_FALSE(dlg.Protocol().DataLoaded());

  // A second request while the reset is queued only resets the store again.
  queuedWhileWaiting.clear();
  // The reset is still queued, so the second request shows no wait dialog and queues nothing more.
  dlg.OnMessage(251, kClicked, 0, 0);
  EXPECT_THAT(queuedWhileWaiting, IsEmpty());
  EXPECT_THAT(dlg.QueuedTasks(), ElementsAre(DeviceTask::FactoryReset));
}

TEST_F(MainWindowTest, ProfileResultSwitchesTheProfileAndWritesEverything) {
  DeviceMainDlg& dlg = Open();
  RunTasks();
  // wParam 0 with lParam 3 selects profile 3. The button title becomes LanText(61) followed by "
  // 3", and WriteAll is queued to send every setting.
  plat::PostMessageW(Hwnd(), DeviceMainDlg::kMsgProfileResult, 0, 3);
  Pump();
  EXPECT_EQ(dlg.GetProfileId(), 3);
  EXPECT_EQ(store.GetActiveProfile(), 3);
  EXPECT_EQ(dlg.ProfileButtonTitle(), plat::LanText(61) + L" 3");
  EXPECT_THAT(dlg.QueuedTasks(), ElementsAre(DeviceTask::WriteAll));
}

// A focus source the test moves by hand.
class DrivenFocusSource : public plat::FocusSource {
 public:
  // The sink is kept so Focus can feed it. Stop drops it, so later Focus calls do nothing.
  bool Start(plat::FocusSink sink) override {
    m_sink = std::move(sink);
    return true;
  }
  void Stop() override { m_sink = nullptr; }
  std::vector<plat::OpenWindow> ListWindows() override { return {}; }
  void Focus(const wchar_t* className) {
    plat::FocusedApp app;
    app.className = className;
    if (m_sink) m_sink(app);
  }

 private:
  plat::FocusSink m_sink;
};

TEST_F(MainWindowTest, TheFocusedApplicationSwitchesTheProfileAsThePopupWould) {
  DrivenFocusSource* focus = nullptr;
  // The hook hands ownership to the window and keeps a raw pointer so the test can move the focus.
  hooks.makeFocusSource = [&focus] {
    auto source = std::make_unique<DrivenFocusSource>();
    focus = source.get();
    return source;
  };
  std::vector<std::wstring> notices;
  hooks.notify = [&](const std::wstring& title, const std::wstring& body) { notices.push_back(title + L"|" + body); };
  auto mouse = Plug(kWiredPid101);
  DeviceMainDlg& dlg = Open();
  RunTasks();
  // Clicking the device list and running the tasks starts the focus following that FollowsFocus()
  // confirms.
  dlg.OnMessage(frame_id::kDeviceList, kClicked, 0, 0);
  RunTasks();
  ASSERT_NE(focus, nullptr);
  ASSERT_TRUE(dlg.FollowsFocus());
  ASSERT_EQ(dlg.GetProfileId(), 1);
  ASSERT_TRUE(store.LinkProfileApp(2, L"Blender"));
  store.SetConfigInt(2, L"button_respondtime", 17);
  // The first Pump lets the follower see the focus. The fake clock then passes kSettle, and the
  // second Pump runs the delayed switch.
  auto settle = [&] {
    Pump();
    clock.Advance(ProfileFollower::kSettle);
    Pump();
  };

  focus->Focus(L"Blender");
  Pump();
  EXPECT_EQ(dlg.GetProfileId(), 1);  // not before the focus has settled
  settle();
  EXPECT_EQ(dlg.GetProfileId(), 2);
  EXPECT_EQ(store.GetActiveProfile(), 2);
  EXPECT_EQ(dlg.ProfileButtonTitle(), plat::LanText(61) + L" 2");
  EXPECT_THAT(dlg.QueuedTasks(), ElementsAre(DeviceTask::WriteAll));
  RunTasks();
  EXPECT_EQ(mouse->State().button_respondtime, 17);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], L"Profile changed|Profile 2 is active now: Blender has the focus.");

  // Switched off in the settings: the switch happens without a word.
  plat::WriteAppRegString(L"quiet_profile_change", L"1");
  // XTerm has no linked profile, so the profile goes back to 1, the one active before Blender.
  focus->Focus(L"XTerm");
  settle();
  EXPECT_EQ(dlg.GetProfileId(), 1);
  EXPECT_EQ(notices.size(), 1u);

  // A profile the user picks is the one that comes back.
  plat::PostMessageW(Hwnd(), DeviceMainDlg::kMsgProfileResult, 0, 4);
  Pump();
  focus->Focus(L"Blender");
  settle();
  // Blender still gives 2. Leaving it now returns to 4, the user's pick, instead of 1.
  EXPECT_EQ(dlg.GetProfileId(), 2);
  focus->Focus(L"XTerm");
  settle();
  EXPECT_EQ(dlg.GetProfileId(), 4);
  RunTasks();

  // Without the mouse the profile stays: its settings would be read into the new profile.
  UnplugAndAnnounce(mouse);
  RunTasks();
  ASSERT_FALSE(dlg.IsConnected());
  focus->Focus(L"Blender");
  settle();
  EXPECT_EQ(dlg.GetProfileId(), 4);
}

TEST_F(MainWindowTest, ProfileExportAndImportGoThroughTheChosenFile) {
  // The chooser script returns this path for both the save and the open request.
  const std::wstring path = data.Folder() + L"profile.xml";
  // The window's own file chooser, answered by a script: a profile file, saved then opened.
  std::vector<std::pair<bool, std::wstring>> asked;
  plat::SetFileChooserScript([&](const plat::FileChoice& choice) {
    asked.emplace_back(choice.save, choice.filterLabel);
    return path;
  });
  DeviceMainDlg& dlg = Open();
  RunTasks();
  const int profile = dlg.GetProfileId();
  store.SetConfigInt(profile, L"report_rate", 2);
  // wParam 2 exports and wParam 1 imports. The export saves report_rate 2, the store is changed to
  // 1, and the import restores 2 and queues WriteAll.
  plat::PostMessageW(Hwnd(), DeviceMainDlg::kMsgProfileResult, 2, 0);
  Pump();
  store.SetConfigInt(profile, L"report_rate", 1);
  plat::PostMessageW(Hwnd(), DeviceMainDlg::kMsgProfileResult, 1, 0);
  Pump();
  EXPECT_EQ(store.GetConfigInt(profile, L"report_rate"), 2);
  EXPECT_THAT(dlg.QueuedTasks(), ElementsAre(DeviceTask::WriteAll));
  plat::SetFileChooserScript(nullptr);
  using Asked = std::pair<bool, std::wstring>;
  EXPECT_THAT(asked, ElementsAre(Asked{true, L"Profile (*.xml)"}, Asked{false, L"Profile (*.xml)"}));
}

TEST_F(MainWindowTest, FirmwareCheckResults) {
  std::vector<std::wstring> titles;
  hooks.messageBox = [&](plat::HWND, const std::wstring& title, const std::wstring& text, int style) {
    titles.push_back(title);
    EXPECT_EQ(text, plat::LanText(580));
    EXPECT_EQ(style, 0);
    return 1;
  };
  std::vector<int> flashes;
  hooks.startFirmwareFlash = [&](plat::HWND, int which) { flashes.push_back(which); };
  Open();
  // All five results are handled in posting order at one Pump. They give two boxes with text 580,
  // titled 551 and then 552, and one flash start for 3. The other results show nothing.
  for (auto [which, result] : {std::pair{2, 0}, {3, 0}, {3, 200}, {2, 7}, {4, 0}}) {
    plat::PostMessageW(Hwnd(), DeviceMainDlg::kMsgFirmwareCheckResult, which, result);
  }
  Pump();
  EXPECT_THAT(titles, ElementsAre(plat::LanText(551), plat::LanText(552)));
  EXPECT_THAT(flashes, ElementsAre(3));
}

// A page handler that records what reaches it.
class RecordingPage : public MainPageHandler {
 public:
  // Returning 1 makes every routed control count as handled, so the test can check the return
  // value.
  long OnControlMessage(unsigned id, unsigned code, unsigned, long) override {
    notes.emplace_back(id, code);
    return 1;
  }
  void Refresh() override { ++refreshes; }
  std::vector<std::pair<unsigned, unsigned>> notes;
  int refreshes = 0;
};

TEST_F(MainWindowTest, PageControlsReachTheirPagesByTheRoutingTable) {
  DeviceMainDlg& dlg = Open();
  RunTasks();
  RecordingPage key, perf, light, macro, text, settings;
  dlg.SetPageHandler(MainPage::DeviceSettings, &settings);
  dlg.SetPageHandler(MainPage::Key, &key);
  dlg.SetPageHandler(MainPage::Performance, &perf);
  dlg.SetPageHandler(MainPage::Lighting, &light);
  dlg.SetPageHandler(MainPage::Macro, &macro);
  dlg.SetPageHandler(MainPage::Text, &text);
  struct Case {
    unsigned id, code;
    RecordingPage* page;  // null: not routed
  };
  const Case cases[] = {
      {77, 26, &key},          {94, 29, &key},         {69, kClicked, &key},   {69, 1, nullptr},
      {95, kClicked, &key},    {103, 8, &perf},        {104, 8, &perf},        {231, 26, &perf},
      {112, kClicked, &perf},  {227, kClicked, &perf}, {254, kClicked, &settings}, {254, 1, nullptr},
      {119, 5, &macro},        {131, 29, &macro},      {131, 5, &macro},      {155, kClicked, &macro},
      {162, 1, &text},         {171, kClicked, &text}, {204, 26, &light},      {195, kClicked, &light},
      {78, kClicked, nullptr},
  };
  // All notes are cleared before each message. Exactly the expected page must then hold one note,
  // and all other pages none. Ids 69 and 254 are routed on a click but not on code 1, so the code
  // matters as well as the id.
  for (const Case& c : cases) {
    for (RecordingPage* page : {&key, &perf, &light, &macro, &text, &settings}) page->notes.clear();
    const long handled = dlg.OnMessage(c.id, c.code, 0, 0);
    for (RecordingPage* page : {&key, &perf, &light, &macro, &text, &settings}) {
      if (page == c.page) {
        EXPECT_EQ(page->notes.size(), 1u) << c.id << "/" << c.code;
      } else {
        EXPECT_TRUE(page->notes.empty()) << c.id << "/" << c.code;
      }
    }
    if (c.page != nullptr) {
      EXPECT_EQ(handled, 1) << c.id;
    }
  }
  // Without a Key handler, a message routed to that page returns 0.
  dlg.SetPageHandler(MainPage::Key, nullptr);
  EXPECT_EQ(dlg.OnMessage(77, 26, 0, 0), 0);
}

TEST_F(MainWindowTest, WorkerCallsReachTheControlsOnTheUiThreadInOrder) {
  DeviceMainDlg& dlg = Open();
  RunTasks();
  RecordingPage perf;
  dlg.SetPageHandler(MainPage::Performance, &perf);
  // Calls made on another thread only post to the window. Nothing runs until Pump, and the two
  // view changes are then applied in the order they were made.
  std::thread worker([&] {
    dlg.RefreshPerformancePage();
    dlg.SetConnectionView(ConnectionView::Wired);
    dlg.SetConnectionView(ConnectionView::NoDevice);
  });
  worker.join();
  EXPECT_EQ(perf.refreshes, 0);  // nothing ran on the worker
  Pump();
  EXPECT_EQ(perf.refreshes, 1);
  EXPECT_FALSE(dlg.IsConnected());  // the later view won
}

}  // namespace
}  // namespace app_test

namespace app_test {
namespace {

TEST_F(MainWindowTest, ADeviceChangeClosesTheAuxiliaryWindows) {
  DeviceMainDlg& dlg = Open();
  RunTasks();
  Tessel::MDialog box;
  Tessel::MDialog combo;
  // Two windows with the class names the dialog closes.
  ASSERT_NE(box.Create(nullptr, L"MessageBox", 0x96000000, 0, Tessel::CRect(0, 0, 200, 100)), nullptr);
  ASSERT_NE(combo.Create(nullptr, L"ComboWnd", 0x96000000, 0, Tessel::CRect(0, 0, 200, 100)), nullptr);
  combo.ShowWindow(plat::SW_SHOWNORMAL);
  // Called from the worker, as the device refresh does.
  std::thread worker([&] { dlg.CloseAuxiliaryWindows(); });
  worker.join();
  EXPECT_EQ(box.ShowModal(plat::SW_SHOWNORMAL), 2u);  // the message box ends with its cancel result
  EXPECT_FALSE(plat::IsWindowVisible(combo.GetSafeHwnd()));
}

// ---- what the user is told when the program's own files are broken or out of reach ----

TEST_F(MainWindowTest, ABrokenCatalogIsNamedInsteadOfWaitingForADevice) {
  testing_support::TempDir folder;
  // The catalog XML is cut off, so it cannot be parsed. `programFolder` points the window at this
  // folder, and stderr is captured over Open and RunTasks.
  folder.Write("config.xml", "<config><device><mouse name='x'");
  programFolder = folder.Folder();
  testing::internal::CaptureStderr();
  DeviceMainDlg& dlg = Open();
  RunTasks();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(dlg.HomeWaitingText(), plat::LanText(992));
  EXPECT_NE(err.find("config.xml"), std::string::npos) << err;
}

TEST_F(MainWindowTest, AMouseWithoutPermissionIsShownWithTheCommandsThatGiveAccess) {
  auto mouse = sim::SimDevice::WiredMouse(kVid, kWiredPid101);
  mouse->SetAccessDenied(true);
  bus.Plug(mouse);
  // With no rule folders to search, the home text must name the refused device, the install
  // command built from the app folder, and `udevadm trigger`.
  udevRuleFolders = std::vector<std::string>{};  // the rule is nowhere udev reads it
  DeviceMainDlg& dlg = Open();
  RunTasks();
  const std::wstring text = dlg.HomeWaitingText();
  const std::vector<std::string> refused = manager.InaccessibleDevices();
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_NE(text.find(plat::FromUtf8(refused[0])), std::wstring::npos) << plat::ToUtf8(text);
  EXPECT_NE(text.find(L"sudo install -m 0644 '" + plat::GetAppFolder() +
                      L"udev/70-orvek.rules' /etc/udev/rules.d/70-orvek.rules"),
            std::wstring::npos)
      << plat::ToUtf8(text);
  EXPECT_NE(text.find(L"udevadm trigger"), std::wstring::npos);
  // Access given and the mouse plugged again: the usual home page.
  mouse->SetAccessDenied(false);
  // Once access is allowed, a device state refresh and a Pump bring back home text 56.
  dlg.Link().SetDeviceState();
  Pump();
  EXPECT_EQ(dlg.HomeWaitingText(), plat::LanText(56));
}

TEST_F(MainWindowTest, WithTheRuleInPlaceAMouseWithoutPermissionIsToBePluggedAgain) {
  auto mouse = sim::SimDevice::WiredMouse(kVid, kWiredPid101);
  mouse->SetAccessDenied(true);
  bus.Plug(mouse);
  testing_support::TempDir rules;
  rules.Write("70-orvek.rules", "SUBSYSTEM==\"hidraw\"\n");
  // The rule file is in a folder that is searched, so the text is only the replug message,
  // formatted with the refused device.
  udevRuleFolders = std::vector<std::string>{rules.Path().string()};
  DeviceMainDlg& dlg = Open();
  RunTasks();
  const std::vector<std::string> refused = manager.InaccessibleDevices();
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(dlg.HomeWaitingText(), plat::FormatW(plat::LanText(frame_text::kDeviceNoAccessReplug).c_str(), plat::FromUtf8(refused[0]).c_str()));
}

// The settings file is left as it is; the user is told which file and what to do, in a message
// box in the interface language and on stderr.
class SettingsFileProblemTest : public MainWindowTest {
 protected:
  // The settings file that opening the store creates under the data folder for the model name used
  // below.
  std::filesystem::path File() const { return data.Path() / "db" / "kestrel_datav3.db"; }
  std::vector<std::wstring> OpenAndCollectMessages(std::string* err) {
    std::vector<std::wstring> texts;
    // The hook collects only the message texts. Stderr is captured from Open through RunTasks, so
    // start-up reports are included.
    hooks.messageBox = [&texts](plat::HWND, const std::wstring&, const std::wstring& text, int) {
      texts.push_back(text);
      return 1;
    };
    testing::internal::CaptureStderr();
    Open();
    RunTasks();
    *err = testing::internal::GetCapturedStderr();
    return texts;
  }
};

TEST_F(SettingsFileProblemTest, AFileThatIsNoDatabaseIsToldAndKept) {
  // The file is not a database. One message is expected, text 990 formatted with its path, and the
  // file's bytes must stay as they were.
  data.Write("db/kestrel_datav3.db", "plain text, not a settings file");
  std::string err;
  const auto texts = OpenAndCollectMessages(&err);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], plat::FormatW(plat::LanText(990).c_str(), plat::FromUtf8(File().string()).c_str()));
  EXPECT_NE(err.find(File().string()), std::string::npos) << err;
  EXPECT_EQ(testing_support::ReadFileBytes(File()), "plain text, not a settings file");
}

TEST_F(SettingsFileProblemTest, AReadOnlyFileIsTold) {
  // Root ignores the permission bits, so the file would still be writable.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes read-only files; run as a normal user";
  // A valid file is created by the store and closed, then made owner-read only, so the only
  // problem is writing. The expected message is text 991.
  ASSERT_TRUE(store.OpenDatabase(data.Folder(), L"kestrel"));
  store.CloseDatabase();
  std::filesystem::permissions(File(), std::filesystem::perms::owner_read);
  std::string err;
  const auto texts = OpenAndCollectMessages(&err);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], plat::FormatW(plat::LanText(991).c_str(), plat::FromUtf8(File().string()).c_str()));
  EXPECT_NE(err.find("cannot be written"), std::string::npos) << err;
}

}  // namespace
}  // namespace app_test
