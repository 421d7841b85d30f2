// Plain and rounded areas and the animated picture.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/os/TextConvert.h"
#include "tessel/controls/CArea.h"
#include "tessel/controls/CGifPicture.h"
#include "tessel/controls/CRoundArea.h"
#include "tessel/controls/CSliderPicture.h"
#include "tessel/core/Manager.h"
#include "tessel/core/PaintManager.h"
#include "tests/support/PixelTestSupport.h"
#include "tests/tessel/core/TesselTestSupport.h"
#include "tools/skingen/GifWriter.h"

namespace {

using namespace Tessel;
using tessel_test::ProbeDialog;

// Fixture that adds a snapshot which pumps pending work before capturing, and a writer of
// solid-colour GIFs into the skin folder.
class AreasGifTest : public tessel_test::TesselTest {
 protected:
  gfx::Surface Shot(ProbeDialog& d) {
    Pump();
    // Pump runs first so that painting caused by the calls before it reaches the snapshot.
    return Headless().Snapshot(d.GetSafeHwnd());
  }
  // A GIF of solid frames in the skin folder.
  void WriteGif(const std::string& name, const std::vector<std::uint32_t>& colors, int delayCs) {
    // Every frame is 10 by 10 pixels and filled with one colour.
    skin::GifWriter writer(10, 10, 0x000000);
    for (std::uint32_t c : colors) {
      gfx::Surface s(10, 10);
      for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) s.Row(y)[x] = c;
      writer.AddFrame(s, delayCs);
    }
    std::ofstream out(plat::ToUtf8(GetSkinFolder()) + name, std::ios::binary);
    out << writer.Encode();
  }
};

TEST_F(AreasGifTest, AreaFadesFromTopToBottomAndOpaqueAtZero) {
  CArea* area = nullptr;
  auto d = MakeDialog(CRect(0, 0, 200, 200), [&](ProbeDialog& dlg, CRect) {
    dlg.GetPaintManager().SetBackColor(0x000000, 0x000000);
    area = static_cast<CArea*>(dlg.CreateControl(L"CArea", 198, CRect(50, 50, 150, 151), L"", 1, 1));
  });
  // The colour's bytes come out reversed in the pixel: 0xD027FB is drawn as the opaque pixel
  // 0xFFFB27D0.
  area->SetTransparent(0, 0, 0xD027FB);
  gfx::Surface s = Shot(*d);
  EXPECT_TRUE(gfx_test::Near(s.Row(100)[100], 0xFFFB27D0)) << gfx_test::Hex(s.Row(100)[100]);
  // With 100 as the second argument, white fades towards the black background from top to bottom:
  // red is at least 250 on the top row, about 128 in the middle and at most 5 on the bottom row.
  area->SetTransparent(0, 100, 0xFFFFFF);
  s = Shot(*d);
  const int top = gfx_test::R(s.Row(50)[100]), middle = gfx_test::R(s.Row(100)[100]),
            bottom = gfx_test::R(s.Row(150)[100]);
  EXPECT_GE(top, 250);
  EXPECT_NEAR(middle, 128, 6);
  EXPECT_LE(bottom, 5);
  // A one-pixel red frame: the left column x=50 is red and the column inside it, x=51, is not.
  area->SetFrame(1, gfx::Color(0xFFFF0000), 1);
  s = Shot(*d);
  EXPECT_TRUE(gfx_test::Near(s.Row(120)[50], 0xFFFF0000));
  EXPECT_FALSE(gfx_test::Near(s.Row(120)[51], 0xFFFF0000));
}

TEST_F(AreasGifTest, RoundAreaFillsAThinSeparatorCompletely) {
  CRoundArea* line = nullptr;
  auto d = MakeDialog(CRect(0, 0, 200, 200), [&](ProbeDialog& dlg, CRect) {
    // The area is only one pixel high (40 to 41), yet it must be filled from column 20 through
    // 179, with nothing drawn on row 41.
    line = static_cast<CRoundArea*>(dlg.CreateControl(L"CRoundArea", 66, CRect(20, 40, 180, 41), L"", 1, 1));
    line->SetColor(gfx::Color(0xFF00FF00));
  });
  const gfx::Surface s = Shot(*d);
  EXPECT_TRUE(gfx_test::Near(s.Row(40)[20], 0xFF00FF00));
  EXPECT_TRUE(gfx_test::Near(s.Row(40)[179], 0xFF00FF00));
  EXPECT_FALSE(gfx_test::Near(s.Row(41)[100], 0xFF00FF00));
}

