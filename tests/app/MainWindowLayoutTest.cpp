/*
 * Checks the main window's layout against its row table and against fixed rectangles, and checks
 * the tab strip, language switching, maximising and the simulated mouse's plug cycle. Each test
 * opens the window through the MainWindowTest fixture at 1280 x 780 on the headless backend. Tests
 * that need devices plug simulated mice first and call RunTasks so the worker's queued turns reach
 * the UI thread. Controls are driven through OnMessage with their numeric ids, and results are
 * read back as rectangles, visibility, titles and images.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "app/DeviceMainDlg.h"
#include "app/MainWindowIds.h"
#include "app/MainWindowLayout.h"
#include "app/pages/DeviceSettingsPageIds.h"
#include "app/pages/LightingPageIds.h"
#include "app/pages/PerformancePageIds.h"
#include "platform/window/Window.h"
#include "tessel/controls/BatteryCtrl.h"
#include "tessel/controls/CDeviceList.h"
#include "tessel/controls/MTabCtrl.h"
#include "tessel/core/MControlFont.h"
#include "tests/app/MainWindowFixture.h"
#include "tools/skingen/SkinManifest.h"

namespace Tessel {
// GoogleTest finds PrintTo by argument-dependent lookup, so it must live in CRect's namespace;
// failed rectangle comparisons then print their four edges instead of raw bytes.
void PrintTo(const CRect& r, std::ostream* os);
void PrintTo(const CRect& r, std::ostream* os) {
  *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
}  // namespace Tessel

namespace app_test {
namespace {

using Tessel::CRect;

// An id without a control yields (-1, -1, -1, -1), which no case expects, so a missing control
// fails the comparison instead of dereferencing null and stays distinct from an expected zero
// rectangle.
CRect RectOf(DeviceMainDlg& dlg, unsigned id) {
  Tessel::MControl* control = dlg.Control(id);
  return control != nullptr ? control->GetRect() : CRect(-1, -1, -1, -1);
}

TEST_F(MainWindowTest, EveryControlIsBuiltAndPlacedByItsRow) {
  DeviceMainDlg& dlg = Open();
  for (const LayoutRow& row : MainWindowRows()) {
    Tessel::MControl* control = dlg.ControlOfRow(&row);
    ASSERT_NE(control, nullptr) << "control " << row.id;
    EXPECT_EQ(control->GetControlID(), row.id);
    if (row.id == 34 || row.id == 31) continue;  // placed at their image size
    if (row.id == 48) continue;                  // grows with its visible tabs (below)
    // The expected rectangle comes from the same row at the standard size and current device type,
    // so this checks that the window applies its rows; the literal numbers are checked in
    // StandardRectanglesAtTheStandardSize.
    const CRect expected = LayoutRectOf(row, 1280, 780, dlg.GetDeviceType());
    EXPECT_EQ(control->GetRect(), expected) << "control " << row.id;
  }
}

// A strip cut into another number of frames than it was drawn with shows its frames side by side.
TEST(MainWindowLayout, EveryRowCutsItsSkinIntoTheFramesItWasDrawnWith) {
  for (const LayoutRow& row : MainWindowRows()) {
    // Both images of a row are checked against the row's single frame count.
    for (const auto& [image, frames] : {std::pair{row.skin, row.frames}, std::pair{row.skin2, row.frames}}) {
      // Pictures stretch their one image; the second image is a strip only for a switch.
      if (image == nullptr || (image == row.skin2 && std::wstring(row.cls) != L"CSwitchButton")) continue;
      if (std::wstring(row.cls) == L"MPicture") continue;
      // The skin manifest is looked up by UTF-8 name, so the row's wide image name is converted
      // first.
      const skin::SkinImage* drawn = skin::FindSkinImage(plat::ToUtf8(image));
      ASSERT_NE(drawn, nullptr) << plat::ToUtf8(image) << " of control " << row.id;
      EXPECT_EQ(frames, drawn->frames) << plat::ToUtf8(image) << " of control " << row.id;
    }
  }
}

// Every control a page names by id has a row on that page.
TEST(MainWindowLayout, PageIdsNameRowsOfTheirPage) {
  // Returns the page of the first row with the id, or 0 when no row has it, which fails against
  // every page constant.
  auto pageOf = [](unsigned id) {
    for (const LayoutRow& row : MainWindowRows()) {
      if (row.id == id) return row.page;
    }
    return 0u;
  };
  for (unsigned id : {perf_id::kDpiStages, perf_id::kDpiSlider, perf_id::kStageCount, perf_id::kReportRate,
                      perf_id::kLiftOffLow, perf_id::kSensorCheck, perf_id::kScrollReversed, perf_id::kHighSpeedSwitch,
                      perf_id::kDebounce, perf_id::kDpiRestore, perf_id::kSensorHelp}) {
    EXPECT_EQ(pageOf(id), frame_id::kPerformancePage) << id;
  }
  // The lighting ids are taken as one contiguous range, so every id from kBackground through kBlue
  // must be a row of the lighting page.
  for (unsigned id = light_id::kBackground; id <= light_id::kBlue; ++id) {
    EXPECT_EQ(pageOf(id), frame_id::kLightingPage) << id;
  }
  for (unsigned id : {devset_id::kSleepTime, devset_id::kMouseFirmwareButton, devset_id::kFactoryReset,
                      devset_id::kMouseVersion, devset_id::kPairingButton}) {
    EXPECT_EQ(pageOf(id), frame_id::kDeviceSettingsPage) << id;
  }
}

// The rectangles at 1280 x 780 as the window's tables give them, for every kind of rule.
TEST_F(MainWindowTest, StandardRectanglesAtTheStandardSize) {
  DeviceMainDlg& dlg = Open();
  // Without a device the list's first model is the current one: the options of the full models.
  ASSERT_EQ(dlg.GetDeviceType(), 101);
  struct Case {
    unsigned id;
    CRect rect;
  };
  // Zero rectangles are expected literally; RectOf's (-1, -1, -1, -1) for a missing control cannot
  // match them.
  const Case cases[] = {
      {30, {0, 0, 1280, 780}},      {32, {1, 1, 1279, 50}},
      {33, {1, 730, 1279, 779}},    {47, {1, 1, 201, 779}},
      {36, {510, 10, 770, 40}},     {37, {25, 742, 185, 768}},
      {38, {365, 742, 915, 768}},   {39, {1230, 10, 1260, 40}},
      {40, {1199, 10, 1229, 40}},   {41, {0, 0, 0, 0}},
      {42, {1168, 10, 1198, 40}},   {44, {1170, 50, 1265, 80}},
      {45, {0, 0, 0, 0}},           {46, {1130, 742, 1260, 768}},
      {48, {1, 120, 191, 540}},  // seven tabs of 60: the strip of 360 grows
      {49, {10, 75, 1270, 779}},    {50, {200, 75, 1279, 730}},
      {56, {200, 75, 1279, 730}},   {57, {90, 130, 1220, 680}},
      {58, {390, 200, 890, 280}},   {59, {390, 200, 890, 280}},
      {60, {1110, 740, 1260, 770}}, {64, {230, 75, 725, 725}},
      {65, {0, 0, 0, 0}},           {67, {470, 140, 471, 730}},
      {76, {500, 210, 590, 240}},   {75, {610, 210, 700, 240}},
      {81, {653, 270, 698, 298}},   {82, {770, 160, 1270, 520}},
      {92, {0, 0, 0, 0}},           {97, {230, 75, 1230, 725}},
      {103, {260, 175, 1190, 255}}, {112, {245, 445, 1175, 481}},
      {173, {230, 75, 740, 665}},   {195, {536, 450, 562, 476}},
      {206, {568, 500, 613, 520}},  {131, {572, 192, 928, 649}},
      {155, {980, 645, 1090, 675}}, {169, {570, 666, 600, 696}},
      {210, {245, 500, 565, 600}},  {221, {245, 610, 565, 710}},
      {223, {260, 660, 370, 690}},  {231, {1095, 660, 1155, 690}},
      {238, {255, 125, 655, 205}},  {249, {255, 485, 655, 565}},
      {254, {500, 417, 630, 453}},  {251, {500, 507, 630, 543}},
  };
  for (const Case& c : cases) EXPECT_EQ(RectOf(dlg, c.id), c.rect) << "control " << c.id;
  // The close button's right edge is 20 pixels from the window's edge.
  EXPECT_EQ(1280 - RectOf(dlg, 39).right, 20);
}

TEST_F(MainWindowTest, SmallerModelsHideLiftOffAndHighSpeedAndMoveTheScrollOptionUp) {
  Plug(kWiredPid101);
  Plug(kWiredPid102);
  DeviceMainDlg& dlg = Open();
  // Both mice must be found before the first model is compared, so the worker turns run before any
  // rectangle is read.
  RunTasks();
  ASSERT_EQ(dlg.GetDeviceType(), 101);
  EXPECT_EQ(RectOf(dlg, 210), CRect(245, 500, 565, 600));
  EXPECT_EQ(RectOf(dlg, 227), CRect(725, 520, 775, 550));
  EXPECT_EQ(RectOf(dlg, 221), CRect(245, 610, 565, 710));

  // Selecting 102 and notifying the device list switches the model; rows 210 and the others below
  // then end up empty.
  dlg.SetSelectDevice(102);
  dlg.OnMessage(57, 2, 0, 0);
  ASSERT_EQ(dlg.GetDeviceType(), 102);
  for (unsigned id : {210u, 211u, 213u, 214u, 225u, 226u, 227u, 228u}) {
    EXPECT_TRUE(RectOf(dlg, id).IsRectEmpty()) << id;
  }
  // Control 221 takes over the top that 210 held, growing from (245, 610) to (245, 500) while
  // keeping its bottom at 710.
  EXPECT_EQ(RectOf(dlg, 221), CRect(245, 500, 565, 710));
  EXPECT_EQ(RectOf(dlg, 223), CRect(260, 550, 370, 580));
  EXPECT_EQ(RectOf(dlg, 233), CRect(575, 500, 885, 710));
}

TEST_F(MainWindowTest, MaximisedWindowKeepsTheFrameAtTheEdgesAndScalesThePages) {
  DeviceMainDlg& dlg = Open();
  dlg.ShowWindow(plat::SW_SHOWNORMAL);
  // Clicking control 41 maximises the window; the pump lets the resize messages reach the layout
  // before IsZoomed is asked.
  dlg.OnMessage(41, 2, 0, 0);
  Pump();
  ASSERT_TRUE(plat::IsZoomed(Hwnd()));
  Tessel::CRect client;
  dlg.GetClientRect(client);
  ASSERT_EQ(client, CRect(0, 0, 1920, 1080));  // the headless work area
  // The scale follows the height: 1080 / 780 = 1.3846.
  EXPECT_FLOAT_EQ(dlg.GetScale(), 1080.0f / 780.0f);
  // The close button keeps its 20-pixel margin and 30-pixel width unscaled: 1920 - 20 - 30 = 1870.
  EXPECT_EQ(RectOf(dlg, 39), CRect(1870, 10, 1900, 40));
  EXPECT_EQ(RectOf(dlg, 33), CRect(1, 1030, 1919, 1079));
  // The tab strip is not scaled.
  EXPECT_EQ(RectOf(dlg, 48), CRect(1, 120, 191, 540));
  // s = 1.3846: offsets from (230, 75) and sizes scaled and truncated one by one.
  EXPECT_EQ(RectOf(dlg, 98), CRect(250, 75, 506, 130));
  // Traced from (260, 175, 1190, 255): left 230 + int(30 * 1.3846 = 41.5) = 271, top 75 + int(100
  // * 1.3846 = 138.5) = 213, width int(930 * 1.3846 = 1287.7) = 1287 gives 1558, height int(80 *
  // 1.3846 = 110.8) = 110 gives 323.
  EXPECT_EQ(RectOf(dlg, 103), CRect(271, 213, 1558, 323));
  EXPECT_EQ(RectOf(dlg, 58), CRect(614, 276, 1306, 386));
  auto* title = dynamic_cast<Tessel::MControlFont*>(dlg.Control(98));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->GetFontWidth(), 24);
  auto* maximize = dynamic_cast<Tessel::MControlFont*>(dlg.Control(41));
  ASSERT_NE(maximize, nullptr);
  // Once zoomed, the maximise button shows the restore picture.
  EXPECT_NE(std::wstring(maximize->GetImagePath()).find(L"sysbtn_restore.png"), std::wstring::npos);
}

// Every visible tab lies inside the strip, so each page can be reached; without the lighting tab
// the strip keeps its standard 360 pixels.
TEST_F(MainWindowTest, TheTabStripHoldsEveryVisibleTab) {
  DeviceMainDlg& dlg = Open();
  auto* tabs = dynamic_cast<Tessel::MTabCtrl*>(dlg.Control(48));
  ASSERT_NE(tabs, nullptr);
  for (bool lighting : {true, false}) {
    SCOPED_TRACE(lighting);
    dlg.ShowLightingPage(lighting);
    const CRect strip = tabs->GetRect();
    // The strip grows by 60 per visible tab from its top at 120: seven tabs end at 540, six at
    // 480.
    EXPECT_EQ(strip, CRect(1, 120, 191, lighting ? 540 : 480));
    int visible = 0;
    for (int i = 0; i < tabs->GetItemCount(); ++i) {
      if (!tabs->IsItemVisible(i)) continue;
      ++visible;
      const CRect item = tabs->GetItemRect(i);  // clipped to the strip
      EXPECT_EQ(item.Height(), 60) << i;
      // Visible tabs stack from the strip's top in order; a hidden tab takes no slot, so the tabs
      // after it move up.
      EXPECT_EQ(item.top, strip.top + 60 * (visible - 1)) << i;
    }
    EXPECT_EQ(visible, lighting ? 7 : 6);
  }
}

TEST_F(MainWindowTest, SwitchingTheLanguageChangesTheTabsAndTitlesAtOnce) {
  DeviceMainDlg& dlg = Open();
  auto* tabs = dynamic_cast<Tessel::MTabCtrl*>(dlg.Control(48));
  auto* title = dynamic_cast<Tessel::MControlFont*>(dlg.Control(98));
  ASSERT_NE(tabs, nullptr);
  ASSERT_NE(title, nullptr);
  const std::wstring englishHome = plat::LanText(71);
  EXPECT_EQ(std::wstring(tabs->GetItemText(0)), englishHome);

  plat::CurrentLanguage = 2052;
  const std::wstring chineseHome = plat::LanText(71);
  ASSERT_NE(chineseHome, englishHome);
  // Setting CurrentLanguage alone changes nothing shown; the window rereads its texts only when
  // this message is handled, so the pump is needed.
  plat::PostMessageW(Hwnd(), DeviceMainDlg::kMsgLanguageChanged, 0, 0);
  Pump();
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(std::wstring(tabs->GetItemText(i)), plat::LanText(MainWindowTabs()[i].text)) << i;
  }
  EXPECT_EQ(std::wstring(title->GetTitle()), plat::LanText(250));
  EXPECT_EQ(dlg.Control(39)->GetTooltip(), plat::LanText(5));
  // CurrentLanguage is process-wide state, so it is put back for the tests that follow.
  plat::CurrentLanguage = plat::kLangEnglish;
}

// The whole road on the simulated mouse: found, selected, unplugged, plugged back.
TEST_F(MainWindowTest, SimulatedMouseFromTheDeviceListToThePagesAndBack) {
  std::shared_ptr<sim::SimDevice> mouse = Plug(kWiredPid101);
  mouse->SetBattery(80, 0);
  DeviceMainDlg& dlg = Open();
  // The worker is not started, so the plugged mouse is only found once these turns run.
  RunTasks();
  auto* list = dynamic_cast<Tessel::CDeviceList*>(dlg.Control(57));
  auto* tabs = dlg.Control(48);
  auto* state = dynamic_cast<Tessel::MControlFont*>(dlg.Control(45));
  auto* battery = dynamic_cast<Tessel::BatteryCtrl*>(dlg.Control(44));
  ASSERT_NE(list, nullptr);
  ASSERT_NE(state, nullptr);
  ASSERT_NE(battery, nullptr);
  EXPECT_GT(list->GetDeviceState(101), 0);
  EXPECT_TRUE(list->IsVisible());
  EXPECT_FALSE(dlg.Control(59)->IsVisible());
  EXPECT_FALSE(tabs->IsVisible());

  list->SetSelectDevice(101);
  // Notifying the device list with a selection shows the tabs, battery and state and opens tab 2.
  dlg.OnMessage(57, 2, 0, 0);
  EXPECT_TRUE(tabs->IsVisible());
  EXPECT_TRUE(battery->IsVisible());
  EXPECT_TRUE(state->IsVisible());
  EXPECT_EQ(battery->GetLevel(), 80);
  EXPECT_EQ(std::wstring(state->GetTitle()), plat::LanText(51));
  EXPECT_EQ(dlg.GetCurrentTab(), 2);

  UnplugAndAnnounce(mouse);
  // The hot-plug message only queues the after-unplug task; nothing changes on screen until
  // RunTasks executes it.
  EXPECT_THAT(dlg.QueuedTasks(), ::testing::ElementsAre(DeviceTask::AfterUnplug));
  RunTasks();
  EXPECT_FALSE(dlg.IsConnected());
  EXPECT_FALSE(tabs->IsVisible());
  EXPECT_FALSE(list->IsVisible());
  EXPECT_TRUE(dlg.Control(58)->IsVisible());
  EXPECT_TRUE(dlg.Control(59)->IsVisible());
  // Losing the device takes the window back to tab 1 with the no-device controls 58 and 59 shown.
  EXPECT_EQ(dlg.GetCurrentTab(), 1);
  EXPECT_EQ(std::wstring(state->GetTitle()), plat::LanText(50));

  // The same SimDevice object is plugged back, so the list finds model 101 again and the state
  // title returns to text 51.
  PlugAndAnnounce(mouse);
  RunTasks();
  EXPECT_TRUE(dlg.IsConnected());
  EXPECT_TRUE(list->IsVisible());
  EXPECT_GT(list->GetDeviceState(101), 0);
  EXPECT_EQ(std::wstring(state->GetTitle()), plat::LanText(51));
}

}  // namespace
}  // namespace app_test
