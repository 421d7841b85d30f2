// The tab strip and its pages.
#include <gtest/gtest.h>

#include "tessel/controls/MTabCtrl.h"
#include "tessel/controls/MTabLayout.h"
#include "tessel/core/Notifications.h"
#include "tests/support/PixelTestSupport.h"
#include "tests/tessel/core/TesselTestSupport.h"

namespace {

using namespace Tessel;
using tessel_test::ProbeDialog;

// Builds a dialog with a vertical tab strip of three 190 × 60 items, each bound to its own page,
// and checks item layout, selection and the per-item extra button. Build creates the three pages
// first and then the strip. It sets the strip's skin, geometry and items, selects item 0 and
// pumps, so every test starts with one selection note already recorded. Selections reads the
// dialog's note log and keeps only the strip's pressed notes, whose wParam is the selected index.
// Tests drive the strip by calls and by clicks at points taken from the item pitch: item i spans y
// 100 + 60 i to 160 + 60 i.
class MTabCtrlTest : public tessel_test::TesselTest {
 protected:
  void Build() {
    // The 400 × 30 skin is four 100-pixel columns of flat colour, and c[x / 100] picks the column.
    // SetImage(skin, 4) below cuts it into four frames, and the third is the colour the selection
    // check looks for.
    const std::wstring skin = WriteSkin("tab.png", 400, 30, [](int x, int) {
      const std::uint32_t c[4] = {0xFF111111u, 0xFF222222u, 0xFF49FFE6u, 0xFF444444u};
      return c[x / 100];
    });
    dialog = MakeDialog(CRect(0, 0, 600, 400), [&](ProbeDialog& d, CRect) {
      // The first two pages pass 1 and the third 0 in the same argument, yet pages[1] is hidden
      // once item 0 is selected.
      for (int i = 0; i < 3; ++i) {
        pages[i] = static_cast<MTabLayout*>(
            d.CreateControl(L"MTabLayout", 49 + i, CRect(200, 0, 600, 400), L"", i < 2 ? 1 : 0, 1));
      }
      tabs = static_cast<MTabCtrl*>(d.CreateControl(L"MTabCtrl", 48, CRect(0, 100, 190, 460), L"", 1, 1));
      tabs->SetImage(skin.c_str(), 4);
      tabs->SetTabCtrlWidth(190);
      tabs->SetTabCtrlHeight(60);
      tabs->SetLeftRightPading(0, 190);
      tabs->SetTopBottomPading(0, 360);
      // The item width equals the strip width and the height is the 60-pixel cell, so items stack
      // in one column: item 0 spans y 100..160, item 1 160..220 and item 2 220..280.
      tabs->SetItemWidth(190, 190, 1);
      tabs->SetItemHeight(60, 60, 1);
      // The first argument is the item's id, which GetItemID and FindItem use; ids 1, 2 and 8 need
      // not be consecutive.
      tabs->InsertItem(1, L"home", nullptr, pages[0]);
      tabs->InsertItem(2, L"keys", nullptr, pages[1]);
      tabs->InsertItem(8, L"texts", nullptr, pages[2]);
      // Selecting during init already records a pressed note with wParam 0, which each test sees
      // as the first entry of Selections.
      tabs->SetSelectItem(0);
    });
    Pump();
  }
  // Collects, in order, the wParam of each pressed note from id 48, which is the index the strip
  // selected.
  std::vector<unsigned> Selections() {
    std::vector<unsigned> out;
    for (const auto& n : dialog->notes)
      if (n.id == 48 && n.code == NOTIFY_PRESSED) out.push_back(n.wParam);
    return out;
  }

