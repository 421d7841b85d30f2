// The battery gauge: segments by level, the red bar, the charging bolt and its sweep, and no
// redraw for unchanged values.
#include <gtest/gtest.h>

#include "tessel/controls/BatteryCtrl.h"
#include "tessel/core/PaintManager.h"
#include "tests/support/PixelTestSupport.h"
#include "tests/tessel/core/TesselTestSupport.h"

namespace {

using namespace tessel_test;
using namespace Tessel;

// Each skin is one solid colour, so any sampled pixel shows which image drew it: the body, the
// level segments or the charging bolt.
constexpr std::uint32_t kBody = 0xFF404040, kLevel = 0xFF00FF00, kBolt = 0xFFFFFF00;

// Each test gets a 200 x 100 dialog holding battery control 44 at (10,10)-(105,40), with all three
// skins set and painted once. SetUp asserts that each setter returns 1, so a failed load stops the
// test early.
class BatteryCtrlTest : public TesselTest {
 protected:
  void SetUp() override {
    TesselTest::SetUp();
    WriteSkin("body.png", 49, 22, [](int, int) { return kBody; });
    WriteSkin("level.png", 36, 14, [](int, int) { return kLevel; });
    WriteSkin("bolt.png", 12, 20, [](int, int) { return kBolt; });
    dialog = MakeDialog(CRect(0, 0, 200, 100), [&](ProbeDialog& d, CRect) {
      battery = static_cast<BatteryCtrl*>(d.CreateControl(L"BatteryCtrl", 44, CRect(10, 10, 105, 40)));
    });
    ASSERT_NE(battery, nullptr);
    ASSERT_EQ(battery->SetImage(L"body.png", 1), 1);
    ASSERT_EQ(battery->SetBatteryIcon(L"level.png", L"bolt.png"), 1);
    Pump();
  }
  // Takes coordinates local to the control and adds the control's (10,10) offset. It takes a fresh
  // snapshot on every call, so it only shows what the last Pump painted.
  std::uint32_t At(int x, int y) { return Headless().Snapshot(dialog->GetSafeHwnd()).PixelAt(10 + x, 10 + y); }

