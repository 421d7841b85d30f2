// The paint manager: window timers and their ids, the overlay progress animation, the image
// cache, wheel notches, Tab navigation, the caption drag, redraw bookkeeping and the tooltip.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/gfx/Graphics.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Paint.h"
#include "platform/window/VirtualKeys.h"
#include "tessel/core/MControlFont.h"
#include "tessel/core/MTooltipWnd.h"
#include "tessel/core/PaintManager.h"
#include "tests/tessel/core/TesselTestSupport.h"

namespace {

using namespace tessel_test;
using namespace Tessel;

// DialogWith adds one top-level probe per rect, with ids 1, 2, ... in order, and returns them
// through probes in that same order.
class PaintManagerTest : public TesselTest {
 protected:
  // A dialog with top-level probes at the given rects (ids 1, 2, ...).
  std::unique_ptr<ProbeDialog> DialogWith(const std::vector<CRect>& rects, std::vector<ProbeControl*>& probes) {
    return MakeDialog(CRect(100, 100, 500, 400), [&](ProbeDialog& d, CRect) {
      unsigned id = 1;
      for (const CRect& r : rects) {
        auto* p = new ProbeControl(&d, id++, r);
        d.GetPaintManager().AddControl(p, 1);
        probes.push_back(p);
      }
    });
  }
};

// A second SetTimer for a running key returns 0. At 100 ms, 250 ms of clock gives 2 ticks. After
// the kill no ticks come, and a restart reuses system id 17. At 50 ms, 100 ms adds 2 more ticks,
// for 4 in all.
TEST_F(PaintManagerTest, WindowTimerStartsOnceAndReusesItsIdAfterAKill) {
  std::vector<ProbeControl*> p;
  auto dialog = DialogWith({CRect(0, 0, 50, 50)}, p);
  PaintManager& pm = dialog->GetPaintManager();
  EXPECT_EQ(pm.SetTimer(p[0], 1, 100), 1);
  EXPECT_EQ(pm.SetTimer(p[0], 1, 100), 0);
  const unsigned id = pm.GetTimerSystemId(p[0], 1);
  EXPECT_EQ(id, 17u);  // the counter starts at 4096: (4096 + 1) mod 240
  Advance(250);
  EXPECT_EQ(p[0]->timers, 2);
  EXPECT_EQ(pm.KillTimer(p[0], 1), 1);
  EXPECT_EQ(pm.KillTimer(p[0], 1), 0);
  Advance(300);
  EXPECT_EQ(p[0]->timers, 2);
  EXPECT_EQ(pm.SetTimer(p[0], 1, 50), 1);
  EXPECT_EQ(pm.GetTimerSystemId(p[0], 1), id);
  Advance(100);
  EXPECT_EQ(p[0]->timers, 4);
}

// From 17 to 239 there are 223 ids. Skipping 3 of them leaves 220 timers, so the remaining 5 of
// the 225 take 0..4 after the wrap.
TEST_F(PaintManagerTest, TimerIdsRunUpTo239ThenWrapAroundSkippingTheManagersOwn) {
  std::vector<ProbeControl*> p;
  auto dialog = DialogWith({CRect(0, 0, 50, 50)}, p);
  PaintManager& pm = dialog->GetPaintManager();
  std::vector<unsigned> ids;
  for (unsigned key = 0; key < 225; ++key) {
    ASSERT_EQ(pm.SetTimer(p[0], key, 1000), 1) << key;
    ids.push_back(pm.GetTimerSystemId(p[0], key));
  }
  // 17 ... 239 without 66, 88 and 99 (the overlay's and the reserved timers): 220 timers, then 0.
  std::vector<unsigned> expected;
  for (unsigned id = 17; id <= 239; ++id) {
    if (id != 66 && id != 88 && id != 99) expected.push_back(id);
  }
  for (unsigned id = 0; expected.size() < ids.size(); ++id) expected.push_back(id);
  EXPECT_EQ(ids, expected);
  EXPECT_EQ(ids[219], 239u);
  EXPECT_EQ(ids[220], 0u);
  // Every id is one timer: no two records share one.
  EXPECT_EQ(std::set<unsigned>(ids.begin(), ids.end()).size(), ids.size());
}

// Steps of 1 jump straight to the new value. 90 is reached only after the clock runs, and from 90
// to 100 the value moves by 2 on each 10 ms tick.
TEST_F(PaintManagerTest, ProgressJumpsForSmallStepsAnimatesLargeOnesAndFadesOut) {
  auto dialog = MakeDialog(CRect(100, 100, 500, 400));
  PaintManager& pm = dialog->GetPaintManager();
  // An empty rect puts the overlay in its default box, which is checked just below.
  pm.SetProgress(3, L"Updating", CRect());
  EXPECT_EQ(pm.GetProgressShown(), 3);
  pm.SetProgress(4, L"Updating", CRect());
  EXPECT_EQ(pm.GetProgressShown(), 4);
  EXPECT_EQ(pm.GetOverlayBox(), CRect(0, 240, 400, 298));  // the bottom strip of the client area
  pm.SetProgress(90, L"Updating", CRect(10, 10, 210, 60));
  Advance(1000);
  EXPECT_EQ(pm.GetProgressShown(), 90);
  pm.SetProgress(100, L"Done", CRect(10, 10, 210, 60));
  std::vector<int> shown;
  for (int i = 0; i < 5; ++i) {
    Advance(10);
    shown.push_back(pm.GetProgressShown());
  }
  EXPECT_EQ(shown, (std::vector<int>{92, 94, 96, 98, 100}));
  // The fade: 10 of alpha per 50 ms tick, gone once below 20.
  int ticks = 0;
  while (pm.GetOverlayAlpha() > 0 && ticks < 40) {
    Advance(50);
    ++ticks;
  }
  EXPECT_EQ(ticks, 24);
  EXPECT_EQ(pm.GetProgressShown(), 0);
}

// DrawControl does nothing, so only the image state kept by MControlFont is examined.
class FontProbe : public MControlFont {
 public:
  FontProbe(MObject* parent, unsigned id, CRect rect) : MControlFont(parent, id, rect, L"") {}
  void DrawControl(gfx::HDC&, CRect) override {}
};

// The 40x10 strip split into 4 frames gives frames of 10x10, and split into 2 gives frames of
// 20x10. Both controls still point at the same cached image.
TEST_F(PaintManagerTest, ControlsNamingTheSameSkinShareOneImageWithTheirOwnFrames) {
  WriteSkin("strip.png", 40, 10, [](int x, int) { return x < 20 ? 0xFFFF0000u : 0xFF00FF00u; });
  FontProbe *four = nullptr, *two = nullptr;
  auto dialog = MakeDialog(CRect(100, 100, 500, 400), [&](ProbeDialog& d, CRect) {
    four = new FontProbe(&d, 1, CRect(0, 0, 10, 10));
    two = new FontProbe(&d, 2, CRect(20, 0, 40, 10));
    d.GetPaintManager().AddControl(four, 1);
    d.GetPaintManager().AddControl(two, 1);
  });
  ASSERT_EQ(four->SetImage(L"strip.png", 4), 1);
  ASSERT_EQ(two->SetImage(L"strip.png", 2), 1);
  EXPECT_EQ(four->GetImage(), two->GetImage());
  EXPECT_EQ(four->GetImageSize(), CSize(10, 10));
  EXPECT_EQ(two->GetImageSize(), CSize(20, 10));
  // A file that is not there keeps the previous image.
  EXPECT_EQ(four->SetImage(L"missing.png", 4), 0);
  EXPECT_EQ(four->GetImagePath(), L"strip.png");
  EXPECT_EQ(dialog->GetPaintManager().AddImgResInfo(L"missing.png", 1), nullptr);
}

// A window at a desktop scale loads its skin images at 100 % times the scale, frame by frame,
// from the 2x set from 1.5 on and from the 100 % set below.
TEST_F(PaintManagerTest, SkinImagesComeAtTheWindowsScaleFromTheNearerSet) {
  // At 1.25, 10x4 becomes 12.5x5, rounded to 13x5. At 1.5, two frames of 5 each become 7.5,
  // rounded to 8, so 16 wide, taken from the 2x file.
  constexpr std::uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u;
  WriteSkin("pair.png", 10, 4, [=](int, int) { return kRed; });
  WriteSkin("pair@2x.png", 20, 8, [=](int, int) { return kGreen; });
  WriteSkin("single.png", 10, 4, [=](int, int) { return kRed; });
  struct Case {
    float scale;
    const wchar_t* file;
    int frames;
    gfx::Size size;
    std::uint32_t colour;
  } cases[] = {
      {1.0f, L"pair.png", 1, {10, 4}, kRed},   {1.25f, L"pair.png", 1, {13, 5}, kRed},
      {1.5f, L"pair.png", 1, {15, 6}, kGreen}, {2.0f, L"pair.png", 1, {20, 8}, kGreen},
      {1.5f, L"pair.png", 2, {16, 6}, kGreen},  // two frames of 5 become two of 8
      {2.0f, L"single.png", 1, {20, 8}, kRed},  // no 2x file: the 100 % one enlarged
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.scale << " " << c.frames);
    // Each case gets its own dialog and paint manager, set to that case's scale before the image
    // is asked for.
    auto dialog = MakeDialog(CRect(0, 0, 100, 100), [](ProbeDialog&, CRect) {});
    PaintManager& pm = dialog->GetPaintManager();
    pm.SetScale(c.scale);
    ImgResInfo* info = pm.AddImgResInfo(c.file, c.frames);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(static_cast<int>(info->GetImage()->GetWidth()), c.size.Width);
    EXPECT_EQ(static_cast<int>(info->GetImage()->GetHeight()), c.size.Height);
    // frameWidth is the scaled width divided by the frame count, for example 16 / 2 = 8.
    EXPECT_EQ(info->frameWidth, c.size.Width / c.frames);
    gfx::Surface drawn(c.size.Width, c.size.Height);
    gfx::Graphics(&drawn).DrawImage(info->GetImage(), 0, 0);
    EXPECT_EQ(drawn.PixelAt(c.size.Width / 2, c.size.Height / 2), c.colour);
  }
}

