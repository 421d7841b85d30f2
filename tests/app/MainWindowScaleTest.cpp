// The main window on a desktop scaled to 100, 150 and 200 %: a process that is not DPI aware gets
// a window enlarged by the scale, laid out, lettered and clicked at that scale.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>

#include "app/DeviceMainDlg.h"
#include "app/MainWindowIds.h"
#include "app/MainWindowLayout.h"
#include "platform/window/DesktopScale.h"
#include "platform/window/Screen.h"
#include "platform/window/Window.h"
#include "tessel/core/MControlFont.h"
#include "tests/app/MainWindowFixture.h"

namespace app_test {
namespace {

using Tessel::CRect;

class MainWindowScaleTest : public MainWindowTest, public ::testing::WithParamInterface<double> {
 protected:
  DeviceMainDlg& OpenScaled() {
    plat::GetHeadlessBackend()->SetScreen(3840, 2160);
    plat::GetHeadlessBackend()->SetScale(GetParam());
    const plat::RECT r = plat::ScaledFirstWindowRect(plat::RECT{0, 0, kLayoutWidth, kLayoutHeight});
    return Open(CRect(r.left, r.top, r.right, r.bottom));
  }
  int Scaled(int value) const { return static_cast<int>(std::lround(value * GetParam())); }
};

TEST_P(MainWindowScaleTest, TheWindowItsControlsAndTheirTextGrowWithTheScale) {
  ASSERT_FALSE(plat::IsProcessDPIAware());
  // Where everything sits at 100 %, pages' own placing included.
  struct Placed {
    CRect rect;
    int font;  // the pixel size the text is drawn at
  };
  std::map<unsigned, Placed> at1;
  {
    plat::GetHeadlessBackend()->SetScale(1.0);
    DeviceMainDlg& dlg = Open();
    for (const LayoutRow& row : MainWindowRows()) {
      Tessel::MControl* control = dlg.Control(row.id);
      if (control == nullptr) continue;
      auto* font = dynamic_cast<Tessel::MControlFont*>(control);
      at1[row.id] = {control->GetRect(), font != nullptr ? static_cast<int>(font->GetFont().GetSize()) : 0};
    }
    dialog.reset();
  }

  DeviceMainDlg& dlg = OpenScaled();
  const double s = GetParam();
  EXPECT_DOUBLE_EQ(plat::GetWindowScale(), s);
  CRect client;
  dlg.GetClientRect(client);
  EXPECT_EQ(client, CRect(0, 0, Scaled(1280), Scaled(780)));

  // Every control sits where it sits at 100 %, times the scale (rounding: a pixel or two), and
  // its text is that much larger.
  int compared = 0;
  for (const auto& [id, placed] : at1) {
    if (placed.rect.IsRectEmpty()) continue;
    Tessel::MControl* control = dlg.Control(id);
    ASSERT_NE(control, nullptr) << id;
    const CRect r = control->GetRect();
    EXPECT_NEAR(r.left, placed.rect.left * s, 2) << id;
    EXPECT_NEAR(r.top, placed.rect.top * s, 2) << id;
    EXPECT_NEAR(r.right, placed.rect.right * s, 2) << id;
    EXPECT_NEAR(r.bottom, placed.rect.bottom * s, 2) << id;
    auto* font = dynamic_cast<Tessel::MControlFont*>(control);
    if (font != nullptr && placed.font > 0) {
      EXPECT_NEAR(font->GetFont().GetSize(), placed.font * s, 1) << id;
    }
    ++compared;
  }
  EXPECT_GT(compared, 50);
}

TEST_P(MainWindowScaleTest, ClicksLandOnTheControlsAtTheirScaledPlace) {
  DeviceMainDlg& dlg = OpenScaled();
  dlg.ShowWindow(plat::SW_SHOWNORMAL);
  Pump();
  // The close button: 30 x 30 at (1230, 10) at 100 %; closing ends the program.
  const CRect close = dlg.Control(frame_id::kCloseButton)->GetRect();
  EXPECT_NEAR(close.CenterPoint().x, 1245 * GetParam(), 1);
  if (GetParam() > 1.0) {
    // Where the button would be at 100 % there is none now.
    plat::GetHeadlessBackend()->Click(Hwnd(), plat::POINT{1245, 25});
    Pump();
    EXPECT_TRUE(exitCodes.empty());
  }
  plat::GetHeadlessBackend()->Click(Hwnd(), plat::POINT{Scaled(1245), Scaled(25)});
  Pump();
  EXPECT_EQ(exitCodes, std::vector<int>{0});
}

INSTANTIATE_TEST_SUITE_P(DesktopScales, MainWindowScaleTest, ::testing::Values(1.0, 1.5, 2.0));

// A scale the screen cannot hold: the window shrinks evenly to the work area and the frame with
// it, so nothing falls off the screen.
TEST_F(MainWindowTest, AWindowTooLargeForTheScreenShrinksToItsWorkArea) {
  plat::GetHeadlessBackend()->SetScreen(2560, 1440, 192, plat::RECT{0, 0, 2560, 1400});
  const plat::RECT r = plat::ScaledFirstWindowRect(plat::RECT{0, 0, kLayoutWidth, kLayoutHeight});
  EXPECT_EQ(plat::RectHeight(r), 1400);
  EXPECT_EQ(plat::RectWidth(r), 2297);  // 1280 x 1400 / 780
  DeviceMainDlg& dlg = Open(CRect(r.left, r.top, r.right, r.bottom));
  const CRect close = dlg.Control(frame_id::kCloseButton)->GetRect();
  EXPECT_LE(close.right, 2297);
  EXPECT_GT(close.left, 2297 - 100);
  EXPECT_NEAR(close.Width(), 30 * 1400.0 / 780.0, 1);
}

}  // namespace
}  // namespace app_test
