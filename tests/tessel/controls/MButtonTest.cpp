// The push button: its states, notifications and cached drawing in a headless window.
#include <gtest/gtest.h>

#include "tessel/controls/MButton.h"
#include "tests/support/PixelTestSupport.h"
#include "tests/tessel/core/TesselTestSupport.h"

namespace {

using Tessel::MButton;
using tessel_test::CPoint;
using tessel_test::CRect;
using tessel_test::ProbeDialog;

// One solid colour per frame: normal, hover, pressed, disabled.
constexpr std::uint32_t kFrames[4] = {0xFF102030, 0xFF204060, 0xFF306090, 0xFF405060};

class MButtonTest : public tessel_test::TesselTest {
 protected:
  // The skin's frame x / 40 picks kFrames[x / 40], so each 40-pixel frame is one solid state
  // colour. The button, id 7, lies at (20, 20, 120, 50) in the dialog.
  void Build(int enabled = 1, const wchar_t* title = L"") {
    const std::wstring skin = WriteSkin("btn.png", 160, 30, [](int x, int) { return kFrames[x / 40]; });
    dialog = MakeDialog(CRect(0, 0, 300, 200), [&](ProbeDialog& d, CRect) {
      button = static_cast<MButton*>(d.CreateControl(L"MButton", 7, CRect(20, 20, 120, 50), title, 1, enabled));
      ASSERT_NE(button, nullptr);
      // This ASSERT sits inside the callback, so a failure there returns from the lambda, not from
      // the test.
      EXPECT_EQ(button->SetImage(skin.c_str(), 4), 1);
    });
    // Lets the first paint finish before any test samples pixels.
    Pump();
  }
  plat::HWND Hwnd() { return dialog->GetSafeHwnd(); }
  // Pumps first so that a repaint queued by the last state change is drawn before the snapshot.
  std::uint32_t PixelAt(CPoint pt) {
    Pump();
    const gfx::Surface s = Headless().Snapshot(Hwnd());
    return s.Row(pt.y)[pt.x];
  }
  // Keeps only button 7's notification codes, in the order they were sent.
  std::vector<unsigned> Codes() {
    std::vector<unsigned> codes;
    for (const auto& n : dialog->notes) {
      if (n.id == 7) codes.push_back(n.code);
    }
    return codes;
  }