// One notch is 120, and a partial notch is dropped: ±60 scrolls nothing and -359 counts as two
// notches. A negative delta reports 1 and a positive one reports 0.
TEST_F(PaintManagerTest, WheelDeltaIsCountedInWholeNotches) {
  std::vector<ProbeControl*> p;
  auto dialog = DialogWith({CRect(10, 10, 200, 200)}, p);
  Headless().MoveMouse(dialog->GetSafeHwnd(), CPoint(50, 50));
  Pump();
  struct Case {
    int delta;
    std::vector<unsigned> scrolls;
  } cases[] = {{60, {}}, {-60, {}}, {-240, {1, 1}}, {120, {0}}, {-359, {1, 1}}};
  for (const Case& c : cases) {
    p[0]->scrolls.clear();
    Headless().Wheel(c.delta);
    Pump();
    EXPECT_EQ(p[0]->scrolls, c.scrolls) << c.delta;
  }
}

// The tab stops are p[0], p[1] and p[3]. Tab from p[3] wraps to p[0], and the next Tab skips p[2]
// to reach p[1]. The Shift and Ctrl states are read from the headless key state after each pump.
TEST_F(PaintManagerTest, TabWrapsAroundAndShiftTabGoesBack) {
  std::vector<ProbeControl*> p;
  auto dialog = DialogWith({CRect(0, 0, 10, 10), CRect(20, 0, 30, 10), CRect(40, 0, 50, 10), CRect(60, 0, 70, 10)}, p);
  PaintManager& pm = dialog->GetPaintManager();
  for (int i : {0, 1, 3}) p[i]->SetTabStop(1);
  pm.SetFocusControl(p[3]);
  plat::MSG tab;
  tab.hwnd = dialog->GetSafeHwnd();
  tab.message = plat::WM_KEYDOWN;
  tab.wParam = plat::VK_TAB;
  EXPECT_EQ(dialog->PreTranslateMessage(&tab), 1);  // from the last: the first
  EXPECT_EQ(pm.GetFocusControl(), p[0]);
  EXPECT_EQ(p[0]->IsFocused(), 1);
  EXPECT_EQ(p[3]->IsFocused(), 0);
  EXPECT_EQ(dialog->PreTranslateMessage(&tab), 1);
  EXPECT_EQ(pm.GetFocusControl(), p[1]);  // p[2] is no tab stop
  pm.SetFocusControl(p[0]);
  Headless().KeyDown(plat::VK_SHIFT);
  Pump();
  EXPECT_EQ(dialog->PreTranslateMessage(&tab), 1);  // from the first: the last
  EXPECT_EQ(pm.GetFocusControl(), p[3]);
  Headless().KeyUp(plat::VK_SHIFT);
  Headless().KeyDown(plat::VK_CONTROL);
  Pump();
  EXPECT_EQ(dialog->PreTranslateMessage(&tab), 0);  // Ctrl+Tab is not ours
  EXPECT_EQ(pm.GetFocusControl(), p[3]);
  Headless().KeyUp(plat::VK_CONTROL);
  Pump();
}

