// Check boxes, radio buttons, selectable and colour buttons: check states, groups and what
// reaches the owner.
#include <gtest/gtest.h>

#include "platform/window/VirtualKeys.h"
#include "tessel/controls/CCheckButton.h"
#include "tessel/controls/CColorButton.h"
#include "tessel/controls/CRadioButton.h"
#include "tessel/controls/CSelectButton.h"
#include "tessel/core/MPanel.h"
#include "tessel/core/Notifications.h"
#include "tests/support/PixelTestSupport.h"
#include "tests/tessel/core/TesselTestSupport.h"

namespace {

using namespace Tessel;
using tessel_test::ProbeDialog;

// Eight solid frames of 20 × 20: unchecked normal, hover, pressed, disabled, then checked.
constexpr std::uint32_t kFrames[8] = {0xFF101010, 0xFF202020, 0xFF303030, 0xFF404040,
                                      0xFF105010, 0xFF206020, 0xFF307030, 0xFF408040};

// Each test builds a 400 × 300 probe dialog, creates its buttons inside the build callback, then
// reads back two things: the notifications the dialog recorded and the pixels it drew.
class CheckButtonsTest : public tessel_test::TesselTest {
 protected:
  void SetUp() override {
    TesselTest::SetUp();
    // The skin is one strip 160 pixels wide, and the lambda colours pixel x with kFrames[x / 20].
    // So x = 85 falls in frame 4, the first checked frame.
    skin = WriteSkin("box.png", 160, 20, [](int x, int) { return kFrames[x / 20]; });
  }
  // The client rectangle that MakeDialog passes is dropped, because every control here is placed
  // at fixed coordinates.
  std::unique_ptr<ProbeDialog> Dialog(const std::function<void(ProbeDialog&)>& build) {
    return MakeDialog(CRect(0, 0, 400, 300), [&](ProbeDialog& d, CRect) { build(d); });
  }
  // Keeps only the notifications sent by one control id, in the order they arrived, so a test can
  // count and index what a single button reported.
  std::vector<ProbeDialog::Note> NotesOf(ProbeDialog& d, unsigned id) {
    std::vector<ProbeDialog::Note> out;
    for (const auto& n : d.notes)
      if (n.id == id) out.push_back(n);
    return out;
  }
  // Pumps first so that pending repaints reach the snapshot. The row is picked by y and then
  // indexed by x.
  std::uint32_t PixelAt(ProbeDialog& d, CPoint pt) {
    Pump();
    return Headless().Snapshot(d.GetSafeHwnd()).Row(pt.y)[pt.x];
  }
  std::wstring skin;
};

// SetCheck changes the check, the state and the drawn frame without telling the owner; only the
// click sends NOTIFY_CLICKED. After the click the pointer still rests on the box, so the state is
// checked plus hover and the frame drawn is kFrames[5].
TEST_F(CheckButtonsTest, ClickTogglesAndNotifiesButSetCheckDoesNot) {
  CCheckButton* box = nullptr;
  auto d = Dialog([&](ProbeDialog& dlg) {
    box = static_cast<CCheckButton*>(dlg.CreateControl(L"CCheckButton", 5, CRect(10, 10, 110, 30), L"x", 1, 1));
    // The count of 8 matches the eight 20-pixel frames written into the strip.
    box->SetImage(skin.c_str(), 8);
  });
  box->SetCheck(1);
  EXPECT_EQ(box->GetCheck(), 1);
  EXPECT_EQ(box->GetState(), CCheckButton::kChecked);
  EXPECT_TRUE(gfx_test::Near(PixelAt(*d, CPoint(15, 20)), kFrames[4]));
  box->SetCheck(0);
  // Neither SetCheck call above produced a notification.
  EXPECT_TRUE(NotesOf(*d, 5).empty());

  ClickAt(d->GetSafeHwnd(), CPoint(15, 20));
  ASSERT_EQ(NotesOf(*d, 5).size(), 1u);
  EXPECT_EQ(NotesOf(*d, 5)[0].code, NOTIFY_CLICKED);
  // The box was unchecked just before, so this click turns it on.
  EXPECT_EQ(box->GetCheck(), 1);
  EXPECT_EQ(box->GetState(), CCheckButton::kChecked + CCheckButton::kHover);
  EXPECT_TRUE(gfx_test::Near(PixelAt(*d, CPoint(15, 20)), kFrames[5]));
  ClickAt(d->GetSafeHwnd(), CPoint(15, 20));
  EXPECT_EQ(box->GetCheck(), 0);
  EXPECT_EQ(NotesOf(*d, 5).size(), 2u);
}

// A key reaches the box only when the box is focused or when the key is its hot key. Both paths
// send NOTIFY_KEY_CHECK with the new check in lParam: space checks the box (1), and the hot key
// then unchecks it (0).
TEST_F(CheckButtonsTest, SpaceOnTheFocusedBoxAndTheHotKeySendTheNewCheck) {
  CCheckButton* box = nullptr;
  auto d = Dialog([&](ProbeDialog& dlg) {
    box = static_cast<CCheckButton*>(dlg.CreateControl(L"CCheckButton", 5, CRect(10, 10, 110, 30), L"x", 1, 1));
  });
  // A return of 0 means the key was not handled and nothing was sent.
  EXPECT_EQ(box->OnControlKeyDown(plat::VK_SPACE, 1, 0), 0);  // not focused
  box->SetControlFocus(1);
  EXPECT_EQ(box->OnControlKeyDown(plat::VK_SPACE, 1, 0), 1);
  box->SetControlFocus(0);
  box->SetHotKey('Q');
  EXPECT_EQ(box->OnControlKeyDown('Q', 1, 0), 1);
  const auto notes = NotesOf(*d, 5);
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0].code, NOTIFY_KEY_CHECK);
  EXPECT_EQ(notes[0].lParam, 1);
  EXPECT_EQ(notes[1].lParam, 0);
}

