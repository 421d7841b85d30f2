// The DPI slider: its value, dragging (also by the animation tick outside the control) and the
// wheel.
#include "tessel/controls/DPISlider.h"
#include "tessel/core/Notifications.h"
#include "tests/tessel/controls/MouseControlsTestSupport.h"

namespace mouse_controls_test {
namespace {

using Tessel::DPISlider;

constexpr CRect kRect(20, 200, 1020, 280);
constexpr int kTrackLeft = kRect.left + 80;
constexpr int kTrackWidth = 756;

class DPISliderTest : public MouseControlsTest {
 protected:
  DPISlider* MakeSlider() {
    WriteSkin("dpi_thumb.png", 32, 13, [](int x, int) { return x < 16 ? 0xFFFFFFFFu : 0xFF49FFE6u; });
    DPISlider* s = Make<DPISlider>(L"DPISlider", kRect);
    if (s != nullptr) {
      EXPECT_EQ(s->SetImage(L"dpi_thumb.png", 2), 1);
    }
    Pump();
    return s;
  }
  // The window x at which the thumb stands for position p (range 239).
  static int XOf(int p) { return kTrackLeft + (kTrackWidth * p + 238) / 239; }
};

TEST_F(DPISliderTest, SetProgressIgnoresNegativeAndUnchangedPositions) {
  DPISlider* s = MakeSlider();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GetProgress(), 1);
  EXPECT_EQ(s->SetProgress(16), 15);
  EXPECT_EQ(s->GetProgress(), 16);
  Pump();
  ASSERT_EQ(s->GetUpdate(), 1);
  s->SetProgress(0);  // offset -1
  EXPECT_EQ(s->GetProgress(), 16);
  s->SetProgress(16);
  EXPECT_EQ(s->GetUpdate(), 1) << "the same value must not redraw";
  s->SetProgress(17);
  EXPECT_EQ(s->GetUpdate(), 0);
  // Past the maximum the slider stops at it, not one step beyond.
  s->SetProgress(900);
  EXPECT_EQ(s->GetProgress(), 240);
  EXPECT_TRUE(m_dialog->notes.empty()) << "setting the value is not a user action";
}

TEST_F(DPISliderTest, TheThumbStandsOverItsPosition) {
  DPISlider* s = MakeSlider();
  s->SetProgress(120);  // position 119 of 239: the middle of the track
  const CRect thumb = s->GetThumbRect();
  EXPECT_EQ(thumb.Width(), 16);
  EXPECT_EQ(thumb.Height(), 13);
  EXPECT_EQ(thumb.top, kRect.top + 50);
  EXPECT_NEAR((thumb.left + thumb.right) / 2, kTrackLeft + kTrackWidth * 119 / 239, 1);
  s->SetMaxProgress(1);  // an empty range keeps the thumb at the track's start
  EXPECT_EQ((s->GetThumbRect().left + s->GetThumbRect().right) / 2, kTrackLeft);
}

TEST_F(DPISliderTest, DraggingReportsEveryNewValueAndTheReleaseSends2) {
  DPISlider* s = MakeSlider();
  Press(CPoint(XOf(40), kRect.top + 55));
  EXPECT_TRUE(s->IsDragging());
  EXPECT_EQ(s->GetProgress(), 41);
  ASSERT_EQ(Notes(Tessel::NOTIFY_SCROLL).size(), 1u);
  EXPECT_EQ(Notes(Tessel::NOTIFY_SCROLL)[0].wParam, 41u);
  Move(CPoint(XOf(100), kRect.top + 55));
  EXPECT_EQ(Notes(Tessel::NOTIFY_SCROLL).back().wParam, 101u);
  Move(CPoint(XOf(100), kRect.top + 20));  // same x: no new value
  EXPECT_EQ(Notes(Tessel::NOTIFY_SCROLL).size(), 2u);
  Release(CPoint(XOf(100), kRect.top + 55));
  EXPECT_FALSE(s->IsDragging());
  ASSERT_EQ(Notes(Tessel::NOTIFY_CLICKED).size(), 1u);
  EXPECT_EQ(Notes(Tessel::NOTIFY_CLICKED)[0].wParam, 0u);
  EXPECT_EQ(s->GetProgress(), 101);
}

TEST_F(DPISliderTest, TheTickFollowsTheCursorOutsideOnlyAfter60Ms) {
  DPISlider* s = MakeSlider();
  Press(CPoint(XOf(10), kRect.top + 55));
  ASSERT_TRUE(s->IsDragging());
  // The cursor leaves the window to the right: the track end.
  Headless().MoveMouse(plat::POINT{3000, 300});
  m_clock.Advance(std::chrono::milliseconds(50));
  s->OnTimer();
  EXPECT_EQ(s->GetProgress(), 11);
  m_clock.Advance(std::chrono::milliseconds(20));
  s->OnTimer();
  EXPECT_EQ(s->GetProgress(), 240);
  Release(CPoint(XOf(10), kRect.top + 55));
  m_clock.Advance(std::chrono::milliseconds(100));
  Headless().MoveMouse(plat::POINT{0, 0});
  s->OnTimer();
  EXPECT_EQ(s->GetProgress(), 11) << "no tick moves the thumb after the release";
}

TEST_F(DPISliderTest, TheWheelChangesNothing) {
  DPISlider* s = MakeSlider();
  s->SetProgress(50);
  Move(CPoint(XOf(100), kRect.top + 55));
  Headless().Wheel(-120);
  Pump();
  EXPECT_EQ(s->GetProgress(), 50);
  EXPECT_TRUE(Notes(Tessel::NOTIFY_SCROLL).empty());
}

}  // namespace
}  // namespace mouse_controls_test
