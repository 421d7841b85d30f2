// Balloon messages: placement, the repeated message, the hide timer and showing by mode.
#include <gtest/gtest.h>

#include "platform/window/Window.h"
#include "tessel/core/MAirBladder.h"
#include "tessel/core/PaintManager.h"
#include "tests/tessel/core/TesselTestSupport.h"

namespace {

using namespace tessel_test;
using namespace Tessel;

class MAirBladderTest : public TesselTest {
 protected:
  // The balloon background skin is written before the dialog is made.
  void SetUp() override {
    TesselTest::SetUp();
    WriteSkin("img_tip_bk.png", 20, 20, [](int, int) { return 0xE0202020u; });
    m_dialog = MakeDialog(CRect(100, 100, 500, 400));
  }
  // The dialog is destroyed before the base teardown runs.
  void TearDown() override {
    m_dialog.reset();
    TesselTest::TearDown();
  }
  PaintManager& Pm() { return m_dialog->GetPaintManager(); }
  // The balloon window belongs to the paint manager's air bladder, and each call looks it up again
  // from there.
  plat::HWND Balloon() { return Pm().GetAirBladder()->GetSafeHwnd(); }
  std::unique_ptr<ProbeDialog> m_dialog;
};

TEST_F(MAirBladderTest, IdenticalMessageNeitherMovesNorRepaintsNorRestartsTheTimer) {
  const plat::POINT at{300, 250};
  // Both calls return 1 on success; ShowAirBladder must name the same mode as the message.
  ASSERT_EQ(Pm().SetAirBladderMsg(L"DPI saved", at, AIRBLADDER_TYPE_NORMAL, AIRBLADDER_MODE_BELOW), 1);
  ASSERT_EQ(Pm().ShowAirBladder(1, AIRBLADDER_MODE_BELOW), 1);
  CRect first;
  plat::GetWindowRect(Balloon(), first);
  // BELOW puts the balloon's top at the point's y and its left 25 px left of the point.
  EXPECT_EQ(first.left, 300 - 25);  // below the point
  EXPECT_EQ(first.top, 250);
  EXPECT_GT(first.Width(), 40);
  // The paint count is read before the repeat, so a repaint caused by the repeat would show as a
  // change.
  const int paints = Pm().GetAirBladder()->GetPaintCount();
  Advance(3000);
  EXPECT_EQ(Pm().SetAirBladderMsg(L"DPI saved", at, AIRBLADDER_TYPE_NORMAL, AIRBLADDER_MODE_BELOW), 1);
  EXPECT_EQ(Pm().GetAirBladder()->GetPaintCount(), paints);
  CRect again;
  plat::GetWindowRect(Balloon(), again);
  EXPECT_EQ(again, first);
  // 3000 + 2100 = 5100 ms after the first message; if the repeat had restarted the timer, the
  // balloon would stay visible until about 8000 ms.
  Advance(2100);  // 5000 ms after the first message, not after the repeat
  EXPECT_FALSE(plat::IsWindowVisible(Balloon()));
}

// AIRBLADDER_TYPE_STAY is still visible after 6 s, and ABOVE puts the balloon's bottom at the
// point's y.
TEST_F(MAirBladderTest, TypeFourStaysOthersHideAfterFiveSeconds) {
  Pm().SetAirBladderMsg(L"stays", plat::POINT{300, 250}, AIRBLADDER_TYPE_STAY, AIRBLADDER_MODE_ABOVE);
  Pm().ShowAirBladder(1, AIRBLADDER_MODE_ABOVE);
  Advance(6000);
  EXPECT_TRUE(plat::IsWindowVisible(Balloon()));
  CRect r;
  plat::GetWindowRect(Balloon(), r);
  EXPECT_EQ(r.bottom, 250);  // above the point
  // A new NORMAL message starts its own 5 s timer: the balloon is visible at 4900 ms and hidden by
  // 5100 ms.
  Pm().SetAirBladderMsg(L"goes", plat::POINT{300, 250}, AIRBLADDER_TYPE_NORMAL, AIRBLADDER_MODE_RIGHT);
  Advance(4900);
  EXPECT_TRUE(plat::IsWindowVisible(Balloon()));
  Advance(200);
  EXPECT_FALSE(plat::IsWindowVisible(Balloon()));
}

TEST_F(MAirBladderTest, HidingABalloonOfAnotherModeIsRefused) {
  // Showing fails with 0 while there is no message yet.
  EXPECT_EQ(Pm().ShowAirBladder(1, AIRBLADDER_MODE_BELOW), 0);  // no balloon yet
  Pm().SetAirBladderMsg(L"tip", plat::POINT{300, 250}, AIRBLADDER_TYPE_STAY, AIRBLADDER_MODE_BELOW);
  ASSERT_EQ(Pm().ShowAirBladder(1, AIRBLADDER_MODE_BELOW), 1);
  // Hiding with a mode other than the shown one returns 0 and leaves the balloon up; the matching
  // mode hides it and returns 1.
  EXPECT_EQ(Pm().ShowAirBladder(0, AIRBLADDER_MODE_RIGHT), 0);
  EXPECT_TRUE(plat::IsWindowVisible(Balloon()));
  EXPECT_EQ(Pm().ShowAirBladder(0, AIRBLADDER_MODE_BELOW), 1);
  EXPECT_FALSE(plat::IsWindowVisible(Balloon()));
  // A null message is refused with 0.
  EXPECT_EQ(Pm().SetAirBladderMsg(nullptr, plat::POINT{300, 250}, AIRBLADDER_TYPE_STAY, AIRBLADDER_MODE_BELOW), 0);
}

TEST_F(MAirBladderTest, LinesMakeTheBalloonTaller) {
  Pm().SetAirBladderMsg(L"one line", plat::POINT{300, 250}, AIRBLADDER_TYPE_STAY, AIRBLADDER_MODE_RIGHT);
  CRect one;
  plat::GetWindowRect(Balloon(), one);
  Pm().SetAirBladderMsg(L"one line\ntwo\nthree", plat::POINT{300, 250}, AIRBLADDER_TYPE_STAY, AIRBLADDER_MODE_RIGHT);
  CRect three;
  plat::GetWindowRect(Balloon(), three);
  EXPECT_EQ(Pm().GetAirBladder()->GetLineCount(), 3);
  // Height is lines times line height plus 20 px, so the one-line height minus 20 gives the line
  // height and three lines give 3 × line + 20; RIGHT puts the top-left corner at the point.
  const int line = one.Height() - 20;
  EXPECT_GT(line, 5);
  EXPECT_EQ(three.Height(), 3 * line + 20);
  EXPECT_EQ(three.TopLeft(), CPoint(300, 250));
}

}  // namespace