  std::unique_ptr<ProbeDialog> dialog;
  MButton* button = nullptr;
};

// (60, 35) lies inside the button, and (30, 25) is a pixel of its frame that the title does not
// cover, so that pixel shows which state frame is drawn.
TEST_F(MButtonTest, ClickInsideSendsPressedThenClickedAndLeavesItHovered) {
  Build();
  Headless().MoveMouse(Hwnd(), CPoint(60, 35));
  Pump();
  EXPECT_EQ(button->GetState(), MButton::kHover);
  EXPECT_TRUE(gfx_test::Near(PixelAt(CPoint(30, 25)), kFrames[1])) << gfx_test::Hex(PixelAt(CPoint(30, 25)));
  EXPECT_EQ(plat::CursorId(plat::GetCursor()), 32649);
  Headless().ButtonDown();
  Pump();
  EXPECT_EQ(button->GetState(), MButton::kPressed);
  EXPECT_TRUE(gfx_test::Near(PixelAt(CPoint(30, 25)), kFrames[2]));
  Headless().ButtonUp();
  Pump();
  EXPECT_EQ(button->GetState(), MButton::kHover);
  // Code 1 is sent at the press and code 2 at the release over the button.
  EXPECT_EQ(Codes(), (std::vector<unsigned>{1, 2}));
  Headless().MoveMouse(Hwnd(), CPoint(200, 150));
  Pump();
  EXPECT_EQ(button->GetState(), MButton::kNormal);
  EXPECT_TRUE(gfx_test::Near(PixelAt(CPoint(30, 25)), kFrames[0]));
}

// The press is sent at once; with the release away from the button no 2 follows, and the state
// falls back to normal, not hover.
TEST_F(MButtonTest, ReleaseOutsideSendsOnlyThePressAndReturnsToNormal) {
  Build();
  Headless().MoveMouse(Hwnd(), CPoint(60, 35));
  Pump();
  Headless().ButtonDown();
  Pump();
  Headless().MoveMouse(Hwnd(), CPoint(200, 150));
  Pump();
  EXPECT_EQ(button->GetState(), MButton::kPressed);  // the press holds while the button is down
  Headless().ButtonUp();
  Pump();
  EXPECT_EQ(Codes(), (std::vector<unsigned>{1}));
  EXPECT_EQ(button->GetState(), MButton::kNormal);
}

TEST_F(MButtonTest, DisabledButtonDrawsFrameThreeWithAGreyTitleAndIgnoresTheMouse) {
  // A title of full blocks so that its colour can be read off the pixels.
  Build(0, L"\u2588\u2588\u2588");
  button->SetTextColor(gfx::Color(0xFFFFFFFF));
  button->SetFontWidth(20);
  button->SetTitle(L"\u2588\u2588\u2588");
  EXPECT_EQ(button->GetState(), MButton::kDisabled);
  EXPECT_TRUE(gfx_test::Near(PixelAt(CPoint(24, 22)), kFrames[3]));
  const std::uint32_t centre = PixelAt(CPoint(70, 35));
  // The text colour was set to white, yet the disabled title reads near 0x808080.
  EXPECT_TRUE(gfx_test::Near(centre, 0xFF808080, 8)) << gfx_test::Hex(centre);
  ClickAt(Hwnd(), CPoint(60, 35));
  EXPECT_TRUE(Codes().empty());
  EXPECT_EQ(button->GetState(), MButton::kDisabled);

  // Enabling switches the state straight to normal and the title back to its own white; clicks
  // then send 1 and 2 again.
  button->SetEnabled(1);
  EXPECT_EQ(button->GetState(), MButton::kNormal);
  const std::uint32_t white = PixelAt(CPoint(70, 35));
  EXPECT_TRUE(gfx_test::Near(white, 0xFFFFFFFF, 8)) << gfx_test::Hex(white);
  ClickAt(Hwnd(), CPoint(60, 35));
  EXPECT_EQ(Codes(), (std::vector<unsigned>{1, 2}));
}

TEST_F(MButtonTest, PressedTitleMovesOnePixelRightAndDown) {
  Build(1, L"\u2588");
  button->SetTextColor(gfx::Color(0xFFFFFFFF));
  gfx::Surface normal = Headless().Snapshot(Hwnd());
  Headless().MoveMouse(Hwnd(), CPoint(60, 35));
  Pump();
  Headless().ButtonDown();
  Pump();
  gfx::Surface pressed = Headless().Snapshot(Hwnd());
  // Only the title differs from the pressed frame's colour inside the button.
  gfx::Surface inner(100, 30), innerPressed(100, 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 100; ++x) {
      inner.Row(y)[x] = normal.Row(20 + y)[20 + x];
      innerPressed.Row(y)[x] = pressed.Row(20 + y)[20 + x];
    }
  const plat::RECT a = gfx_test::InkBounds(inner, kFrames[0]);
  const plat::RECT b = gfx_test::InkBounds(innerPressed, kFrames[2]);
  // An empty box would mean no title was found, and the offset checks would mean nothing.
  ASSERT_FALSE(a.right <= a.left);
  EXPECT_EQ(b.left, a.left + 1);
  EXPECT_EQ(b.top, a.top + 1);
}

// A title wider than the button (another language, a wider face) is drawn smaller, whole and
// inside the button, instead of being cut.
TEST_F(MButtonTest, ATitleWiderThanTheButtonIsDrawnSmallerAndWhole) {
  Build(1, L"Check for updates");
  button->SetTextColor(gfx::Color(0xFFFFFFFF));
  // Resizes the button to the given width, repaints, and returns the title's bounds within the
  // button's own area.
  auto titleInk = [&](int width) {
    button->SetRect(CRect(20, 20, 20 + width, 50));
    Pump();
    const gfx::Surface shot = Headless().Snapshot(Hwnd());
    gfx::Surface inner(width, 30);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < width; ++x) inner.Row(y)[x] = shot.Row(20 + y)[20 + x];
    return gfx_test::InkBounds(inner, kFrames[0]);
  };
  // At 250 pixels the title is drawn wider than 100. At 100 pixels it must be shorter in height
  // and span at least 90 of the 100 columns without passing the button's right edge.
  const plat::RECT wide = titleInk(250);
  const plat::RECT narrow = titleInk(100);
  ASSERT_GT(wide.right - wide.left, 100) << "the title is wider than the narrow button";
  EXPECT_LT(narrow.bottom - narrow.top, wide.bottom - wide.top) << "drawn smaller";
  EXPECT_GE(narrow.right - narrow.left, 90) << "using the button's width";
  EXPECT_LE(narrow.right, 100);
}

TEST_F(MButtonTest, IconStripIsCutIntoFrames) {
  Build();
  WriteSkin("icon/i.png", 64, 16, [](int, int) { return 0xFFFFFFFF; });
  // 64 pixels in 4 frames gives 16-pixel frames.
  EXPECT_EQ(button->SetIconImage(L"icon/i.png", 4), 1);
  EXPECT_EQ(button->GetIconFrameWidth(), 16);
  EXPECT_EQ(button->GetIconHeight(), 16);
  // A missing file returns 0 and leaves the loaded icon in place.
  EXPECT_EQ(button->SetIconImage(L"icon/missing.png", 4), 0);
  EXPECT_EQ(button->GetIconFrameWidth(), 16);  // the previous icon stays
}

// OnControlKeyDown returns 1 only for the set hot key; neither key sends a notification.
TEST_F(MButtonTest, HotKeyIsTakenWithoutNotifying) {
  Build();
  button->SetHotKey('K');
  EXPECT_EQ(button->OnControlKeyDown('K', 1, 0), 1);
  EXPECT_EQ(button->OnControlKeyDown('J', 1, 0), 0);
  EXPECT_TRUE(Codes().empty());
}

}  // namespace
