// The DPI stage cards: values, presses on the band and below it, and the stage editor.
#include "platform/window/VirtualKeys.h"
#include "tessel/controls/DPIControl.h"
#include "tessel/core/Notifications.h"
#include "tests/support/PixelTestSupport.h"
#include "tests/tessel/controls/MouseControlsTestSupport.h"

namespace mouse_controls_test {
namespace {

using Tessel::DPIControl;

constexpr CRect kRect(20, 20, 800, 120);

class DPIControlTest : public MouseControlsTest {
 protected:
  DPIControl* MakeStages() {
    DPIControl* c = Make<DPIControl>(L"DPIControl", kRect);
    c->AddItem(400, 0x0000FF);
    c->AddItem(800, 0x00FF00);
    c->AddItem(1600, 0xFF0000);
    Pump();
    return c;
  }
  // A point of stage i's card, relative to the card's top-left corner.
  static CPoint At(int stage, int x, int y) { return CPoint(kRect.left + 130 * stage + x, kRect.top + y); }
  static CPoint EditorOf(int stage) { return At(stage, 50, 56); }
};

TEST_F(DPIControlTest, ValuesOutOfRangeHaveFixedAnswers) {
  DPIControl* c = MakeStages();
  ASSERT_NE(c, nullptr);
  struct Case {
    int index, dpi, colour;
  } cases[] = {{-1, 50, 0}, {3, 26000, 0}, {0, 400, 0x0000FF}, {2, 1600, 0xFF0000}};
  for (const Case& k : cases) {
    EXPECT_EQ(c->GetDPIValue(k.index), k.dpi) << k.index;
    EXPECT_EQ(c->GetDPIColorValue(k.index), k.colour) << k.index;
  }
  c->SetDPIValue(3, 999);
  c->SetDPIValue(-1, 999);
  c->SetDPIColorValue(7, 0x123456);
  EXPECT_EQ(c->GetItemCount(), 3);
  c->SetDPIValue(1, 1200);
  EXPECT_EQ(c->GetDPIValue(1), 1200);
  c->ClearList();
  EXPECT_EQ(c->GetItemCount(), 0);
  EXPECT_EQ(c->GetSelectItem(), 0);
  EXPECT_EQ(c->GetDPIValue(0), 26000);
}

TEST_F(DPIControlTest, TheBandShowsTheStageColour) {
  MakeStages();
  // The band of stage 0 is red (COLORREF 0x0000FF), the one of stage 1 green; the card body is
  // the dark card colour.
  EXPECT_TRUE(gfx_test::Near(Pixel(At(0, 10, 15)), 0xFFFF0000, 2)) << gfx_test::Hex(Pixel(At(0, 10, 15)));
  EXPECT_TRUE(gfx_test::Near(Pixel(At(1, 10, 15)), 0xFF00FF00, 2)) << gfx_test::Hex(Pixel(At(1, 10, 15)));
  EXPECT_TRUE(gfx_test::Near(Pixel(At(2, 8, 90)), 0xFF231C14, 2)) << gfx_test::Hex(Pixel(At(2, 8, 90)));
}

TEST_F(DPIControlTest, ReleaseOnTheBandSends9AndBelowSends2) {
  DPIControl* c = MakeStages();
  Click(At(2, 60, 35));  // band zone: the top 40 pixels
  EXPECT_EQ(c->GetSelectItem(), 2);
  EXPECT_EQ(c->GetColorItem(), 2);
  ASSERT_EQ(Notes(Tessel::NOTIFY_SECONDARY).size(), 1u);
  EXPECT_EQ(Notes(Tessel::NOTIFY_SECONDARY)[0].id, 103u);
  EXPECT_TRUE(Notes(Tessel::NOTIFY_CLICKED).empty());

  Click(At(1, 10, 90));
  EXPECT_EQ(c->GetSelectItem(), 1);
  EXPECT_EQ(c->GetColorItem(), 2);  // only a press on the band changes it
  EXPECT_EQ(Notes(Tessel::NOTIFY_CLICKED).size(), 1u);

  ClearNotes();
  Click(At(0, 120, 50));  // the gap between two cards
  EXPECT_TRUE(m_dialog->notes.empty());
  EXPECT_EQ(c->GetSelectItem(), 1);
}

TEST_F(DPIControlTest, TheEditorTakesDigitsUpToFiveAndStoresThemWhenItCloses) {
  DPIControl* c = MakeStages();
  Click(EditorOf(1));
  ASSERT_EQ(Notes(Tessel::NOTIFY_EDIT_OPENED).size(), 1u);
  ASSERT_NE(c->GetEditWindow(), nullptr);
  EXPECT_TRUE(c->GetEditWindow()->IsShown());
  EXPECT_EQ(c->GetEditText(), L"800");
  EXPECT_TRUE(Notes(Tessel::NOTIFY_EDIT_CHANGED).empty());  // placing the value is no typing

  Type(L"abc");
  EXPECT_EQ(c->GetEditText(), L"800");  // everything was selected; letters are refused
  Type(L"123456");
  EXPECT_EQ(c->GetEditText(), L"12345");
  EXPECT_FALSE(Notes(Tessel::NOTIFY_EDIT_CHANGED).empty());
  EXPECT_EQ(c->GetDPIValue(1), 800);  // nothing stored while typing

  Click(At(0, 10, 90));  // another stage closes the editor
  EXPECT_EQ(Notes(Tessel::NOTIFY_EDIT_CLOSED).size(), 1u);
  EXPECT_FALSE(c->GetEditWindow()->IsShown());
  EXPECT_EQ(c->GetDPIValue(1), 12345);
  EXPECT_EQ(c->GetEditText(), L"12345");  // the last edit text stays readable
  EXPECT_EQ(c->GetSelectItem(), 0);
}

TEST_F(DPIControlTest, TheEditorShowsItsTextInTheStageTextColour) {
  MakeStages();
  Click(EditorOf(0));
  Type(L"88888");
  // Text COLORREF 0x141CFF: bright red on the card's dark fill.
  const gfx::Surface shot = Headless().Snapshot(Hwnd());
  int red = 0;
  for (int y = kRect.top + 46; y < kRect.top + 66; ++y) {
    for (int x = kRect.left + 24; x < kRect.left + 89; ++x) {
      const std::uint32_t p = shot.Row(y)[x];
      if (gfx_test::R(p) > 200 && gfx_test::G(p) < 80 && gfx_test::B(p) < 80) ++red;
    }
  }
  EXPECT_GT(red, 20);
  EXPECT_TRUE(gfx_test::Near(shot.Row(kRect.top + 47)[kRect.left + 25], 0xFF231C14, 2));
}

TEST_F(DPIControlTest, ClosingWithoutAChangeSends29AndKeepsTheStage) {
  DPIControl* c = MakeStages();
  Click(EditorOf(2));
  ASSERT_TRUE(c->GetEditWindow() != nullptr && c->GetEditWindow()->IsShown());
  Key(plat::VK_RETURN);
  EXPECT_EQ(Notes(Tessel::NOTIFY_EDIT_CLOSED).size(), 1u);
  EXPECT_FALSE(c->GetEditWindow()->IsShown());
  EXPECT_EQ(c->GetDPIValue(2), 1600);
  c->HideEdit();  // already closed: nothing more
  EXPECT_EQ(Notes(Tessel::NOTIFY_EDIT_CLOSED).size(), 1u);
}

TEST_F(DPIControlTest, AValueTheOwnerSetsWhileHandling29Wins) {
  DPIControl* c = MakeStages();
  // The owner rounds the typed number down to a multiple of 50 and sets it.
  m_dialog->onMessage = [c](unsigned, unsigned code, unsigned, long) {
    if (code != Tessel::NOTIFY_EDIT_CLOSED) return;
    const int typed = std::stoi(c->GetEditText());
    c->SetDPIValue(c->GetSelectItem(), typed / 50 * 50);
  };
  Click(EditorOf(0));
  Type(L"830");
  c->SetSelectItem(2);
  EXPECT_EQ(c->GetDPIValue(0), 800);
  EXPECT_EQ(c->GetSelectItem(), 2);
}

TEST_F(DPIControlTest, HoverFollowsTheMouseAndSelectionIsOutlined) {
  DPIControl* c = MakeStages();
  Move(At(2, 50, 80));
  EXPECT_EQ(c->GetHoverItem(), 2);
  // The accent outline at the left edge of the hovered card.
  const std::uint32_t edge = Pixel(At(2, 1, 60));
  Move(At(2, 120, 80));
  EXPECT_EQ(c->GetHoverItem(), -1);
  EXPECT_NE(Pixel(At(2, 1, 60)), edge);
}

}  // namespace
}  // namespace mouse_controls_test
