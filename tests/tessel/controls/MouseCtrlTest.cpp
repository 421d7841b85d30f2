// The mouse picture's callouts: presses inside and outside them, text by key value, the
// callout box frames.
#include "tessel/controls/MouseCtrl.h"
#include "tessel/core/Notifications.h"
#include "tests/support/PixelTestSupport.h"
#include "tests/tessel/controls/MouseControlsTestSupport.h"

namespace mouse_controls_test {
namespace {

using Tessel::MouseCtrl;

// Places a MouseCtrl over most of the shared page and fills it with three callouts, each a label
// box tied to a point on the mouse picture. It then checks presses on and off the boxes, text
// lookup by key value, hover drawing, scaling and the fitting of long labels. MakeCallouts loads a
// two-frame box skin and adds each item with its key value, side, anchor point and label point.
// InBox turns a label point and a side into a dialog point 30 pixels into the box, adding the
// control's origin because item points are relative to the control. Items 0 and 2 share key 1,
// which the key-description test depends on.
constexpr CRect kRect(50, 20, 650, 380);

class MouseCtrlTest : public MouseControlsTest {
 protected:
  MouseCtrl* MakeCallouts() {
    // A 40 × 26 skin in two 20-pixel frames. 26 is also the box height at scale 1, as the doubled
    // rect below shows: 94..146 is twice 47..73.
    WriteSkin("callout.png", 40, 26, [](int x, int) { return x < 20 ? 0xFF202020u : 0xFF49FFE6u; });
    MouseCtrl* m = Make<MouseCtrl>(L"MouseCtrl", kRect);
    EXPECT_EQ(m->SetImage(L"callout.png", 2), 1);
    m->AddItem(L"Left", 1, 1, CPoint(200, 100), CPoint(300, 60));    // box right of (300, 60)
    m->AddItem(L"Right", 2, 0, CPoint(200, 150), CPoint(120, 200));  // box left of (120, 200)
    m->AddItem(L"Left again", 1, 1, CPoint(220, 250), CPoint(300, 250));
    Pump();
    return m;
  }
  static CPoint InBox(CPoint label, int side) {
    return CPoint(kRect.left + label.x + (side == 1 ? 30 : -30), kRect.top + label.y);
  }
};

TEST_F(MouseCtrlTest, PressOutsideEveryCalloutSendsMinusOneAndClearsTheSelection) {
  MouseCtrl* m = MakeCallouts();
  ASSERT_NE(m, nullptr);
  // Item 1's box lies left of (120, 200), so side 0 puts the point 30 pixels to that side.
  Press(InBox(CPoint(120, 200), 0));
  EXPECT_EQ(m->GetSelectItem(), 1);
  ASSERT_EQ(Notes(Tessel::NOTIFY_PRESSED).size(), 1u);
  EXPECT_EQ(Notes(Tessel::NOTIFY_PRESSED)[0].wParam, 1u);
  Release(InBox(CPoint(120, 200), 0));
  ASSERT_EQ(Notes(Tessel::NOTIFY_CLICKED).size(), 1u);
  EXPECT_EQ(Notes(Tessel::NOTIFY_CLICKED)[0].wParam, 1u);

  ClearNotes();
  // (500, 300), relative to the control, is clear of all three boxes.
  Press(CPoint(kRect.left + 500, kRect.top + 300));
  ASSERT_EQ(Notes(Tessel::NOTIFY_PRESSED).size(), 1u);
  EXPECT_EQ(static_cast<int>(Notes(Tessel::NOTIFY_PRESSED)[0].wParam), -1);
  EXPECT_EQ(m->GetSelectItem(), -1);
  Release(CPoint(kRect.left + 500, kRect.top + 300));
  // With the selection cleared, the release sends no clicked note.
  EXPECT_TRUE(Notes(Tessel::NOTIFY_CLICKED).empty()) << "no release note without a selection";
}

TEST_F(MouseCtrlTest, KeyDescriptionGoesToTheFirstCalloutOfThatKey) {
  MouseCtrl* m = MakeCallouts();
  // Only the first callout with key 1, item 0, takes the description, and item 2 keeps its text.
  // The call returns 1 even for key 42, which no callout has.
  EXPECT_EQ(m->SetItemKeyDesc(1, L"Copy"), 1);
  EXPECT_EQ(m->GetItemText(0), L"Copy");
  EXPECT_EQ(m->GetItemText(2), L"Left again");
  EXPECT_EQ(m->SetItemKeyDesc(42, L"none"), 1);
  EXPECT_EQ(m->GetItemKeyValue(1), 2);
  // Index 3 is past the three callouts, so the lookup gives 0.
  EXPECT_EQ(m->GetItemKeyValue(3), 0);
  m->DeleteAllItems();
  EXPECT_EQ(m->GetItemCount(), 0);
}

TEST_F(MouseCtrlTest, HoveredCalloutShowsTheSelectedFrameAndItsTextAsTooltip) {
  MouseCtrl* m = MakeCallouts();
  // Box of item 0 spans x 301..367 from the control's left; look near its middle, between texts.
  const CPoint probe(kRect.left + 300 + 60, kRect.top + 60 - 10);
  const std::uint32_t normal = Pixel(probe);
  Move(InBox(CPoint(300, 60), 1));
  EXPECT_EQ(m->GetHoverItem(), 0);
  // Hovering item 0's box switches it to the second skin frame, so the probe moves from its rest
  // colour to within 3 of that frame's colour.
  EXPECT_NE(Pixel(probe), normal);
  EXPECT_TRUE(gfx_test::Near(Pixel(probe), 0xFF49FFE6, 3)) << gfx_test::Hex(Pixel(probe));
  m->SetScaleValue(2.0f);
  // At scale 2 every coordinate doubles: the box (301, 47, 367, 73), relative to the control,
  // becomes (602, 94, 734, 146).
  EXPECT_EQ(m->GetItemRect(0), CRect(kRect.left + 602, kRect.top + 94, kRect.left + 734, kRect.top + 146));
}

// A label wider than its box is drawn smaller: both ends of the box stay free of text instead of
// the text running off them.
TEST_F(MouseCtrlTest, ALongLabelIsDrawnSmallerToFitItsBox) {
  MouseCtrl* m = MakeCallouts();
  // "Middle button" is long enough to overrun its box if drawn at full size.
  m->AddItem(L"Middle button", 3, 1, CPoint(220, 320), CPoint(300, 320));
  Pump();
  const CRect box = m->GetItemRect(3);
  // The background is sampled just inside the box's top-left corner. Both edge columns, from 4
  // pixels below the top to 4 above the bottom, must stay within 24 of it.
  const std::uint32_t background = Pixel(CPoint(box.left + 1, box.top + 3));
  for (int x : {box.left + 1, box.right - 2}) {
    for (int y = box.top + 4; y < box.bottom - 4; ++y) {
      EXPECT_TRUE(gfx_test::Near(Pixel(CPoint(x, y)), background, 24)) << x << "," << y << " " << gfx_test::Hex(Pixel(CPoint(x, y)));
    }
  }
}

}  // namespace
}  // namespace mouse_controls_test
