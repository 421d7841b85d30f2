// The control tree: mouse routing through containers, z-order, notifications, visibility,
// keys with their modifier values, double clicks and lookup.
#include <gtest/gtest.h>

#include "platform/window/MessageQueue.h"
#include "platform/window/VirtualKeys.h"
#include "tessel/core/MControl.h"
#include "tessel/core/MPanel.h"
#include "tessel/core/Notifications.h"
#include "tests/tessel/core/TesselTestSupport.h"

namespace {

using namespace tessel_test;
using namespace Tessel;

// The fixture adds nothing of its own. The tests use TesselTest's dialog factory, headless input,
// message pump and fake clock.
class MControlTest : public TesselTest {};

// A parent that records the redraw requests of its children.
class RecordingParent : public MObject {
 public:
  // Stores each redraw request and returns 0. The tests then read which rect a child asked to
  // repaint and the markOverlaps flag that came with it.
  long OnControlUpdate(CRect rect, int markOverlaps, MControl*) override {
    requests.push_back({rect, markOverlaps});
    return 0;
  }
  struct Request {
    CRect rect;
    int markOverlaps;
  };
  // Kept in the order the requests arrived, so requests[0] is the first one.
  std::vector<Request> requests;
};

// The press goes down on the child, then the pointer leaves the child and then the panel before
// the release. The pressed control must still receive that release, at the window's client point
// where it happened.
TEST_F(MControlTest, ReleaseOutsideAPressedChildStillReachesIt) {
  ProbeControl* child = nullptr;
  auto dialog = MakeDialog(CRect(100, 100, 500, 400), [&](ProbeDialog& d, CRect) {
    auto* panel = new MPanel(&d, 50, CRect(10, 10, 210, 210));
    d.GetPaintManager().AddControl(panel, 1);
    child = new ProbeControl(panel, 7, CRect(20, 20, 120, 120));
    panel->AddChild(child);
  });
  plat::HWND hwnd = dialog->GetSafeHwnd();
  Headless().MoveMouse(hwnd, CPoint(50, 50));
  Pump();
  Headless().ButtonDown();
  Pump();
  Headless().MoveMouse(hwnd, CPoint(150, 150));  // out of the child, still in the panel
  Pump();
  Headless().MoveMouse(hwnd, CPoint(350, 250));  // out of the panel too
  Pump();
  Headless().ButtonUp();
  Pump();
  // One press and one release reach the child, even though the release happens outside both the
  // child and the panel.
  EXPECT_EQ(child->downs, 1);
  EXPECT_EQ(child->ups, 1);
  EXPECT_EQ(child->lastUp, CPoint(350, 250));
  // The press arrives at the window with the inner control's id, through the panel; released
  // outside, it is no click.
  ASSERT_EQ(dialog->Notes(NOTIFY_PRESSED).size(), 1u);
  EXPECT_EQ(dialog->Notes(NOTIFY_PRESSED)[0].id, 7u);
  EXPECT_TRUE(dialog->Notes(NOTIFY_CLICKED).empty());
}

// The two siblings overlap around (100, 100). The one added later wins the hit test there, and its
// colour covers that pixel. (40, 40) lies under the earlier sibling only, so that pixel keeps the
// earlier sibling's colour.
TEST_F(MControlTest, LaterSiblingReceivesThePressAndDrawsOnTop) {
  ProbeControl *below = nullptr, *above = nullptr;
  auto dialog = MakeDialog(CRect(100, 100, 400, 300), [&](ProbeDialog& d, CRect) {
    auto* panel = new MPanel(&d, 50, CRect(0, 0, 300, 200));
    d.GetPaintManager().AddControl(panel, 1);
    below = new ProbeControl(panel, 1001, CRect(20, 20, 120, 120), 0xFF0000FF);
    above = new ProbeControl(panel, 1002, CRect(70, 70, 170, 170), 0xFFFF0000);
    panel->AddChild(below);
    panel->AddChild(above);
  });
  ClickAt(dialog->GetSafeHwnd(), CPoint(100, 100));
  EXPECT_EQ(above->downs, 1);
  EXPECT_EQ(below->downs, 0);
  const gfx::Surface shot = Headless().Snapshot(dialog->GetSafeHwnd());
  EXPECT_EQ(shot.PixelAt(100, 100), 0xFFFF0000u);
  EXPECT_EQ(shot.PixelAt(40, 40), 0xFF0000FFu);
}

// A new control is already visible, so SetVisible(1) changes nothing and asks for no redraw.
// Hiding it asks once, for the whole rect with markOverlaps 1. Hiding it again asks nothing.
TEST_F(MControlTest, SetVisibleAsksForARedrawOnlyWhenTheValueChanges) {
  RecordingParent parent;
  ProbeControl control(&parent, 1, CRect(5, 6, 50, 60));
  control.SetVisible(1);
  EXPECT_TRUE(parent.requests.empty());
  control.SetVisible(0);
  ASSERT_EQ(parent.requests.size(), 1u);
  EXPECT_EQ(parent.requests[0].rect, CRect(5, 6, 50, 60));
  EXPECT_EQ(parent.requests[0].markOverlaps, 1);
  control.SetVisible(0);
  EXPECT_EQ(parent.requests.size(), 1u);
  control.SetVisible(1, 0);  // shown without a redraw request
  EXPECT_EQ(control.IsVisible(), 1);
  EXPECT_EQ(parent.requests.size(), 1u);
}

// SetRect takes left, top, width and height, so (20, 30, 10, 5) gives (20, 30, 30, 35). The single
// request covers the old rect (0, 0, 10, 10) and the new one together, which is (0, 0, 30, 35).
TEST_F(MControlTest, MovingRedrawsTheUnionOfOldAndNewRect) {
  RecordingParent parent;
  ProbeControl control(&parent, 1, CRect(0, 0, 10, 10));
  control.SetRect(20, 30, 10, 5);
  EXPECT_EQ(control.GetRect(), CRect(20, 30, 30, 35));
  ASSERT_EQ(parent.requests.size(), 1u);
  EXPECT_EQ(parent.requests[0].rect, CRect(0, 0, 30, 35));
}

// A width and height of 0 leave an empty rect at (10, 10). A click exactly on that corner reaches
// no control.
TEST_F(MControlTest, EmptyRectTakesNoMouseInput) {
  ProbeControl* probe = nullptr;
  auto dialog = MakeDialog(CRect(100, 100, 300, 300), [&](ProbeDialog& d, CRect) {
    probe = new ProbeControl(&d, 5, CRect(10, 10, 60, 60));
    d.GetPaintManager().AddControl(probe, 1);
  });
  probe->SetRect(10, 10, 0, 0);
  EXPECT_TRUE(probe->GetRect().IsRectEmpty());
  ClickAt(dialog->GetSafeHwnd(), CPoint(10, 10));
  EXPECT_EQ(probe->downs, 0);
}

// Per the table, Shift counts only when it is held alone. With Ctrl or Alt also down, the value is
// what Ctrl or Alt gives alone: 17 or 18. Ctrl and Alt together give 19.
TEST_F(MControlTest, NotifyKeysReportsEveryKeyWithItsModifierValue) {
  ProbeControl* probe = nullptr;
  auto dialog = MakeDialog(CRect(100, 100, 300, 300), [&](ProbeDialog& d, CRect) {
    probe = new ProbeControl(&d, 5, CRect(10, 10, 110, 110));
    probe->SetNotifyKeys(1);
    d.GetPaintManager().AddControl(probe, 1);
  });
  Headless().MoveMouse(dialog->GetSafeHwnd(), CPoint(50, 50));
  Pump();
  // Each event is pumped at once, so the control sees the key state as it is at that moment.
  auto press = [&](plat::UINT vk, bool down) {
    if (down) {
      Headless().KeyDown(vk);
    } else {
      Headless().KeyUp(vk);
    }
    Pump();
  };
  struct Case {
    std::vector<plat::UINT> held;
    unsigned modifiers;
  } cases[] = {
      {{}, 0},
      {{plat::VK_SHIFT}, 16},
      {{plat::VK_CONTROL}, 17},
      {{plat::VK_MENU}, 18},
      {{plat::VK_CONTROL, plat::VK_SHIFT}, 17},
      {{plat::VK_CONTROL, plat::VK_MENU}, 19},
      {{plat::VK_MENU, plat::VK_SHIFT}, 18},
  };
  for (const Case& c : cases) {
    // notes gathers every notification the dialog received. It is cleared so that each case counts
    // only its own notes.
    dialog->notes.clear();
    // Each key is handled before the next one changes the key state.
    for (plat::UINT vk : c.held) press(vk, true);
    press('K', true);
    press('K', false);
    for (plat::UINT vk : c.held) press(vk, false);
    // Only notes for 'K' are counted. Notes for the modifier keys themselves are filtered out.
    std::vector<ProbeDialog::Note> keyNotes;
    for (const auto& n : dialog->Notes(NOTIFY_KEY)) {
      if (n.wParam == 'K') keyNotes.push_back(n);
    }
    // Nothing handles the key, and it is reported once all the same.
    ASSERT_EQ(keyNotes.size(), 1u) << c.modifiers;
    EXPECT_EQ(keyNotes[0].id, 5u);
    // lParam carries the modifier value, compared with the value in the case table.
    EXPECT_EQ(keyNotes[0].lParam, static_cast<long>(c.modifiers));
  }
  // A handled key (the control's hot key) is reported too.
  probe->SetHotKey('H', 17);
  dialog->notes.clear();
  press(plat::VK_CONTROL, true);
  press('H', true);
  press('H', false);
  press(plat::VK_CONTROL, false);
  ASSERT_FALSE(dialog->Notes(NOTIFY_KEY).empty());
  // The H note must be the last key note, so the release of Ctrl that follows adds none after it.
  EXPECT_EQ(dialog->Notes(NOTIFY_KEY).back().wParam, static_cast<unsigned>('H'));
}

// Without SetDblClk, a quick second click is a plain second press: two downs, two NOTIFY_PRESSED
// notes and no double click. With both flags set, the pair becomes one press and one double click.
// The double click is notified with the control's id and a wParam that has MK_LBUTTON set.
TEST_F(MControlTest, DoubleClickWithFlagZeroIsASecondPress) {
  ProbeControl *plain = nullptr, *doubles = nullptr;
  auto dialog = MakeDialog(CRect(100, 100, 400, 300), [&](ProbeDialog& d, CRect) {
    plain = new ProbeControl(&d, 1, CRect(10, 10, 110, 110));
    doubles = new ProbeControl(&d, 2, CRect(150, 10, 250, 110));
    doubles->SetDblClk(1);
    doubles->SetNotifyDblClk(1);
    d.GetPaintManager().AddControl(plain, 1);
    d.GetPaintManager().AddControl(doubles, 1);
  });
  plat::HWND hwnd = dialog->GetSafeHwnd();
  // Both clicks land on the same point with no clock advance between them, so they fall within the
  // double-click time.
  ClickAt(hwnd, CPoint(50, 50));
  ClickAt(hwnd, CPoint(50, 50));
  EXPECT_EQ(plain->downs, 2);
  EXPECT_EQ(plain->dblClks, 0);
  EXPECT_EQ(dialog->Notes(NOTIFY_PRESSED).size(), 2u);
  EXPECT_TRUE(dialog->Notes(NOTIFY_DBLCLK).empty());

  dialog->notes.clear();
  m_clock.Advance(std::chrono::seconds(2));  // the next click starts a new pair
  ClickAt(hwnd, CPoint(200, 50));
  ClickAt(hwnd, CPoint(200, 50));
  EXPECT_EQ(doubles->downs, 1);
  EXPECT_EQ(doubles->dblClks, 1);
  ASSERT_EQ(dialog->Notes(NOTIFY_DBLCLK).size(), 1u);
  EXPECT_EQ(dialog->Notes(NOTIFY_DBLCLK)[0].id, 2u);
  EXPECT_NE(dialog->Notes(NOTIFY_DBLCLK)[0].wParam & plat::MK_LBUTTON, 0u);
}

// The first panel's subtree is searched before the later sibling, so the deeper control with id 42
// wins. AddChild with 0 places area where the base search finds it, but MPanel's own GetControl
// does not.
TEST_F(MControlTest, GetControlSearchesDepthFirstAndTheFirstDuplicateWins) {
  RecordingParent root;
  MPanel outer(&root, 100, CRect(0, 0, 100, 100));
  auto* first = new MPanel(&outer, 10, CRect(0, 0, 50, 50));
  outer.AddChild(first);
  auto* deep = new ProbeControl(first, 42, CRect(0, 0, 5, 5));
  first->AddChild(deep);
  auto* later = new ProbeControl(&outer, 42, CRect(0, 0, 5, 5));
  outer.AddChild(later);
  auto* area = new ProbeControl(&outer, 77, CRect(0, 0, 5, 5));
  outer.AddChild(area, 0);
  // The qualified call skips MPanel's override and runs the base search, which includes the panel
  // itself and its whole subtree.
  EXPECT_EQ(outer.MControl::GetControl(42), deep);
  EXPECT_EQ(outer.MControl::GetControl(77), area);
  EXPECT_EQ(outer.MControl::GetControl(999), nullptr);
  // The panel's own search covers its children only.
  EXPECT_EQ(outer.GetControl(77), nullptr);
}

// Type 0 measures from low, or from high when fromEnd is set: 110 or 190. Type 1 measures from the
// middle, 150: 155 or 145. Type 2 is a percentage of the span: 25 of 100..200 gives 125, and 150
// goes no further than 200. The unknown type 7 gives 0.
TEST_F(MControlTest, PositionItem2Value) {
  struct Case {
    POSITION_ITEM item;
    int low, high, expected;
  } cases[] = {
      {{0, 0, 10}, 100, 200, 110}, {{0, 1, 10}, 100, 200, 190},  {{1, 0, 5}, 100, 200, 155}, {{1, 1, 5}, 100, 200, 145},
      {{2, 0, 25}, 100, 200, 125}, {{2, 0, 150}, 100, 200, 200}, {{7, 0, 10}, 100, 200, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MControl::PositionItem2Value(c.item, c.low, c.high), c.expected) << c.item.type << "/" << c.item.fromEnd;
  }
}

// After removal the test never touches probe again. The pending timer tick and the later mouse
// move must find nothing left that points at it.
TEST_F(MControlTest, RemovingTheHoveredControlLeavesNoDanglingHover) {
  ProbeControl* probe = nullptr;
  auto dialog = MakeDialog(CRect(100, 100, 300, 300), [&](ProbeDialog& d, CRect) {
    probe = new ProbeControl(&d, 5, CRect(10, 10, 110, 110));
    probe->SetTabStop(1);
    d.GetPaintManager().AddControl(probe, 1);
  });
  // The probe is a tab stop, and this click leaves it both hovered and focused.
  ClickAt(dialog->GetSafeHwnd(), CPoint(50, 50));
  PaintManager& pm = dialog->GetPaintManager();
  ASSERT_EQ(pm.GetHoverControl(), probe);
  ASSERT_EQ(pm.GetFocusControl(), probe);
  ASSERT_EQ(pm.SetTimer(probe, 1, 100), 1);
  EXPECT_EQ(pm.RemoveControl(probe), 1);
  EXPECT_EQ(pm.GetHoverControl(), nullptr);
  EXPECT_EQ(pm.GetFocusControl(), nullptr);
  Advance(300);  // its timer is gone with it
  Headless().MoveMouse(dialog->GetSafeHwnd(), CPoint(60, 60));
  Pump();
}

}  // namespace
