// The key tip window: placement above its point, repaints only for new content, its look and
// the hide timer.
#include "platform/window/ShowCommand.h"
#include "tessel/controls/CKeyboardTips.h"
#include "tests/support/PixelTestSupport.h"
#include "tests/tessel/controls/MouseControlsTestSupport.h"

namespace mouse_controls_test {
namespace {

using Tessel::CKeyboardTips;

class CKeyboardTipsTest : public MouseControlsTest {};

TEST_F(CKeyboardTipsTest, SitsCentredAboveItsPointAndRepaintsOnlyForNewContent) {
  CKeyboardTips tips;
  // CreateTips with a null parent must return a non-null handle.
  ASSERT_NE(tips.CreateTips(nullptr), nullptr);
  tips.ShowWindow(plat::SW_SHOWNOACTIVATE);
  // New content returns 1.
  EXPECT_EQ(tips.SetAirBladderMsg(L"Ctrl", L"Left", L"", plat::POINT{500, 400}), 1);
  Pump();
  CRect r;
  tips.GetWindowRect(r);
  // The window is 190 x 100. It is centred on x 500 (500 - 95 = 405), and its bottom sits on the
  // point's y of 400, so its top is 300.
  EXPECT_EQ(r, CRect(405, 300, 595, 400));
  // The paint count is recorded so that resending the same text and point can be shown to add no
  // paint.
  const int paints = tips.GetPaintCount();
  EXPECT_GT(paints, 0);
  tips.SetAirBladderMsg(L"Ctrl", L"Left", L"", plat::POINT{500, 400});
  Pump();
  EXPECT_EQ(tips.GetPaintCount(), paints);
  // An empty title keeps the window where it was.
  tips.SetAirBladderMsg(L"", L"x", L"y", plat::POINT{100, 100});
  tips.GetWindowRect(r);
  EXPECT_EQ(r.TopLeft(), CPoint(405, 300));
  EXPECT_EQ(tips.GetLine2(), L"y");
}

TEST_F(CKeyboardTipsTest, ADarkBoxWithAGreyBorderThatTimer10Hides) {
  CKeyboardTips tips;
  ASSERT_NE(tips.CreateTips(nullptr), nullptr);
  tips.SetAirBladderMsg(L"Shift", L"A", L"B", plat::POINT{300, 300});
  tips.ShowWindow(plat::SW_SHOWNOACTIVATE);
  Pump();
  const gfx::Surface shot = Headless().Snapshot(tips.GetSafeHwnd());
  // Row 0 is the border colour, and row 95 is the dark fill of the 100-pixel box. Both are checked
  // within a tolerance of 1.
  EXPECT_TRUE(gfx_test::Near(shot.Row(0)[50], 0xFF505050, 1)) << gfx_test::Hex(shot.Row(0)[50]);
  EXPECT_TRUE(gfx_test::Near(shot.Row(95)[5], 0xFF141414, 1)) << gfx_test::Hex(shot.Row(95)[5]);
  // With a 1500 ms hide timer, the window is still visible at 1400 ms and hidden by 1600 ms.
  tips.SetTimer(CKeyboardTips::kHideTimer, 1500);
  Advance(1400);
  EXPECT_EQ(tips.IsWindowVisible(), 1);
  Advance(200);
  EXPECT_EQ(tips.IsWindowVisible(), 0);
}

}  // namespace
}  // namespace mouse_controls_test
