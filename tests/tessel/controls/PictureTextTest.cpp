// Pictures and text labels.
#include <gtest/gtest.h>

#include <algorithm>

#include "tessel/controls/MButton.h"
#include "tessel/controls/MPicture.h"
#include "tessel/controls/MText.h"
#include "tests/support/PixelTestSupport.h"
#include "tests/tessel/core/TesselTestSupport.h"

namespace {

using namespace Tessel;
using tessel_test::ProbeDialog;

// Checks MPicture's show modes and margins, and MText's input handling, alignment and wrapping,
// each case on a fresh dialog. Shot pumps pending paints and then snapshots the whole dialog, so
// each pixel check reads what the last change drew. Images are written as small flat-colour skins
// with a border or band, so a few probe pixels tell each mode's placement apart.
class PictureTextTest : public tessel_test::TesselTest {
 protected:
  gfx::Surface Shot(ProbeDialog& d) {
    Pump();
    return Headless().Snapshot(d.GetSafeHwnd());
  }
};

TEST_F(PictureTextTest, ShowModesPlaceTheImage) {
  // 20 × 20: a 4-pixel red border round a blue centre.
  const std::wstring skin = WriteSkin(
      "pic.png", 20, 20, [](int x, int y) { return x < 4 || y < 4 || x >= 16 || y >= 16 ? 0xFFFF0000u : 0xFF0000FFu; });
  struct Case {
    int mode, value;
    CPoint probe;  // relative to the picture at (10, 10)-(110, 70)
    std::uint32_t expected;
  } cases[] = {
      {SHOW_NORMAL, 0, {10, 10}, 0xFF0000FF},    {SHOW_NORMAL, 0, {30, 30}, 0},
      {SHOW_CENTER, 0, {50, 30}, 0xFF0000FF},    {SHOW_CENTER, 0, {5, 5}, 0},
      {SHOW_STRETCH, 0, {50, 10}, 0xFFFF0000},   {SHOW_STRETCH, 0, {50, 30}, 0xFF0000FF},
      {SHOW_FRAME, 4, {50, 2}, 0xFFFF0000},      {SHOW_FRAME, 4, {50, 10}, 0xFF0000FF},
      {SHOW_FRAME_MID, 4, {50, 10}, 0xFF0000FF},
  };
  // NORMAL draws the 20 × 20 image at the top-left, so (10, 10) is in the blue centre and (30, 30)
  // is past the image. CENTER puts it at 40..60 by 20..40 in the 100 × 60 picture. STRETCH scales
  // the 4-pixel border to 20 by 12, so y 10 is still red. FRAME with 4 keeps the border 4 pixels
  // thick: red at y 2, blue at y 10.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " at " << c.probe.x << "," << c.probe.y);
    MPicture* pic = nullptr;
    auto d = MakeDialog(CRect(0, 0, 200, 100), [&](ProbeDialog& dlg, CRect) {
      pic = static_cast<MPicture*>(dlg.CreateControl(L"MPicture", 30, CRect(10, 10, 110, 70), L"", 1, 1));
      pic->SetImage(skin.c_str(), 1);
      pic->SetShowMode(c.mode, c.value);
    });
    const gfx::Surface before = Shot(*d);
    // (195, 95) lies outside the picture (10, 10, 110, 70) and gives the background colour that an
    // expected value of 0 stands for.
    const std::uint32_t background = before.Row(95)[195];
    const std::uint32_t want = c.expected != 0 ? c.expected : background;
    // Probes are relative to the picture, so 10 is added to each coordinate.
    const std::uint32_t got = before.Row(10 + c.probe.y)[10 + c.probe.x];
    EXPECT_TRUE(gfx_test::Near(got, want)) << gfx_test::Hex(got);
  }
}