// This box is created with 0 as its last argument, and it then reports kDisabled.
TEST_F(CheckButtonsTest, DisabledBoxIgnoresClicksAndDrawsTheDisabledFrame) {
  CCheckButton* box = nullptr;
  auto d = Dialog([&](ProbeDialog& dlg) {
    box = static_cast<CCheckButton*>(dlg.CreateControl(L"CCheckButton", 5, CRect(10, 10, 110, 30), L"", 1, 0));
    box->SetImage(skin.c_str(), 8);
  });
  box->SetCheck(1);
  ClickAt(d->GetSafeHwnd(), CPoint(15, 20));
  EXPECT_TRUE(NotesOf(*d, 5).empty());
  EXPECT_EQ(box->GetState(), CCheckButton::kChecked + CCheckButton::kDisabled);
  // Checked plus disabled draws frame 7, the last one in the strip.
  EXPECT_TRUE(gfx_test::Near(PixelAt(*d, CPoint(15, 20)), kFrames[7]));
}

// A group needs both the same class and the same name, compared case-sensitively. Clicking b
// unchecks only a. The radio named "g" keeps its check, and so does the CSelectButton named "G".
TEST_F(CheckButtonsTest, RadioGroupsAreByClassAndGroupName) {
  CRadioButton *a = nullptr, *b = nullptr, *other = nullptr;
  CSelectButton* sameNameOtherClass = nullptr;
  auto d = Dialog([&](ProbeDialog& dlg) {
    a = static_cast<CRadioButton*>(dlg.CreateControl(L"CRadioButton", 1, CRect(10, 10, 110, 30), L"a", 1, 1));
    b = static_cast<CRadioButton*>(dlg.CreateControl(L"CRadioButton", 2, CRect(10, 40, 110, 60), L"b", 1, 1));
    other = static_cast<CRadioButton*>(dlg.CreateControl(L"CRadioButton", 3, CRect(10, 70, 110, 90), L"c", 1, 1));
    sameNameOtherClass =
        static_cast<CSelectButton*>(dlg.CreateControl(L"CSelectButton", 4, CRect(10, 100, 110, 120), L"d", 1, 1));
  });
  EXPECT_STREQ(a->GetClassNameW(), L"RadioButton");
  a->SetGroupName(L"G");
  b->SetGroupName(L"G");
  other->SetGroupName(L"g");  // names compare case-sensitively
  sameNameOtherClass->SetGroupName(L"G");
  a->SetCheck(1);
  other->SetCheck(1);
  sameNameOtherClass->SetCheck(1);

  // The point (20, 50) lies inside b's rectangle (10, 40, 110, 60).
  ClickAt(d->GetSafeHwnd(), CPoint(20, 50));
  EXPECT_EQ(b->GetCheck(), 1);
  EXPECT_EQ(a->GetCheck(), 0);
  // The radio that loses its check returns to plain kNormal, with no hover part.
  EXPECT_EQ(a->GetState(), CCheckButton::kNormal);
  EXPECT_EQ(other->GetCheck(), 1);
  EXPECT_EQ(sameNameOtherClass->GetCheck(), 1);
  ASSERT_EQ(NotesOf(*d, 2).size(), 1u);
  EXPECT_EQ(NotesOf(*d, 2)[0].code, NOTIFY_CLICKED);
  // The radio unchecked by its group sends nothing.
  EXPECT_TRUE(NotesOf(*d, 1).empty());

  // A click on the checked radio changes nothing and tells nobody.
  ClickAt(d->GetSafeHwnd(), CPoint(20, 50));
  EXPECT_EQ(b->GetCheck(), 1);
  EXPECT_EQ(NotesOf(*d, 2).size(), 1u);
}