// The press at screen (150, 110) falls in the caption strip, 30 high, of the window at (100, 100).
// Moving by (40, 25) moves the window to (140, 125), but only when dragging is on.
TEST_F(PaintManagerTest, PressInTheCaptionMovesTheWindowUnlessDraggingIsOff) {
  for (int drag : {1, 0}) {
    auto dialog = MakeDialog(CRect(100, 100, 500, 400));
    dialog->SetCaptionRect(CRect(0, 0, 400, 30));
    dialog->EnableWndDrag(drag);
    Headless().MoveMouse(plat::POINT{150, 110});
    Pump();
    Headless().ButtonDown();
    Pump();
    Headless().MoveMouse(plat::POINT{190, 135});
    Pump();
    Headless().ButtonUp();
    Pump();
    CRect r;
    dialog->GetWindowRect(r);
    EXPECT_EQ(r.TopLeft(), drag ? CPoint(140, 125) : CPoint(100, 100)) << drag;
  }
}

// p[0] and p[1] overlap at 40..50. Updating p[0] with 1 marks both stale, leaves p[2] alone, and
// invalidates their union, (0, 0, 90, 90). After the pump p[1] has rendered twice and p[2] only
// once.
TEST_F(PaintManagerTest, RedrawRequestMarksLaterOverlappingControlsStale) {
  std::vector<ProbeControl*> p;
  auto dialog = DialogWith({CRect(0, 0, 50, 50), CRect(40, 40, 90, 90), CRect(200, 200, 210, 210)}, p);
  for (ProbeControl* c : p) ASSERT_EQ(c->GetUpdate(), 1);
  p[0]->UpdateControl(1);
  EXPECT_EQ(p[0]->GetUpdate(), 0);
  EXPECT_EQ(p[1]->GetUpdate(), 0);
  EXPECT_EQ(p[2]->GetUpdate(), 1);
  CRect update;
  ASSERT_TRUE(plat::GetUpdateRect(dialog->GetSafeHwnd(), update, 0));
  EXPECT_EQ(update, CRect(0, 0, 90, 90));
  Pump();
  EXPECT_EQ(p[1]->renders, 2);
  EXPECT_EQ(p[2]->renders, 1);

  // A layered window repaints as a whole.
  dialog->SetLayeredWindow(1);
  Pump();
  p[2]->UpdateControl(0);
  ASSERT_TRUE(plat::GetUpdateRect(dialog->GetSafeHwnd(), update, 0));
  EXPECT_EQ(update, CRect(0, 0, 400, 300));
}

