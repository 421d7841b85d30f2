// The lighting page on the headless window: what each control stores in the active profile's
// lighting rows, what it shows and hides, and that lighting never reaches the mouse.
#include <gmock/gmock.h>

#include "app/MainWindowIds.h"
#include "app/MainWindowLayout.h"
#include "app/pages/LightingPage.h"
#include "app/pages/LightingPageIds.h"
#include "tessel/controls/CArea.h"
#include "tessel/controls/CColorButton.h"
#include "tessel/controls/MComboBox.h"
#include "tessel/controls/MEdit.h"
#include "tessel/controls/MSlider.h"
#include "platform/window/DesktopScale.h"
#include "tests/app/MainWindowFixture.h"

namespace app_test {
namespace {

using ::testing::ElementsAre;

// Notification code passed to OnMessage to stand in for a click.
constexpr unsigned kClicked = 2;
// Notification code sent to a colour edit after its text changed; the handler clamps and stores
// the value at once.
constexpr unsigned kTextChanged = 26;

class LightingPageTest : public MainWindowTest {
 protected:
  // Opens the window at 1280×780 unless a rectangle is given. The written reports are cleared once
  // the page is shown, so later checks only see what the page's own controls send.
  DeviceMainDlg& OpenPage(Tessel::CRect rect = Tessel::CRect(0, 0, 1280, 780)) {
    mouse = Plug(kWiredPid101);
    DeviceMainDlg& dlg = Open(rect);
    RunTasks();
    dlg.OnMessage(frame_id::kDeviceList, kClicked, 0, 0);
    RunTasks();
    EXPECT_TRUE(dlg.ShowTabItem(frame_id::kLightingTab));
    Pump();
    mouse->ClearWrittenReports();
    return dlg;
  }

  // A missing row fails the test but still returns a default-constructed LightData, so the caller
  // keeps running.
  LightData Row(int mode) {
    LightData row;
    EXPECT_TRUE(store.GetLight(dialog->GetProfileId(), mode, row));
    return row;
  }
  bool Shown(unsigned id) { return dialog->Control(id)->IsVisible() != 0; }
  int BackgroundHeight() { return dialog->Control(light_id::kBackground)->GetRect().Height(); }
  Tessel::MComboBox* Modes() { return dynamic_cast<Tessel::MComboBox*>(dialog->Control(light_id::kMode)); }
  // Items in the mode combo carry the mode number as their data. The click notification is what
  // makes the page store the mode and lay out its controls.
  void ChooseMode(int mode) {
    Modes()->SelectData(mode);
    dialog->OnMessage(light_id::kMode, kClicked, 0, 0);
    Pump();
  }
  // Clicks through the headless backend at the centre of the control, so the control's own mouse
  // handling runs. A slider clicked this way lands near the middle of its range.
  void Click(Tessel::MControl* control) {
    const Tessel::CPoint c = control->GetRect().CenterPoint();
    plat::GetHeadlessBackend()->Click(Hwnd(), plat::POINT{c.x, c.y});
    Pump();
  }

