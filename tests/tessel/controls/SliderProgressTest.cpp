// Sliders and the progress bar.
#include <gtest/gtest.h>

#include "tessel/controls/LightSlider.h"
#include "tessel/controls/MProgress.h"
#include "tessel/controls/MSlider.h"
#include "tessel/core/Notifications.h"
#include "tests/support/PixelTestSupport.h"
#include "tests/tessel/core/TesselTestSupport.h"

namespace {

using namespace Tessel;
using tessel_test::ProbeDialog;

class SliderProgressTest : public tessel_test::TesselTest {};

TEST_F(SliderProgressTest, DraggingReportsEachNewValueThenTheRelease) {
  MSlider* slider = nullptr;
  auto d = MakeDialog(CRect(0, 0, 400, 100), [&](ProbeDialog& dlg, CRect) {
    // The window-form class "LightSlider" is used through its MSlider interface; SetProgress here
    // comes before any mouse input, and the test then checks that no notification was sent.
    slider = static_cast<MSlider*>(dlg.CreateControl(L"LightSlider", 183, CRect(0, 10, 285, 40), L"", 1, 1));
    slider->SetRange(0, 255);
    slider->SetProgress(200);
  });
  EXPECT_TRUE(d->notes.empty());
  // The thumb is 30 px wide, so the travel is 285 - 30 = 255 px for values 0..255, and value 200
  // puts the thumb's left edge at x = 200.
  EXPECT_EQ(slider->GetThumbRect(), CRect(200, 10, 230, 40));  // travel 255 px for 255 values
  Headless().MoveMouse(d->GetSafeHwnd(), CPoint(215, 25));
  Pump();
  // The press lands 15 px into the thumb; grabbing the thumb keeps the value at 200, so no
  // NOTIFY_SCROLL is sent.
  Headless().ButtonDown();  // on the thumb: the value stays
  Pump();
  EXPECT_TRUE(d->Notes(NOTIFY_SCROLL).empty());
  // Moving 100 px left keeps the 15 px grab offset, which puts the thumb's left edge at 100 and
  // sends NOTIFY_SCROLL with 100.
  Headless().MoveMouse(d->GetSafeHwnd(), CPoint(115, 25));
  Pump();
  // Past the left end the value clamps to 0, giving the second and last scroll note.
  Headless().MoveMouse(d->GetSafeHwnd(), CPoint(-50, 25));  // beyond the left end
  Pump();
  Headless().ButtonUp();
  Pump();
  const auto moves = d->Notes(NOTIFY_SCROLL);
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(moves[0].wParam, 100u);
  EXPECT_EQ(moves[1].wParam, 0u);
  // The release sends one NOTIFY_CLICKED that carries the final value.
  ASSERT_EQ(d->Notes(NOTIFY_CLICKED).size(), 1u);
  EXPECT_EQ(d->Notes(NOTIFY_CLICKED)[0].wParam, 0u);
  EXPECT_EQ(slider->GetProgress(), 0);
}

TEST_F(SliderProgressTest, ValuesStayInTheRange) {
  MSlider slider(nullptr, 1, CRect(0, 0, 130, 30));
  // A slider built directly has the range 0..10, and SetProgress clamps into it from both sides.
  EXPECT_EQ(slider.GetMax(), 10);
  slider.SetProgress(11);
  EXPECT_EQ(slider.GetProgress(), 10);
  slider.SetProgress(-1);
  EXPECT_EQ(slider.GetProgress(), 0);
  // With minimum 5 above maximum 3 the value reads 5, and the thumb sits at the left end.
  slider.SetRange(5, 3);  // an empty range holds its minimum
  EXPECT_EQ(slider.GetProgress(), 5);
  EXPECT_EQ(slider.GetThumbRect().left, 0);
  // A slider narrower than its thumb.
  MSlider narrow(nullptr, 2, CRect(0, 0, 20, 30));
  // The slider is 20 px wide, narrower than the 30 px thumb, so there is no travel and the thumb
  // stays at left 0 for any value.
  narrow.SetProgress(7);
  EXPECT_EQ(narrow.GetThumbRect().left, 0);
}

TEST_F(SliderProgressTest, ProgressBarFillsItsShareInTheAccentColour) {
  MProgress* bar = nullptr;
  auto d = MakeDialog(CRect(0, 0, 300, 100), [&](ProbeDialog& dlg, CRect) {
    bar = static_cast<MProgress*>(dlg.CreateControl(L"MProgress", 101, CRect(10, 10, 210, 30), L"", 1, 1));
  });
  bar->SetProgress(25);
  Pump();
  gfx::Surface s = Headless().Snapshot(d->GetSafeHwnd());
  // The bar is 200 px wide, so 25 of 100 fills 50 px, from x = 10 to 60: pixel 59 is in the fill
  // and pixel 61 is in the track.
  EXPECT_TRUE(gfx_test::Near(s.Row(20)[10 + 49], MProgress::kBarColor));
  EXPECT_TRUE(gfx_test::Near(s.Row(20)[10 + 51], MProgress::kTrackColor));
  // Progress clamps to the maximum of 100; a maximum of 0 is stored as 1, and the bar width stays
  // the rectangle's width of 200.
  bar->SetProgress(150);
  EXPECT_EQ(bar->GetProgress(), 100);
  bar->SetMaxProgress(0);
  EXPECT_EQ(bar->GetMaxProgress(), 1);
  EXPECT_EQ(bar->GetBarWidth(), 200);
}

}  // namespace
