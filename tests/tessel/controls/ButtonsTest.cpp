// The button variants built on MButton: image and icon buttons.
#include <gtest/gtest.h>

#include "tessel/controls/CIconButton.h"
#include "tessel/controls/CImageButton.h"
#include "tests/support/PixelTestSupport.h"
#include "tests/tessel/core/TesselTestSupport.h"

namespace {

using namespace Tessel;
using tessel_test::ProbeDialog;

// The fixture adds nothing; each test builds its own dialog and skins.
class ButtonsTest : public tessel_test::TesselTest {};

TEST_F(ButtonsTest, ImageButtonDrawsNoTitleAndClicksLikeAButton) {
  // The 120-pixel strip, set with 4 frames, gives four 30-pixel frames. Only the first frame has
  // the colour checked below.
  const std::wstring skin =
      WriteSkin("img.png", 120, 30, [](int x, int) { return x < 30 ? 0xFF224466u : 0xFF886644u; });
  CImageButton* button = nullptr;
  auto d = MakeDialog(CRect(0, 0, 200, 100), [&](ProbeDialog& dlg, CRect) {
    // The button is 30 x 30, the size of one frame. It has the title "X", and SetTextColor gives
    // it white text.
    button = static_cast<CImageButton*>(dlg.CreateControl(L"CImageButton", 39, CRect(10, 10, 40, 40), L"X", 1, 1));
    button->SetImage(skin.c_str(), 4);
    button->SetTextColor(gfx::Color(0xFFFFFFFF));
  });
  Pump();
  gfx::Surface s = Headless().Snapshot(d->GetSafeHwnd());
  // Every pixel of the button matches frame 0. So the normal state draws the frame and no trace of
  // the white title.
  for (int y = 10; y < 40; ++y)
    for (int x = 10; x < 40; ++x) ASSERT_TRUE(gfx_test::Near(s.Row(y)[x], 0xFF224466)) << x << "," << y;
  ClickAt(d->GetSafeHwnd(), CPoint(20, 20));
  // The click leaves exactly two notes on the dialog, and the second one carries code 2.
  ASSERT_EQ(d->notes.size(), 2u);
  EXPECT_EQ(d->notes[1].code, 2u);
}

TEST_F(ButtonsTest, IconButtonDrawsTheIconFrameOfItsStateInTheIconRect) {
  // The frame strip split into 4 gives four 40-pixel frames, all the same dark colour. Only the
  // icon frames differ, so they can be told apart.
  const std::wstring frame = WriteSkin("frame.png", 160, 30, [](int, int) { return 0xFF202020u; });
  // Icon frames: red, green, blue, grey.
  WriteSkin("icon/arrow.png", 64, 16, [](int x, int) {
    const std::uint32_t c[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFF808080u};
    // x / 16 picks the colour of the 16-pixel icon frame that x falls in.
    return c[x / 16];
  });
  CIconButton* button = nullptr;
  auto d = MakeDialog(CRect(0, 0, 300, 100), [&](ProbeDialog& dlg, CRect) {
    button = static_cast<CIconButton*>(dlg.CreateControl(L"CIconButton", 46, CRect(10, 10, 140, 40), L"P", 1, 1));
    button->SetImage(frame.c_str(), 4);
    EXPECT_EQ(button->SetIconImage(L"icon/arrow.png", 4), 1);
    // The second rectangle, (110,17)-(126,33), is where the icon goes. The probe point (118,25) is
    // its centre.
    button->SetTextRect(CRect(40, 10, 140, 40), CRect(110, 17, 126, 33));
  });
  // Pumps before each snapshot, so any state change made just before the call is painted first.
  auto pixel = [&](int x, int y) {
    Pump();
    return Headless().Snapshot(d->GetSafeHwnd()).Row(y)[x];
  };
  // Normal state shows icon frame 0 (red). Hovering shows frame 1 (green), and disabled shows
  // frame 3 (grey).
  EXPECT_TRUE(gfx_test::Near(pixel(118, 25), 0xFFFF0000));
  Headless().MoveMouse(d->GetSafeHwnd(), CPoint(60, 25));
  Pump();
  EXPECT_TRUE(gfx_test::Near(pixel(118, 25), 0xFF00FF00));
  button->SetEnabled(0);
  EXPECT_TRUE(gfx_test::Near(pixel(118, 25), 0xFF808080));
  button->SetTextButtonColor(gfx::Color(0xFF010101), gfx::Color(0xFF020202), gfx::Color(0xFF030303),
                             gfx::Color(0xFF040404));
  // GetStateTextColor(3) returns the fourth colour passed to SetTextButtonColor.
  EXPECT_EQ(button->GetStateTextColor(3).GetValue(), 0xFF040404u);
}

}  // namespace