// Losing activation sends the held control a release at (-1, -1) and clears the hover. The real
// release that comes later adds nothing.
TEST_F(PaintManagerTest, LosingTheActivationEndsAHeldPress) {
  std::vector<ProbeControl*> p;
  auto dialog = DialogWith({CRect(10, 10, 110, 60)}, p);
  Headless().MoveMouse(dialog->GetSafeHwnd(), CPoint(30, 30));
  Pump();
  Headless().ButtonDown();
  Pump();
  ASSERT_EQ(p[0]->downs, 1);
  Headless().FocusToOtherProgram();
  Pump();
  EXPECT_EQ(p[0]->ups, 1);
  EXPECT_EQ(p[0]->lastUp, CPoint(-1, -1));
  EXPECT_EQ(dialog->GetPaintManager().GetHoverControl(), nullptr);
  Headless().ButtonUp();
  Pump();
  EXPECT_EQ(p[0]->ups, 1);
}

// The first relayed move finds the control and the second reaches its tip. The tip stays hidden
// until the initial delay has passed.
TEST_F(PaintManagerTest, TooltipShowsAfterTheMouseRestsAndGoesWhenItLeaves) {
  std::vector<ProbeControl*> p;
  auto dialog = DialogWith({CRect(10, 10, 110, 60), CRect(200, 10, 300, 60)}, p);
  p[0]->SetTooltip(L"Report rate");
  plat::MSG move;
  auto relayMove = [&](CPoint at) {
    Headless().MoveMouse(dialog->GetSafeHwnd(), at);
    move.hwnd = dialog->GetSafeHwnd();
    move.message = plat::WM_MOUSEMOVE;
    move.lParam = plat::MAKELPARAM(at.x, at.y);
    dialog->PreTranslateMessage(&move);  // as the message loop does before dispatching
    Pump();
  };
  relayMove(CPoint(30, 30));
  relayMove(CPoint(31, 30));
  MTooltipWnd* tip = dialog->GetPaintManager().GetTooltipWindow();
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->GetText(), L"Report rate");
  EXPECT_EQ(dialog->GetTooltipCtrlID(), 1);
  EXPECT_FALSE(tip->IsShowing());
  Advance(MTooltipWnd::kInitialDelayMs + 10);
  EXPECT_TRUE(tip->IsShowing());
  // Moving onto a control without a tooltip hides the tip at once and clears the id to 0. No later
  // delay brings it back.
  relayMove(CPoint(250, 30));  // onto a control without a tooltip
  EXPECT_FALSE(tip->IsShowing());
  EXPECT_EQ(dialog->GetTooltipCtrlID(), 0);
  Advance(MTooltipWnd::kInitialDelayMs + 10);
  EXPECT_FALSE(tip->IsShowing());
}

