// The smaller members of the family: repeating, self-clicking, help, text-only and framed
// buttons, text check buttons, the level indicator and the simple tab strip.
#include <gtest/gtest.h>

#include "tessel/controls/CHelpButton.h"
#include "tessel/controls/CPhotoFrame.h"
#include "tessel/controls/CTabCtrl1.h"
#include "tessel/controls/CTextButton.h"
#include "tessel/controls/CTimerButton.h"
#include "tessel/controls/LongPressButton.h"
#include "tessel/controls/MLevelCtrl.h"
#include "tessel/controls/TextCheckButton.h"
#include "tessel/core/MPanel.h"
#include "tessel/core/Notifications.h"
#include "tests/support/PixelTestSupport.h"
#include "tests/tessel/core/TesselTestSupport.h"

namespace {

using namespace Tessel;
using tessel_test::ProbeDialog;

// Tests a set of small controls, each on its own dialog built in the test body, by driving the
// headless mouse and the test clock. Results are read from the dialog's note log and from
// snapshots. Codes returns the note codes of one control id in the order they were sent, so a test
// can check both which notes came and in what order. PixelAt pumps before the snapshot so paints
// caused by the last input are on screen. Timing tests advance the clock in steps to pin down when
// a timer fires.
class MoreButtonsTest : public tessel_test::TesselTest {
 protected:
  std::vector<unsigned> Codes(ProbeDialog& d, unsigned id) {
    std::vector<unsigned> out;
    for (const auto& n : d.notes)
      if (n.id == id) out.push_back(n.code);
    return out;
  }
  std::uint32_t PixelAt(ProbeDialog& d, CPoint pt) {
    Pump();
    return Headless().Snapshot(d.GetSafeHwnd()).Row(pt.y)[pt.x];
  }
};

TEST_F(MoreButtonsTest, LongPressRepeatsWhileHeldAndStopsOnRelease) {
  LongPressButton* button = nullptr;
  auto d = MakeDialog(CRect(0, 0, 200, 100), [&](ProbeDialog& dlg, CRect) {
    // The button is created on a page rather than on the dialog itself, and its notes still appear
    // in the dialog's log under id 5.
    auto* page = static_cast<MPanel*>(dlg.CreateControl(L"MTabLayout", 50, CRect(0, 0, 200, 100), L"", 1, 1));
    button =
        static_cast<LongPressButton*>(page->CreateControl(L"LongPressButton", 5, CRect(10, 10, 60, 40), L"+", 1, 1));
  });
  // The mouse is moved over the button and pumped before the press, so the press lands on it.
  Headless().MoveMouse(d->GetSafeHwnd(), CPoint(20, 20));
  Pump();
  Headless().ButtonDown();
  Pump();
  // Nothing repeats within the first 350 ms of holding; by 410 ms one repeat has come.
  Advance(350);
  EXPECT_EQ(d->Notes(NOTIFY_REPEAT).size(), 0u);
  Advance(60);  // 410 ms: the first repeat
  EXPECT_EQ(d->Notes(NOTIFY_REPEAT).size(), 1u);
  // After the first repeat they come every 100 ms, so 300 ms more add three, four in all.
  Advance(300);  // three more at 100 ms
  EXPECT_EQ(d->Notes(NOTIFY_REPEAT).size(), 4u);
  Headless().ButtonUp();
  Pump();
  // A further second after the release brings no repeat.
  Advance(1000);
  EXPECT_EQ(d->Notes(NOTIFY_REPEAT).size(), 4u);
  const auto codes = Codes(*d, 5);
  // The held press opens with a pressed note and the release closes with a clicked one; the
  // repeats fall between them.
  EXPECT_EQ(codes.front(), NOTIFY_PRESSED);
  EXPECT_EQ(codes.back(), NOTIFY_CLICKED);
}

TEST_F(MoreButtonsTest, TimerButtonClicksItselfOnceUnlessTheUserWasFirst) {
  CTimerButton* button = nullptr;
  auto d = MakeDialog(CRect(0, 0, 200, 100), [&](ProbeDialog& dlg, CRect) {
    button = static_cast<CTimerButton*>(dlg.CreateControl(L"CTimerButton", 6, CRect(10, 10, 60, 40), L"OK", 1, 1));
  });
  // Started at 500 ms, the button clicks itself exactly once: not at 499, at 500, and not again in
  // the next 2000 ms.
  ASSERT_EQ(button->StartClickTimer(500), 1);
  Advance(499);
  EXPECT_TRUE(d->Notes(NOTIFY_CLICKED).empty());
  Advance(1);
  EXPECT_EQ(d->Notes(NOTIFY_CLICKED).size(), 1u);
  Advance(2000);
  EXPECT_EQ(d->Notes(NOTIFY_CLICKED).size(), 1u);
  ASSERT_EQ(button->StartClickTimer(500), 1);
  // A user click before the timer runs out takes its place: the count grows only by the user's
  // click, from 1 to 2, with no timer click after it.
  ClickAt(d->GetSafeHwnd(), CPoint(20, 20));
  Advance(2000);
  EXPECT_EQ(d->Notes(NOTIFY_CLICKED).size(), 2u);  // only the user's click
}

TEST_F(MoreButtonsTest, HelpButtonTellsTheOwnerNothing) {
  auto d = MakeDialog(CRect(0, 0, 200, 100), [&](ProbeDialog& dlg, CRect) {
    dlg.CreateControl(L"CHelpButton", 7, CRect(10, 10, 26, 26), L"", 1, 1);
  });
  // The click gives the dialog no note at all, not even a pressed one.
  ClickAt(d->GetSafeHwnd(), CPoint(15, 15));
  EXPECT_TRUE(d->notes.empty());
}

TEST_F(MoreButtonsTest, TextButtonAndTextCheckButtonColourTheirTitleByState) {
  CTextButton* text = nullptr;
  TextCheckButton* check = nullptr;
  auto d = MakeDialog(CRect(0, 0, 300, 100), [&](ProbeDialog& dlg, CRect) {
    // The title is one full-block glyph at font width 24, so the pixel probed at (35, 25) is
    // covered by ink in the title colour.
    text = static_cast<CTextButton*>(dlg.CreateControl(L"CTextButton", 8, CRect(10, 10, 60, 40), L"\u2588", 1, 1));
    text->SetFontWidth(24);
    // Of the four colours, the test checks the first (red) at rest and the second (green) under
    // the mouse.
    text->SetTextColors(gfx::Color(0xFFFF0000), gfx::Color(0xFF00FF00), gfx::Color(0xFF0000FF), gfx::Color(0xFF808080));
    check = static_cast<TextCheckButton*>(
        dlg.CreateControl(L"TextCheckButton", 9, CRect(100, 10, 200, 40), L"\u2588\u2588", 1, 0));
    check->SetFontWidth(24);
    check->SetAlignment(1);
    check->SetTextColor(gfx::Color(0xFF202020));
    check->SetCheckedTextColor(gfx::Color(0xFF0000FF));
  });
  EXPECT_TRUE(gfx_test::Near(PixelAt(*d, CPoint(35, 25)), 0xFFFF0000, 8));
  Headless().MoveMouse(d->GetSafeHwnd(), CPoint(35, 25));
  Pump();
  EXPECT_TRUE(gfx_test::Near(PixelAt(*d, CPoint(35, 25)), 0xFF00FF00, 8));
  EXPECT_EQ(check->IsEnabled(), 1);  // its row fixes enabled at 1
  // Unchecked, the title is drawn in SetTextColor's colour.
  EXPECT_TRUE(gfx_test::Near(PixelAt(*d, CPoint(150, 25)), 0xFF202020, 8));
  // A click checks it and sends only a clicked note, with no pressed note before it.
  ClickAt(d->GetSafeHwnd(), CPoint(150, 25));
  EXPECT_EQ(check->GetCheck(), 1);
  EXPECT_EQ(Codes(*d, 9), (std::vector<unsigned>{NOTIFY_CLICKED}));
  // The mouse is moved away so the checked colour is read with nothing hovered.
  Headless().MoveMouse(d->GetSafeHwnd(), CPoint(250, 80));
  Pump();
  EXPECT_TRUE(gfx_test::Near(PixelAt(*d, CPoint(150, 25)), 0xFF0000FF, 8));
}

TEST_F(MoreButtonsTest, PhotoFrameClicksAndShowsTheStateInItsFrame) {
  // A plain white 10 × 10 skin, so any white pixel inside is the image and the frame colour at the
  // edge stands apart.
  const std::wstring skin = WriteSkin("photo.png", 10, 10, [](int, int) { return 0xFFFFFFFFu; });
  CPhotoFrame* photo = nullptr;
  auto d = MakeDialog(CRect(0, 0, 200, 100), [&](ProbeDialog& dlg, CRect) {
    photo = static_cast<CPhotoFrame*>(dlg.CreateControl(L"CPhotoFrame", 3, CRect(10, 10, 60, 60), L"", 1, 1));
    photo->SetImage(skin.c_str(), 1);
  });
  // x 10 is the control's left edge, where the frame shows kFrameColors[0] at rest; x 30 lies
  // inside, on the image.
  EXPECT_TRUE(gfx_test::Near(PixelAt(*d, CPoint(10, 30)), CPhotoFrame::kFrameColors[0]));
  EXPECT_TRUE(gfx_test::Near(PixelAt(*d, CPoint(30, 30)), 0xFFFFFFFF));
  ClickAt(d->GetSafeHwnd(), CPoint(30, 30));
  // After the click, with the mouse still over the control, the edge shows kFrameColors[1].
  EXPECT_TRUE(gfx_test::Near(PixelAt(*d, CPoint(10, 30)), CPhotoFrame::kFrameColors[1]));
  EXPECT_EQ(Codes(*d, 3), (std::vector<unsigned>{NOTIFY_PRESSED, NOTIFY_CLICKED}));
}

TEST_F(MoreButtonsTest, LevelFollowsTheClickedSegment) {
  MLevelCtrl* level = nullptr;
  auto d = MakeDialog(CRect(0, 0, 200, 100), [&](ProbeDialog& dlg, CRect) {
    level = static_cast<MLevelCtrl*>(dlg.CreateControl(L"MLevelCtrl", 4, CRect(10, 10, 108, 30), L"", 1, 1));
  });
  // Five segments of 18 with gaps of 2: 10-28, 30-48, 50-68 ...
  EXPECT_EQ(level->SegmentAt(CPoint(10, 20)), 0);
  // x 29 is the gap after segment 0 and still counts as segment 0, so a gap belongs to the segment
  // on its left.
  EXPECT_EQ(level->SegmentAt(CPoint(29, 20)), 0);
  EXPECT_EQ(level->SegmentAt(CPoint(30, 20)), 1);
  // The width 98 is 5 × 18 + 4 × 2, so x 107 is the last pixel of segment 4 (90..108).
  EXPECT_EQ(level->SegmentAt(CPoint(107, 20)), 4);
  // x 55 is in segment 2 (50..68); the level is the segment index plus one, 3, and the note's
  // wParam carries it.
  ClickAt(d->GetSafeHwnd(), CPoint(55, 20));
  EXPECT_EQ(level->GetLevel(), 3);
  ASSERT_EQ(d->Notes(NOTIFY_CLICKED).size(), 1u);
  EXPECT_EQ(d->Notes(NOTIFY_CLICKED)[0].wParam, 3u);
  // Lit segments run through segment 2 (x 60); segment 3 (x 75, in 70..88) is off.
  EXPECT_TRUE(gfx_test::Near(PixelAt(*d, CPoint(60, 20)), MLevelCtrl::kOnColor));
  EXPECT_TRUE(gfx_test::Near(PixelAt(*d, CPoint(75, 20)), MLevelCtrl::kOffColor));
  ClickAt(d->GetSafeHwnd(), CPoint(55, 20));
  EXPECT_EQ(d->Notes(NOTIFY_CLICKED).size(), 1u);  // unchanged: nothing sent
  level->SetLevel(9);
  // A level above the segment count is clamped to 5.
  EXPECT_EQ(level->GetLevel(), 5);
}

TEST_F(MoreButtonsTest, SimpleTabStripSelectsByClickAndShowsThePage) {
  CTabCtrl1* tabs = nullptr;
  MControl *a = nullptr, *b = nullptr;
  auto d = MakeDialog(CRect(0, 0, 300, 200), [&](ProbeDialog& dlg, CRect) {
    a = dlg.CreateControl(L"MTabLayout", 20, CRect(0, 40, 300, 200), L"", 1, 1);
    b = dlg.CreateControl(L"MTabLayout", 21, CRect(0, 40, 300, 200), L"", 1, 1);
    tabs = static_cast<CTabCtrl1*>(dlg.CreateControl(L"CTabCtrl1", 10, CRect(0, 0, 300, 30), L"", 1, 1));
    // The second argument sets the first item's width, so item 1 starts at 100; given 0, it ends
    // at the strip's right edge, 300.
    tabs->AddItem(L"one", 100, a);
    tabs->AddItem(L"two", 0, b);
    tabs->SetSelectItem(0);
  });
  EXPECT_EQ(tabs->GetItemRect(1), CRect(100, 0, 300, 30));
  // Unlike MTabCtrl, this strip sends no note when selecting during init.
  EXPECT_TRUE(d->notes.empty());
  EXPECT_EQ(b->IsVisible(), 0);
  // x 150 lies in item 1, so the click swaps the visible page from a to b and sends one clicked
  // note with the index in lParam.
  ClickAt(d->GetSafeHwnd(), CPoint(150, 15));
  EXPECT_EQ(tabs->GetSelectItem(), 1);
  EXPECT_EQ(a->IsVisible(), 0);
  EXPECT_EQ(b->IsVisible(), 1);
  ASSERT_EQ(d->Notes(NOTIFY_CLICKED).size(), 1u);
  EXPECT_EQ(d->Notes(NOTIFY_CLICKED)[0].lParam, 1);
  // Index 2 is past the two items, so SetItemText returns 0.
  EXPECT_EQ(tabs->SetItemText(2, L"x"), 0);
}

}  // namespace
