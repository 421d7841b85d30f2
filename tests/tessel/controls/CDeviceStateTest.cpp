// The connection state label: the title over the first frame of its background strip.
#include <gtest/gtest.h>

#include "tessel/controls/CDeviceState.h"
#include "tests/support/PixelTestSupport.h"
#include "tests/tessel/core/TesselTestSupport.h"

namespace {

using namespace tessel_test;
using namespace Tessel;

class CDeviceStateTest : public TesselTest {};

TEST_F(CDeviceStateTest, TitleIsDrawnCentredOverTheFirstFrame) {
  // Four frames of 40 x 30: only the first (blue) may show.
  WriteSkin("state.png", 160, 30, [](int x, int) { return x < 40 ? 0xFF2040A0u : 0xFFA02020u; });
  CDeviceState* state = nullptr;
  auto dialog = MakeDialog(CRect(0, 0, 300, 100), [&](ProbeDialog& d, CRect) {
    // The control is 200 x 30 with an empty title. Its centre column is x (20 + 220) / 2 = 120.
    state = static_cast<CDeviceState*>(d.CreateControl(L"CDeviceState", 45, CRect(20, 20, 220, 50), L""));
  });
  ASSERT_NE(state, nullptr);
  ASSERT_EQ(state->SetImage(L"state.png", 4), 1);
  Pump();
  // This untitled snapshot is the baseline. Drawing the title can then be measured as the pixels
  // that differ from it.
  gfx::Surface before = Headless().Snapshot(dialog->GetSafeHwnd());
  EXPECT_TRUE(gfx_test::Near(before.PixelAt(120, 35), 0xFF2040A0u));

  state->SetTitle(L"Connected");
  Pump();
  gfx::Surface after = Headless().Snapshot(dialog->GetSafeHwnd());
  // Counts the changed pixels inside the control and records how far left and right they reach.
  int changed = 0, minX = 1000, maxX = 0;
  for (int y = 20; y < 50; ++y)
    for (int x = 20; x < 220; ++x)
      if (after.PixelAt(x, y) != before.PixelAt(x, y)) {
        ++changed;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
      }
  // Over 20 changed pixels shows that a title was drawn. The midpoint of the changed span must be
  // within 4 pixels of x 120.
  EXPECT_GT(changed, 20);
  EXPECT_NEAR((minX + maxX) / 2, 120, 4) << "centred";
}

}  // namespace