// A tooltip is drawn at its window's scale: its text and padding grow with it, and it stands as
// far from the pointer as the scale makes that.
TEST_F(PaintManagerTest, TooltipTakesTheScaleOfItsWindow) {
  // At each scale the tip sits 12 * scale to the right of the pointer and 20 * scale below it,
  // rounded. Its height must be within 2 px of the height at 1.0 times the scale.
  int heightAt1 = 0;
  for (const float scale : {1.0f, 1.5f, 2.0f}) {
    SCOPED_TRACE(scale);
    std::vector<ProbeControl*> p;
    auto dialog = DialogWith({CRect(10, 10, 110, 60)}, p);
    dialog->SetScale(scale);
    p[0]->SetTooltip(L"Report rate");
    // The first move finds the control, the next one reaches its tip (as the loop relays them).
    for (const int x : {30, 31}) {
      Headless().MoveMouse(dialog->GetSafeHwnd(), CPoint(x, 30));
      plat::MSG move{};
      move.hwnd = dialog->GetSafeHwnd();
      move.message = plat::WM_MOUSEMOVE;
      move.lParam = plat::MAKELPARAM(x, 30);
      dialog->PreTranslateMessage(&move);
      Pump();
    }
    Advance(MTooltipWnd::kInitialDelayMs + 10);
    MTooltipWnd* tip = dialog->GetPaintManager().GetTooltipWindow();
    ASSERT_NE(tip, nullptr);
    ASSERT_TRUE(tip->IsShowing());
    EXPECT_FLOAT_EQ(tip->GetScale(), scale);
    plat::POINT pointer{31, 30};
    plat::ClientToScreen(dialog->GetSafeHwnd(), &pointer);
    plat::RECT r{};
    plat::GetWindowRect(tip->GetHwnd(), &r);
    EXPECT_EQ(r.left, pointer.x + static_cast<int>(std::lround(12 * scale)));
    EXPECT_EQ(r.top, pointer.y + static_cast<int>(std::lround(20 * scale)));
    // The loop starts at 1.0, so heightAt1 is set before any later scale compares against it.
    if (scale == 1.0f) heightAt1 = plat::RectHeight(r);
    EXPECT_NEAR(plat::RectHeight(r), heightAt1 * scale, 2);
  }
}

}  // namespace