  std::shared_ptr<sim::SimDevice> mouse;
};

TEST_F(LightingPageTest, ANewProfileShowsSevenModesWithTheSpectrumCycle) {
  DeviceMainDlg& dlg = OpenPage();
  ASSERT_EQ(Modes()->GetItemCount(), 7);
  // A new profile starts in mode 3, out of seven modes.
  EXPECT_EQ(Modes()->GetCurData(), 3);
  EXPECT_EQ(Modes()->GetItemText(Modes()->GetCurSel()), plat::LanText(283));
  EXPECT_TRUE(Shown(light_id::kBrightness));
  EXPECT_TRUE(Shown(light_id::kSpeed));
  EXPECT_FALSE(Shown(light_id::kRed));
  EXPECT_EQ(BackgroundHeight(), 330);
  EXPECT_EQ(dlg.GetLightMode(), 3);
}

TEST_F(LightingPageTest, ModesShowTheirControlsAndTheBackgroundSurvivesTheLayout) {
  DeviceMainDlg& dlg = OpenPage();
  const struct {
    int mode;
    bool brightness, speed, colour;
    int height;
  } cases[] = {{0, false, false, false, 150}, {1, true, false, true, 590}, {3, true, true, false, 330}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    ChooseMode(c.mode);
    EXPECT_EQ(Shown(light_id::kBrightness), c.brightness);
    EXPECT_EQ(Shown(light_id::kSpeed), c.speed);
    EXPECT_EQ(Shown(light_id::kRed), c.colour);
    EXPECT_EQ(Shown(light_id::kFirstPreset), c.colour);
    EXPECT_EQ(BackgroundHeight(), c.height);
    EXPECT_EQ(store.GetActiveLightMode(dlg.GetProfileId()), c.mode);
    // A layout pass (maximise, another device selected) keeps it.
    dlg.UISize(dlg.GetClientRectCached());
    EXPECT_EQ(BackgroundHeight(), c.height);
  }
  // After the loop the mode is 3. At 1560×1560 its 330-high background doubles to 660.
  dlg.UISize(Tessel::CRect(0, 0, 1560, 1560));
  EXPECT_EQ(BackgroundHeight(), 660);  // the last mode, at twice the size
}

// On a desktop at 200 % the window opens enlarged: the background stays where the layout put it,
// at the enlarged page origin, whatever the mode makes of its height.
TEST_F(LightingPageTest, TheBackgroundStaysAtTheEnlargedPageOrigin) {
  // Screen and scale are set before opening, so ScaledFirstWindowRect returns the enlarged
  // first-window rectangle.
  plat::GetHeadlessBackend()->SetScreen(3840, 2160);
  plat::GetHeadlessBackend()->SetScale(2.0);
  const plat::RECT r = plat::ScaledFirstWindowRect(plat::RECT{0, 0, kLayoutWidth, kLayoutHeight});
  OpenPage(Tessel::CRect(r.left, r.top, r.right, r.bottom));
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    ChooseMode(mode);
    const Tessel::CRect background = dialog->Control(light_id::kBackground)->GetRect();
    // A tolerance of 2 allows for rounding when the page origin is scaled by 2.
    EXPECT_NEAR(background.left, 2 * kPageOriginX, 2);
    EXPECT_NEAR(background.top, 2 * kPageOriginY, 2);
  }
}

TEST_F(LightingPageTest, ColoursFromPresetsHueAndEditsAreStoredAsTwentyFourBits) {
  DeviceMainDlg& dlg = OpenPage();
  ChooseMode(2);
  auto edit = [&](unsigned id) { return dynamic_cast<Tessel::MEdit*>(dlg.Control(id)); };

  // Control 190 is a preset colour button, used by its raw id.
  Click(dlg.Control(190));
  EXPECT_EQ(edit(light_id::kRed)->GetEditText(), L"0");
  EXPECT_EQ(edit(light_id::kGreen)->GetEditText(), L"12");
  EXPECT_EQ(edit(light_id::kBlue)->GetEditText(), L"255");
  // Red is packed into the low byte. The edits 0, 12 and 255 give 255 << 16 | 12 << 8 | 0 =
  // 0xFF0C00.
  EXPECT_EQ(Row(2).color_value, 0xFF0C00);
  EXPECT_EQ(dynamic_cast<Tessel::CArea*>(dlg.Control(light_id::kPreview))->GetColor(), 0xFF0C00u);

  // The hue bar: every hue is saturated and stored without the bar's alpha byte.
  Click(dlg.Control(light_id::kHueBar));
  // The hue bar's pick must be stored within 24 bits, with no alpha.
  const int hue = Row(2).color_value;
  EXPECT_GE(hue, 0);
  EXPECT_LE(hue, 0xFFFFFF);
  const int r = hue & 0xFF, g = (hue >> 8) & 0xFF, b = (hue >> 16) & 0xFF;
  // A hue counts as saturated here when its largest and smallest channels differ by at least 200.
  EXPECT_GE(std::max({r, g, b}) - std::min({r, g, b}), 200) << std::hex << hue << " turned grey";
  // Taking a colour from the hue bar clears the preset button's check.
  EXPECT_EQ(dynamic_cast<Tessel::CColorButton*>(dlg.Control(190))->GetCheck(), 0);

  edit(light_id::kRed)->SetEditText(L"300");
  dlg.OnMessage(light_id::kRed, kTextChanged, 0, 0);
  // A red value over 255 is clamped in the edit as soon as the text changes, and the clamped value
  // is what gets stored.
  EXPECT_EQ(edit(light_id::kRed)->GetEditText(), L"255");
  EXPECT_EQ(Row(2).color_value & 0xFF, 255);

  // Tasks are drained first, so an empty report list means no queued task wrote lighting to the
  // mouse.
  RunTasks();
  EXPECT_TRUE(mouse->WrittenReports().empty()) << "lighting is stored only";
}

TEST_F(LightingPageTest, BrightnessIsStoredInTheActiveModeOnRelease) {
  DeviceMainDlg& dlg = OpenPage();
  auto* brightness = dynamic_cast<Tessel::MSlider*>(dlg.Control(light_id::kBrightness));
  ASSERT_NE(brightness, nullptr);
  Click(brightness);
  // A click at the slider's centre is stored in mode 3, the active mode. Mode 4's row keeps 255,
  // and only a Lighting task is queued.
  EXPECT_EQ(Row(3).brightness, brightness->GetProgress());
  EXPECT_NEAR(brightness->GetProgress(), 128, 10);
  EXPECT_EQ(Row(4).brightness, 255) << "other modes keep theirs";
  EXPECT_THAT(dlg.QueuedTasks(), ElementsAre(DeviceTask::Lighting));
}

TEST_F(LightingPageTest, RereadOnlyOnYes) {
  // The box answer is switched from 2 to 1. Only an answer of 1 queues RestoreDefaults and sets
  // the refresh flags to 4.
  int answer = 2;
  hooks.messageBox = [&](plat::HWND, const std::wstring&, const std::wstring&, int) { return answer; };
  DeviceMainDlg& dlg = OpenPage();
  dlg.OnMessage(light_id::kReread, kClicked, 0, 0);
  EXPECT_TRUE(dlg.QueuedTasks().empty());
  answer = 1;
  dlg.OnMessage(light_id::kReread, kClicked, 0, 0);
  EXPECT_THAT(dlg.QueuedTasks(), ElementsAre(DeviceTask::RestoreDefaults));
  EXPECT_EQ(dlg.GetRefreshFlags(), 4);
}

TEST_F(LightingPageTest, ModeNamesFollowTheLanguage) {
  OpenPage();
  plat::CurrentLanguage = plat::kLangChinese;
  // The language change arrives as a posted message, and Pump delivers it.
  plat::PostMessageW(Hwnd(), DeviceMainDlg::kMsgLanguageChanged, 0, 0);
  Pump();
  EXPECT_EQ(Modes()->GetItemText(0), plat::LanText(280));
  // CurrentLanguage is global, so it is reset for the tests that follow.
  plat::CurrentLanguage = plat::kLangEnglish;
}

}  // namespace
}  // namespace app_test