TEST_F(PictureTextTest, MidMarginsAreKeptUnstretched) {
  // A 10-pixel green top band, red elsewhere: with a top margin of 10 the band stays 10 high.
  const std::wstring skin = WriteSkin("bkg.png", 40, 40, [](int, int y) { return y < 10 ? 0xFF00FF00u : 0xFFFF0000u; });
  MPicture* pic = nullptr;
  auto d = MakeDialog(CRect(0, 0, 300, 200), [&](ProbeDialog& dlg, CRect) {
    pic = static_cast<MPicture*>(dlg.CreateControl(L"MPicture", 97, CRect(0, 0, 200, 150), L"", 1, 1));
    pic->SetImage(skin.c_str(), 1);
    pic->SetShowMode(SHOW_FRAME_MID, 10);
    pic->SetShowModeMID(10, 10, 10, 10);
  });
  const gfx::Surface s = Shot(*d);
  // Row 9 is the band's last row and row 11 is already red; a stretched band would reach 10 × 150
  // / 40 = 37.5 rows.
  EXPECT_TRUE(gfx_test::Near(s.Row(9)[100], 0xFF00FF00));
  EXPECT_TRUE(gfx_test::Near(s.Row(11)[100], 0xFFFF0000));
}

TEST_F(PictureTextTest, TextTakesNoInputAndLetsTheButtonBelowWork) {
  MText* text = nullptr;
  MButton* button = nullptr;
  auto d = MakeDialog(CRect(0, 0, 300, 200), [&](ProbeDialog& dlg, CRect) {
    button = static_cast<MButton*>(dlg.CreateControl(L"MButton", 60, CRect(10, 10, 110, 40), L"", 1, 1));
    // The label is created after the button and covers it entirely, yet the click below still
    // reaches the button.
    text = static_cast<MText*>(dlg.CreateControl(L"MText", 36, CRect(0, 0, 200, 60), L"label", 1, 1));
  });
  // MText reports itself disabled, and SetEnabled(1) does not change that.
  EXPECT_EQ(text->IsEnabled(), 0);
  text->SetEnabled(1);
  EXPECT_EQ(text->IsEnabled(), 0);
  ClickAt(d->GetSafeHwnd(), CPoint(50, 25));
  // No note carries the label's id 36; the single note of code 2 comes from the button, id 60.
  for (const auto& n : d->notes) EXPECT_NE(n.id, 36u);
  ASSERT_EQ(d->Notes(2).size(), 1u);
  EXPECT_EQ(d->Notes(2)[0].id, 60u);
}

TEST_F(PictureTextTest, TextFollowsAlignmentAndWrapsWhenMultiLine) {
  MText* text = nullptr;
  auto d = MakeDialog(CRect(0, 0, 300, 200), [&](ProbeDialog& dlg, CRect) {
    text = static_cast<MText*>(dlg.CreateControl(L"MText", 59, CRect(0, 0, 200, 100), L"", 1, 1));
    text->SetTextColor(gfx::Color(0xFFFFFFFF));
    text->SetFontWidth(16);
  });
  const gfx::Surface empty = Shot(*d);
  // Where a shot differs from the empty label.
  auto changed = [&](const gfx::Surface& s) {
    // The rect starts inverted, so an unchanged shot comes back with left greater than right.
    plat::RECT r{1000, 1000, -1, -1};
    for (int y = 0; y < s.Height(); ++y)
      for (int x = 0; x < s.Width(); ++x)
        if (s.Row(y)[x] != empty.Row(y)[x]) {
          r.left = std::min<int>(r.left, x);
          r.top = std::min<int>(r.top, y);
          r.right = std::max<int>(r.right, x + 1);
          r.bottom = std::max<int>(r.bottom, y + 1);
        }
    return r;
  };
  // Eight pairs of block glyphs separated by spaces give the wrapping places to break.
  text->SetTitle(
      L"\u2588\u2588 \u2588\u2588 \u2588\u2588 \u2588\u2588 \u2588\u2588 \u2588\u2588 \u2588\u2588 \u2588\u2588");
  // After alignment 2 the single line's ink stays within y 30..70 of the 100-high label.
  text->SetAlignment(2);
  gfx::Surface s = Shot(*d);
  plat::RECT ink = changed(s);
  EXPECT_TRUE(ink.top >= 30 && ink.bottom <= 70) << ink.top << " " << ink.bottom;  // one centred line
  text->SetMultiLine(1);
  s = Shot(*d);
  const plat::RECT wrapped = changed(s);
  // Wrapping adds lines, so the ink grows more than 10 pixels taller than the single line's.
  EXPECT_GT(wrapped.bottom - wrapped.top, ink.bottom - ink.top + 10);  // several lines
  // The wrapped ink ends no further right than the label's edge at 200 and no more than 10 pixels
  // short of it.
  EXPECT_LE(wrapped.right, 200);
  EXPECT_GE(wrapped.right, 190);  // right aligned
}

}  // namespace
