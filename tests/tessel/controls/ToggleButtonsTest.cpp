// Switches and toggle buttons.
#include <gtest/gtest.h>

#include "tessel/controls/CSwitchButton.h"
#include "tessel/controls/MButton2.h"
#include "tessel/controls/MButton3.h"
#include "tessel/core/MPanel.h"
#include "tests/support/PixelTestSupport.h"
#include "tests/tessel/core/TesselTestSupport.h"

namespace {

using namespace Tessel;
using tessel_test::ProbeDialog;

class ToggleButtonsTest : public tessel_test::TesselTest {
 protected:
  // Pumps first so pending paints reach the surface, then reads the pixel in dialog coordinates.
  std::uint32_t PixelAt(ProbeDialog& d, CPoint pt) {
    Pump();
    return Headless().Snapshot(d.GetSafeHwnd()).Row(pt.y)[pt.x];
  }
};

TEST_F(ToggleButtonsTest, SwitchTogglesOnAClickAndDrawsTheStripOfItsState) {
  // Frames normal, hover: off dark red / red, on dark green / green.
  const std::wstring off = WriteSkin("off.png", 100, 30, [](int x, int) { return x < 50 ? 0xFF400000u : 0xFFFF0000u; });
  const std::wstring on = WriteSkin("on.png", 100, 30, [](int x, int) { return x < 50 ? 0xFF004000u : 0xFF00FF00u; });
  CSwitchButton* sw = nullptr;
  auto d = MakeDialog(CRect(0, 0, 200, 100), [&](ProbeDialog& dlg, CRect) {
    sw = static_cast<CSwitchButton*>(dlg.CreateControl(L"CSwitchButton", 227, CRect(10, 10, 60, 40), L"", 1, 1));
    // SetImage returns 1 when both strips load and 0 when one of them is missing; each strip holds
    // 2 frames of 50 px.
    EXPECT_EQ(sw->SetImage(off.c_str(), on.c_str(), 2), 1);
    EXPECT_EQ(sw->SetImage(off.c_str(), L"missing.png", 2), 0);
  });
  sw->SetCheck(1);
  // SetCheck(1) with the cursor away draws the on strip's normal frame, dark green, and sends no
  // notification.
  EXPECT_TRUE(gfx_test::Near(PixelAt(*d, CPoint(30, 25)), 0xFF004000));
  EXPECT_TRUE(d->notes.empty());
  // A click flips the check to 0; the cursor is still over the switch, so the off strip's hover
  // frame, red, is drawn.
  ClickAt(d->GetSafeHwnd(), CPoint(30, 25));
  EXPECT_EQ(sw->GetCheck(), 0);
  EXPECT_TRUE(gfx_test::Near(PixelAt(*d, CPoint(30, 25)), 0xFFFF0000));  // off, hovered
  ClickAt(d->GetSafeHwnd(), CPoint(30, 25));
  // Only code 2 notes are sent, one per click, with the new state in lParam (0, then 1); press
  // notes (code 1) never appear.
  const auto clicks = d->Notes(2);
  ASSERT_EQ(clicks.size(), 2u);
  EXPECT_EQ(clicks[0].lParam, 0);
  EXPECT_EQ(clicks[1].lParam, 1);
  EXPECT_TRUE(d->Notes(1).empty());
}

TEST_F(ToggleButtonsTest, ToggleButtonUsesItsCheckedFramesAndReportsOnlyClicks) {
  // A 360 px strip of 8 frames gives 45 px frames, the toggle's width; the first four frames are
  // dark and the last four, the checked ones, are teal.
  const std::wstring skin = WriteSkin("t.png", 360, 28, [](int x, int) { return x < 180 ? 0xFF202020u : 0xFF20A0A0u; });
  MButton3* toggle = nullptr;
  MButton2* plain = nullptr;
  auto d = MakeDialog(CRect(0, 0, 300, 100), [&](ProbeDialog& dlg, CRect) {
    // The MTabLayout page is used as an MPanel, and both buttons are built through its
    // container-form CreateControl.
    auto* page = static_cast<MPanel*>(dlg.CreateControl(L"MTabLayout", 50, CRect(0, 0, 300, 100), L"", 1, 1));
    toggle = static_cast<MButton3*>(page->CreateControl(L"MButton3", 78, CRect(10, 10, 55, 38), L"", 1, 1));
    plain = static_cast<MButton2*>(page->CreateControl(L"MButton2", 84, CRect(100, 10, 145, 38), L"", 1, 1));
    toggle->SetImage(skin.c_str(), 8);
  });
  // MButton2 keeps its own class name.
  EXPECT_STREQ(plain->GetClassNameW(), L"MButton2");
  EXPECT_TRUE(gfx_test::Near(PixelAt(*d, CPoint(30, 25)), 0xFF202020));
  // A click checks the toggle, and it then draws from its checked frames.
  ClickAt(d->GetSafeHwnd(), CPoint(30, 25));
  EXPECT_EQ(toggle->GetCheck(), 1);
  EXPECT_TRUE(gfx_test::Near(PixelAt(*d, CPoint(30, 25)), 0xFF20A0A0));
  ClickAt(d->GetSafeHwnd(), CPoint(120, 25));
  std::vector<std::pair<unsigned, unsigned>> seen;
  for (const auto& n : d->notes) seen.emplace_back(n.id, n.code);
  // Each button sends only its code 2 note, the toggle's first, with no press notes.
  EXPECT_EQ(seen, (std::vector<std::pair<unsigned, unsigned>>{{78, 2}, {84, 2}}));
  // Setting the check from code sends no notification.
  toggle->SetCheck(0);
  EXPECT_EQ(d->notes.size(), 2u);
}

}  // namespace