TEST_F(AreasGifTest, GifAdvancesOnTheTickByItsFrameDelays) {
  // The delay is in hundredths of a second, so 5 gives the 50 ms that GetDelay(0) reports.
  WriteGif("busy.gif", {0xFFFF0000, 0xFF00FF00, 0xFF0000FF}, 5);  // 50 ms a frame
  CGifPicture* gif = nullptr;
  auto d = MakeDialog(CRect(0, 0, 200, 200), [&](ProbeDialog& dlg, CRect) {
    gif = static_cast<CGifPicture*>(dlg.CreateControl(L"CGifPicture", 30, CRect(1, 1, 101, 101), L"", 1, 1));
    ASSERT_EQ(gif->SetImage(L"busy.gif", 1), 1);
  });
  ASSERT_EQ(gif->GetFrameCount(), 3);
  EXPECT_EQ(gif->GetDelay(0), 50);
  // Ticks before SetRunState(1, ...) leave the picture on frame 0.
  gif->OnControlTimer();
  EXPECT_EQ(gif->GetFrame(), 0);  // not running yet
  gif->SetRunState(1, 0);
  // 49 ms on the test clock is not a full delay, so the frame stays; the next millisecond
  // completes it, and that tick returns 1.
  m_clock.Advance(std::chrono::milliseconds(49));
  gif->OnControlTimer();
  EXPECT_EQ(gif->GetFrame(), 0);
  m_clock.Advance(std::chrono::milliseconds(1));
  EXPECT_EQ(gif->OnControlTimer(), 1);
  EXPECT_EQ(gif->GetFrame(), 1);
  EXPECT_TRUE(gfx_test::Near(Shot(*d).Row(50)[50], 0xFF00FF00));
  // 100 ms is two delays, so the frame goes from 1 to 2 and then wraps to 0.
  m_clock.Advance(std::chrono::milliseconds(100));
  gif->OnControlTimer();
  EXPECT_EQ(gif->GetFrame(), 0);  // two frames on, wrapped round
  gif->SetRunState(0, 0);
  // While stopped, half a second passes without a change and the tick returns 0.
  m_clock.Advance(std::chrono::milliseconds(500));
  EXPECT_EQ(gif->OnControlTimer(), 0);
  gif->SetRunState(1, 1);
  EXPECT_EQ(gif->GetFrame(), 0);
  // A failed SetImage keeps the frames already loaded.
  EXPECT_EQ(gif->SetImage(L"missing.gif", 1), 0);
  EXPECT_EQ(gif->GetFrameCount(), 3);
}

TEST_F(AreasGifTest, SliderPictureSlidesOnTheTickOrJumpsWithoutOne) {
  // Three 20-pixel pictures: red, green, blue.
  const std::wstring skin = WriteSkin("strip.png", 60, 20, [](int x, int) {
    const std::uint32_t c[3] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
    // x / 20 picks the picture: columns 0 to 19 are red, 20 to 39 green and 40 to 59 blue.
    return c[x / 20];
  });
  CSliderPicture* strip = nullptr;
  auto d = MakeDialog(CRect(0, 0, 200, 100), [&](ProbeDialog& dlg, CRect) {
    strip = static_cast<CSliderPicture*>(dlg.CreateControl(L"CSliderPicture", 12, CRect(0, 0, 100, 40), L"", 1, 1));
    strip->SetImage(skin.c_str(), 3);
  });
  // With three pictures, index 3 is out of range and is refused.
  EXPECT_EQ(strip->SetPicture(3), 0);
  ASSERT_EQ(strip->SetPicture(2), 1);  // no tick runs: at once
  EXPECT_EQ(strip->IsSliding(), 0);
  EXPECT_TRUE(gfx_test::Near(Shot(*d).Row(20)[50], 0xFF0000FF));

  PaintManager& pm = d->GetPaintManager();
  // The interval is long enough never to fire by itself, and the test drives the tick with OnTick.
  const unsigned id = d->SetMTimer(10000);  // the test ticks by hand
  ASSERT_NE(id, 0u);
  ASSERT_EQ(strip->SetPicture(0), 1);
  EXPECT_EQ(strip->IsSliding(), 1);
  // Half of kSlideMs on the clock gives a slide progress of 500.
  m_clock.Advance(std::chrono::milliseconds(CSliderPicture::kSlideMs / 2));
  pm.OnTick(id);
  EXPECT_EQ(strip->GetSlideProgress(), 500);
  // Halfway to an earlier picture: the old one has moved right, the new one fills the left half.
  const gfx::Surface half = Shot(*d);
  // Moving back from picture 2 to picture 0, the new red picture enters from the left while the
  // blue one still covers the right half, so x=25 is red and x=75 is blue.
  EXPECT_TRUE(gfx_test::Near(half.Row(20)[25], 0xFFFF0000));
  EXPECT_TRUE(gfx_test::Near(half.Row(20)[75], 0xFF0000FF));
  // Another full kSlideMs passes the end of the slide, so sliding stops and red fills the control.
  m_clock.Advance(std::chrono::milliseconds(CSliderPicture::kSlideMs));
  pm.OnTick(id);
  EXPECT_EQ(strip->IsSliding(), 0);
  EXPECT_TRUE(gfx_test::Near(Shot(*d).Row(20)[75], 0xFFFF0000));
  // The timer is removed so that it does not outlive the test's dialog.
  d->KillMTimer(id);
}

}  // namespace