  std::unique_ptr<ProbeDialog> dialog;
  MTabCtrl* tabs = nullptr;
  MTabLayout* pages[3] = {};
};

TEST_F(MTabCtrlTest, ItemsStackDownAtTheCellPitch) {
  Build();
  EXPECT_EQ(tabs->GetItemRect(0), CRect(0, 100, 190, 160));
  EXPECT_EQ(tabs->GetItemRect(2), CRect(0, 220, 190, 280));
  tabs->SetItemVisible(1, 0);
  // With item 1 hidden, the later items close the gap: item 2 moves up one pitch, from 220..280 to
  // 160..220.
  EXPECT_EQ(tabs->GetItemRect(2), CRect(0, 160, 190, 220));
  EXPECT_EQ(tabs->GetItemID(2), 8);
  // Index 3 is past the last item, so the id lookup gives -1; FindItem goes the other way, from id
  // 8 to index 2.
  EXPECT_EQ(tabs->GetItemID(3), -1);
  EXPECT_EQ(tabs->FindItem(8), 2);
}

TEST_F(MTabCtrlTest, ClickSelectsShowsItsPageAndHidesTheOthers) {
  Build();
  EXPECT_EQ(Selections(), (std::vector<unsigned>{0}));
  EXPECT_EQ(pages[0]->IsVisible(), 1);
  EXPECT_EQ(pages[1]->IsVisible(), 0);
  // y 250 falls inside item 2 (220..280). The click selects it, adds index 2 to the notes, shows
  // pages[2] and hides pages[0].
  ClickAt(dialog->GetSafeHwnd(), CPoint(50, 250));
  EXPECT_EQ(tabs->GetSelectItem(), 2);
  EXPECT_EQ(Selections(), (std::vector<unsigned>{0, 2}));
  EXPECT_EQ(pages[2]->IsVisible(), 1);
  EXPECT_EQ(pages[0]->IsVisible(), 0);
  // The selected item wears the selected frame.
  const gfx::Surface s = Headless().Snapshot(dialog->GetSafeHwnd());
  // Row 222 is two pixels into item 2 and row 102 two pixels into item 0; only the selected item
  // shows the third skin colour.
  EXPECT_TRUE(gfx_test::Near(s.Row(222)[5], 0xFF49FFE6));
  EXPECT_FALSE(gfx_test::Near(s.Row(102)[5], 0xFF49FFE6));
}

TEST_F(MTabCtrlTest, ReselectingTheSelectedItemSendsNothing) {
  // A handler that selects the item it is told about must not start an endless chain.
  Build();
  // Item 0 is already selected, so neither this call nor the click inside it at y 130 adds a note.
  tabs->SetSelectItem(0);
  EXPECT_EQ(Selections().size(), 1u);
  ClickAt(dialog->GetSafeHwnd(), CPoint(50, 130));
  EXPECT_EQ(Selections().size(), 1u);
  // Index 7 is out of range and index 1 is hidden, so both calls return 0 and leave the selection
  // at 0.
  EXPECT_EQ(tabs->SetSelectItem(7), 0);
  tabs->SetItemVisible(1, 0);
  EXPECT_EQ(tabs->SetSelectItem(1), 0);
  EXPECT_EQ(tabs->GetSelectItem(), 0);
}

TEST_F(MTabCtrlTest, ExtraButtonReportsItsTabWithoutSelectingIt) {
  Build();
  // A 32 × 16 icon in two 16-pixel frames: red on the left and green on the right, the colour the
  // hover check below expects.
  WriteSkin("icon/close.png", 32, 16, [](int x, int) { return x < 16 ? 0xFFFF0000u : 0xFF00FF00u; });
  // The written skin gives 1; a path that was never written gives 0.
  ASSERT_EQ(tabs->SetItemButton(1, L"icon/close.png", 2), 1);
  EXPECT_EQ(tabs->SetItemButton(1, L"icon/none.png", 2), 0);
  // The 16 × 16 button is centred on item 1's middle row (160 + 30 = 190, hence 182..198). It ends
  // 10 pixels short of the strip's right edge at 190.
  EXPECT_EQ(tabs->GetItemButtonRect(1), CRect(164, 182, 180, 198));
  Headless().MoveMouse(dialog->GetSafeHwnd(), CPoint(170, 190));
  Pump();
  EXPECT_TRUE(gfx_test::Near(Headless().Snapshot(dialog->GetSafeHwnd()).Row(190)[170], 0xFF00FF00));  // hover frame
  // A click on the button leaves the selection at 0 and sends one secondary note whose wParam is
  // the tab's index, 1.
  ClickAt(dialog->GetSafeHwnd(), CPoint(170, 190));
  EXPECT_EQ(tabs->GetSelectItem(), 0);
  ASSERT_EQ(dialog->Notes(NOTIFY_SECONDARY).size(), 1u);
  EXPECT_EQ(dialog->Notes(NOTIFY_SECONDARY)[0].wParam, 1u);
  ClickAt(dialog->GetSafeHwnd(), CPoint(50, 190));  // beside the button: a selection
  EXPECT_EQ(tabs->GetSelectItem(), 1);
}

}  // namespace
