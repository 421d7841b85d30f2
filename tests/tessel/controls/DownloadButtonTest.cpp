// The download button: the progress tint while a download runs.
#include <gtest/gtest.h>

#include "tessel/controls/DownloadButton.h"
#include "tessel/core/MPanel.h"
#include "tessel/core/Manager.h"
#include "tests/support/PixelTestSupport.h"
#include "tests/tessel/core/TesselTestSupport.h"

namespace {

using namespace tessel_test;
using namespace Tessel;

class DownloadButtonTest : public TesselTest {};

TEST_F(DownloadButtonTest, TheProgressTintsThePartUpToIt) {
  // A 160-pixel-wide skin cut into 4 frames gives 40-pixel frames, all the same dark grey, so any
  // other colour on the button can only come from the progress tint or the icon.
  WriteSkin("button.png", 160, 30, [](int, int) { return 0xFF303030u; });
  // The 64 by 16 icon strip cut into 4 frames gives 16-pixel frames; only the first (x below 16)
  // is white, so white at the probe point shows that frame 0 is the one drawn.
  WriteSkin("icon.png", 64, 16, [](int x, int) { return x < 16 ? 0xFFFFFFFFu : 0xFF000000u; });
  DownloadButton* button = nullptr;
  // The button sits in a panel inside the dialog, at x 20 to 220 and y 20 to 50 in the dialog's
  // client area.
  auto dialog = MakeDialog(CRect(0, 0, 300, 100), [&](ProbeDialog& d, CRect) {
    auto* panel = new MPanel(&d, 50, CRect(0, 0, 300, 100));
    d.GetPaintManager().AddControl(panel, 1);
    button =
        static_cast<DownloadButton*>(panel->CreateControl(L"DownloadButton", 61, CRect(20, 20, 220, 50), L"", 1, 1));
  });
  ASSERT_NE(button, nullptr);
  ASSERT_EQ(button->SetImage(L"button.png", 4), 1);
  ASSERT_EQ(button->SetIconImage(L"icon.png", 4), 1);
  button->SetFrameSize(6);
  EXPECT_EQ(button->GetCorner(), 6);
  Pump();
  // Samples row 23, three pixels below the button's top edge.
  auto at = [&](int x) { return Headless().Snapshot(dialog->GetSafeHwnd()).PixelAt(x, 23); };
  EXPECT_TRUE(gfx_test::Near(Headless().Snapshot(dialog->GetSafeHwnd()).PixelAt(20 + 8 + 4, 35), 0xFFFFFFFF))
      << "the icon's first frame";
  // 50 of 100 on a button spanning x 20 to 220 puts the boundary near x 120, so x 100 should be
  // tinted and x 180 should not.
  button->SetDownloadProcess(50);
  Pump();
  EXPECT_FALSE(gfx_test::Near(at(100), 0xFF303030, 8)) << "tinted up to the middle";
  EXPECT_TRUE(gfx_test::Near(at(180), 0xFF303030)) << "not beyond";
  // 150 is past the top of the range; the getter reads back 100, and a finished download draws no
  // tint at all.
  button->SetDownloadProcess(150);
  EXPECT_EQ(button->GetDownloadProcess(), 100);
  Pump();
  EXPECT_TRUE(gfx_test::Near(at(100), 0xFF303030)) << "finished: no tint";
}

}  // namespace