// Inside a panel, the group is formed from the panel's radio children. The radio created on the
// dialog itself keeps its check when inPanel2 is clicked.
TEST_F(CheckButtonsTest, RadioGroupInsideAPanelIsThePanelsChildren) {
  CRadioButton *inPanel = nullptr, *inPanel2 = nullptr, *outside = nullptr;
  auto d = Dialog([&](ProbeDialog& dlg) {
    auto* panel = static_cast<MPanel*>(dlg.CreateControl(L"MTabLayout", 50, CRect(0, 0, 200, 200), L"", 1, 1));
    ASSERT_NE(panel, nullptr);
    inPanel = static_cast<CRadioButton*>(panel->CreateControl(L"CRadioButton", 1, CRect(10, 10, 110, 30), L"a", 1, 1));
    inPanel2 = static_cast<CRadioButton*>(panel->CreateControl(L"CRadioButton", 2, CRect(10, 40, 110, 60), L"b", 1, 1));
    outside = static_cast<CRadioButton*>(dlg.CreateControl(L"CRadioButton", 3, CRect(210, 10, 310, 30), L"c", 1, 1));
  });
  inPanel->SetCheck(1);
  outside->SetCheck(1);
  // With two radios in the panel, a single member here stands for the one other radio.
  ASSERT_EQ(inPanel2->GetGroupMembers().size(), 1u);
  ClickAt(d->GetSafeHwnd(), CPoint(20, 50));
  EXPECT_EQ(inPanel2->GetCheck(), 1);
  EXPECT_EQ(inPanel->GetCheck(), 0);
  EXPECT_EQ(outside->GetCheck(), 1);
  // The panel passes its children's notifications on with their own ids.
  ASSERT_EQ(NotesOf(*d, 2).size(), 1u);
}

// Colours are given as COLORREF values, so 0x0000FF is red and is drawn as ARGB 0xFFFF0000. Unlike
// a radio, a colour button notifies even when it is clicked while already checked: each of the two
// clicks records the codes 1 then 2.
TEST_F(CheckButtonsTest, ColorButtonReportsEveryClickAndChecksItselfInItsGroup) {
  CColorButton *red = nullptr, *blue = nullptr;
  auto d = Dialog([&](ProbeDialog& dlg) {
    red = static_cast<CColorButton*>(dlg.CreateControl(L"CColorButton", 188, CRect(10, 10, 40, 40), L"", 1, 1));
    blue = static_cast<CColorButton*>(dlg.CreateControl(L"CColorButton", 189, CRect(50, 10, 80, 40), L"", 1, 1));
    red->SetColor(0x0000FF);
    blue->SetColor(0xFF0000);
    red->SetGroupName(L"DEFAULTCOLOR");
    blue->SetGroupName(L"DEFAULTCOLOR");
  });
  EXPECT_STREQ(red->GetClassNameW(), L"ColorButton");
  EXPECT_EQ(red->GetColor(), 0x0000FFu);
  // (25, 25) is the middle of red's 30-pixel square.
  EXPECT_TRUE(gfx_test::Near(PixelAt(*d, CPoint(25, 25)), 0xFFFF0000));
  EXPECT_TRUE(gfx_test::Near(PixelAt(*d, CPoint(65, 25)), 0xFF0000FF));
  red->SetCheck(1);
  ClickAt(d->GetSafeHwnd(), CPoint(65, 25));
  // This second click hits a swatch that is already checked, and it is still reported.
  ClickAt(d->GetSafeHwnd(), CPoint(65, 25));
  EXPECT_EQ(blue->GetCheck(), 1);
  EXPECT_EQ(red->GetCheck(), 0);
  std::vector<unsigned> codes;
  for (const auto& n : NotesOf(*d, 189)) codes.push_back(n.code);
  EXPECT_EQ(codes, (std::vector<unsigned>{1, 2, 1, 2}));
  // The checked swatch wears the accent frame.
  EXPECT_TRUE(gfx_test::Near(PixelAt(*d, CPoint(51, 25)), CColorButton::kCheckedFrame, 2));
}

}  // namespace