  std::unique_ptr<ProbeDialog> dialog;
  BatteryCtrl* battery = nullptr;
};

TEST_F(BatteryCtrlTest, LevelsShowTheirSegmentsAndLowLevelsARedBar) {
  struct Case {
    int level, segments;
  } cases[] = {{100, 5}, {95, 5}, {94, 4}, {75, 4}, {74, 3}, {50, 3}, {49, 2}, {25, 2}, {24, 0}, {0, 0}, {-1, 0}};
  // The cases cover both sides of each threshold. 95 and up gives five segments, 75 gives four, 50
  // gives three and 25 gives two. Anything below 25 gives none, including -1.
  for (const Case& c : cases) {
    battery->SetBatteryInfo(c.level, 0);
    Pump();
    // The red bar is expected only for levels 0 to 24. -1 is outside that range, so it shows
    // neither segments nor red.
    const bool red = c.level >= 0 && c.level <= 24;
    // Segments 6 wide (level image 36 - 6, by 5) from x = 4 at a pitch of 8.
    for (int i = 0; i < 5; ++i) {
      // Segment i is sampled in its middle at x = 4 + 8i + 3, so segment 2 is sampled at x 23. An
      // unlit segment 0 must be red at a low level and body-coloured otherwise.
      const std::uint32_t expected = i < c.segments ? kLevel : (i == 0 && red ? 0xFFFF0000 : kBody);
      EXPECT_TRUE(gfx_test::Near(At(4 + i * 8 + 3, 10), expected))
          << "level " << c.level << " segment " << i << ": " << gfx_test::Hex(At(4 + i * 8 + 3, 10));
    }
    // (5,5) lies in the first segment's column. It must be red exactly when the level is 0 to 24,
    // and not for any other level.
    EXPECT_EQ(gfx_test::Near(At(5, 5), 0xFFFF0000), red) << "level " << c.level;
    // Segment 0 covers x 4..9 and segment 1 starts at 12, so x 10 is in the gap. Body colour there
    // shows that neither a segment nor the red bar spreads past 6 pixels.
    EXPECT_TRUE(gfx_test::Near(At(10, 10), kBody)) << "segments and the red bar are 6 wide, level " << c.level;
  }
}

TEST_F(BatteryCtrlTest, UnchangedValuesDoNotRedraw) {
  // After SetUp's paint GetUpdate reads 1. Resending the starting values (100, 0) leaves it at 1.
  // Changing only the second argument clears it to 0.
  ASSERT_EQ(battery->GetUpdate(), 1);
  battery->SetBatteryInfo(100, 0);  // the values it starts with
  EXPECT_EQ(battery->GetUpdate(), 1);
  battery->SetBatteryInfo(100, 1);
  EXPECT_EQ(battery->GetUpdate(), 0);
}

// Before charging there is no bolt. Then the level is set to 60 with the charging argument at 1.
TEST_F(BatteryCtrlTest, ChargingShowsTheBoltAndSweepsUpToTheLevelOnTheTick) {
  EXPECT_FALSE(gfx_test::Near(At(55, 15), kBolt));
  battery->SetBatteryInfo(60, 1);
  Pump();
  // The bolt right after the body, centred in the control's 30 pixels.
  EXPECT_TRUE(gfx_test::Near(At(50, 5), kBolt)) << gfx_test::Hex(At(50, 5));
  // The bolt is 12 x 20 and is centred in the control's 30 pixels of height, so it spans y 5..24
  // and x from 49 (the body's right edge) to 61. (61,24) is its far corner, and y 4 lies just
  // above it.
  EXPECT_TRUE(gfx_test::Near(At(61, 24), kBolt));
  EXPECT_FALSE(gfx_test::Near(At(55, 4), kBolt));

  PaintManager& pm = dialog->GetPaintManager();
  // With a 10-second period the timer never fires during the test, so each tick comes only from
  // the OnTick calls in the loop below.
  const unsigned id = dialog->SetMTimer(10000);  // ticked by hand
  ASSERT_NE(id, 0u);
  // The sweep starts from one lit segment.
  EXPECT_EQ(battery->GetShownSegments(), 1);
  std::vector<int> counters;
  // 155 ticks give 31 samples, one taken after every fifth tick.
  for (int tick = 1; tick <= 5 * 31; ++tick) {
    pm.OnTick(id);
    if (tick % 5 == 0) counters.push_back(battery->GetAnimationCounter());
  }
  // Every fifth tick +2, back to 0 on reaching the level.
  EXPECT_EQ(counters[0], 2);
  // Sample k reads 2(k+1), so sample 28 reads 58. The next step would reach 60, the level, and the
  // counter falls back to 0 at sample 29.
  EXPECT_EQ(counters[28], 58);
  EXPECT_EQ(counters[29], 0);
  EXPECT_EQ(counters[30], 2);
  Pump();
  // After the reset only segment 0 (x 4..9) is lit, and segment 1 (x 12..17) shows the body.
  EXPECT_TRUE(gfx_test::Near(At(7, 10), kLevel));
  EXPECT_TRUE(gfx_test::Near(At(15, 10), kBody)) << "the sweep starts again from one segment";

  // Not charging: the tick changes nothing.
  battery->SetBatteryInfo(60, 0);
  const int before = battery->GetAnimationCounter();
  for (int tick = 0; tick < 20; ++tick) pm.OnTick(id);
  // With charging off, ticks leave the counter alone. All three segments for level 60 are shown,
  // matching the 50-to-74 row of the first test's table.
  EXPECT_EQ(battery->GetAnimationCounter(), before);
  EXPECT_EQ(battery->GetShownSegments(), 3);
}

// Each setter returns 0 when a file fails to load. The painted control still shows the body and
// the level segments from SetUp, so the earlier images are kept.
TEST_F(BatteryCtrlTest, MissingImagesAreReportedAndKeepWhatWasThere) {
  EXPECT_EQ(battery->SetImage(L"nothing.png", 1), 0);
  EXPECT_EQ(battery->SetBatteryIcon(L"nothing.png", L"bolt.png"), 0);
  Pump();
  EXPECT_TRUE(gfx_test::Near(At(40, 2), kBody));
  EXPECT_TRUE(gfx_test::Near(At(7, 10), kLevel));
}

}  // namespace
