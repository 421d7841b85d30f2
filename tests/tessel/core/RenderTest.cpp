// Pixels: a window with a few controls, the alpha fix-up of a layered window, nine-grid
// stretching, and Chinese and English text through MRender (compared with images kept in
// golden/; ORVEK_UPDATE_GOLDEN=1 rewrites them).
#include <gtest/gtest.h>

#include "platform/window/Paint.h"
#include "tessel/core/MPanel.h"
#include "tessel/core/MRender.h"
#include "tessel/core/PaintManager.h"
#include "tests/support/PixelTestSupport.h"
#include "tests/tessel/core/TesselTestSupport.h"

namespace {

using namespace tessel_test;
using namespace Tessel;

// Folder of the stored images that MatchesGolden compares with.
constexpr const char* kGolden = "tests/tessel/core/golden";

class RenderTest : public TesselTest {};

// A label drawn with GDI text in a colour.
class Label : public MControl {
 public:
  Label(MObject* parent, unsigned id, CRect rect, const wchar_t* text, COLORREF color)
      : MControl(parent, id, rect), m_text(text), m_color(color) {}
  // Draws at m_rect and ignores the clip rect.
  void DrawControl(gfx::HDC& hdc, CRect) override {
    CRect r = m_rect;
    // A negative height asks GDI for a 16-pixel character height. The font is made and deleted
    // within each draw, so the label keeps no GDI object between paints.
    gfx::HFONT font = gfx::CreateFontW(-16, 0, 0, 0, gfx::FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, L"Segoe UI");
    MRender::DrawTextW(hdc, r, m_text.c_str(), m_color, font, gfx::DT_SINGLELINE | gfx::DT_VCENTER | gfx::DT_CENTER);
    gfx::DeleteObject(font);
  }

 private:
  std::wstring m_text;
  COLORREF m_color;
};

// Writes its pixels as GDI did on the original platform: colour without alpha.
class RawPixels : public MControl {
 public:
  RawPixels(MObject* parent, unsigned id, CRect rect) : MControl(parent, id, rect) {}
  // Writes the DC surface's rows directly at m_rect, so the surface is addressed in client
  // coordinates. The alpha byte 0 of 0x00204080 is what the layered-window fix-up has to repair.
  void DrawControl(gfx::HDC& hdc, CRect) override {
    gfx::Surface* s = gfx::GetDCSurface(hdc);
    for (int y = m_rect.top; y < m_rect.bottom; ++y)
      for (int x = m_rect.left; x < m_rect.right; ++x) s->Row(y)[x] = 0x00204080u;
  }
};

TEST_F(RenderTest, WindowWithControls) {
  // A 12×12 skin with a 3-pixel edge, matching the frame width 3 given to SetBackMode.
  WriteSkin("frame.png", 12, 12, [](int x, int y) {
    const bool edge = x < 3 || y < 3 || x > 8 || y > 8;
    return edge ? 0xFF49FFE6u : 0xFF202830u;
  });
  auto dialog = MakeDialog(CRect(100, 100, 340, 260), [&](ProbeDialog& d, CRect) {
    d.LoadBKImage(L"frame.png");
    d.SetBackMode(BACK_MODE_FRAME, 3);
    auto& pm = d.GetPaintManager();
    pm.AddControl(new ProbeControl(&d, 1, CRect(12, 12, 60, 40), 0xFFE04040), 0);
    auto* panel = new MPanel(&d, 2, CRect(70, 12, 228, 100));
    pm.AddControl(panel, 1);
    panel->AddChild(new ProbeControl(panel, 3, CRect(80, 20, 140, 60), 0xFF40A040));
    // The panel spans y 12..100 while this child reaches y 160, which needs a vertical bar. Its
    // right edge at 200 stays inside the panel's 228, so no horizontal bar is needed.
    panel->AddChild(new ProbeControl(panel, 4, CRect(120, 40, 200, 160), 0xC04060E0));  // below the panel's end
    panel->SetRect(panel->GetRect());  // laid out again with its content
    pm.AddControl(new Label(&d, 5, CRect(12, 110, 228, 148), L"Report rate 1000 Hz", 0xFFFFFF), 1);
  });
  const gfx::Surface shot = Headless().Snapshot(dialog->GetSafeHwnd());
  // Compared pixel by pixel with the stored image unless ORVEK_UPDATE_GOLDEN is set.
  EXPECT_TRUE(gfx_test::MatchesGolden(shot, kGolden, "window_controls"));
  // The panel's vertical bar is there: its content is taller than the panel.
  auto* panel = dynamic_cast<MPanel*>(dialog->GetControl(2));
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->GetScrollVertical()->IsVisible());
  EXPECT_FALSE(panel->GetScrollHorizontal()->IsVisible());
}

TEST_F(RenderTest, LayeredWindowKeepsTransparencyAndShowsPixelsWrittenWithoutAlpha) {
  // 100×120 of half-alpha white in a 200×120 window, so only x < 100 gets a background.
  WriteSkin("half.png", 100, 120, [](int, int) { return 0x80FFFFFFu; });
  auto dialog = MakeDialog(CRect(100, 100, 300, 220), [&](ProbeDialog& d, CRect) {
    d.SetLayeredWindow(1);
    d.LoadBKImage(L"half.png");  // covers the left half only
    auto& pm = d.GetPaintManager();
    pm.AddControl(new RawPixels(&d, 1, CRect(120, 10, 160, 30)), 1);
    pm.AddControl(new Label(&d, 2, CRect(100, 60, 200, 100), L"Text", 0x00FF00), 1);
  });
  Pump();
  const gfx::Surface shot = Headless().Snapshot(dialog->GetSafeHwnd());
  // (150,50) is right of the background, below the raw pixels (y 10..30) and above the label (y
  // 60..100).
  EXPECT_EQ(shot.PixelAt(150, 50), 0u);           // nothing drew there
  EXPECT_EQ(shot.PixelAt(50, 50) >> 24, 0x80u);   // the background's own alpha
  // Written as 0x00204080, read back with its alpha forced to 0xFF.
  EXPECT_EQ(shot.PixelAt(130, 20), 0xFF204080u);  // alpha fixed up
  // Ink has to reach past x 150, where only the raw pixels (to 160) and the label (to 200) lie.
  const plat::RECT ink = gfx_test::InkBounds(shot, 0u);
  EXPECT_GT(ink.right, 150);
  int opaqueText = 0;
  // Counts opaque, strongly green pixels within the label's rect, that is, its text.
  for (int y = 60; y < 100; ++y)
    for (int x = 100; x < 200; ++x)
      if ((shot.PixelAt(x, y) >> 24) == 0xFF && gfx_test::G(shot.PixelAt(x, y)) > 200) ++opaqueText;
  EXPECT_GT(opaqueText, 10);  // GDI text shows on the transparent part
}

TEST_F(RenderTest, ChineseAndEnglishTextThroughMRender) {
  gfx::Surface surface(220, 70);
  surface.Fill(0xFF141414);
  gfx::HDC dc = gfx::CreateSurfaceDC(&surface);
  gfx::HFONT font = gfx::CreateFontW(-18, 0, 0, 0, gfx::FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, L"Microsoft YaHei");
  CRect top(0, 0, 220, 35), bottom(0, 35, 220, 70);
  // DrawTextW returns a positive value when text is drawn, and 0 for a null string.
  EXPECT_GT(MRender::DrawTextW(dc, top, L"性能设置 DPI", 0xE6FF49, font,
                               gfx::DT_SINGLELINE | gfx::DT_VCENTER | gfx::DT_CENTER),
            0);
  EXPECT_GT(MRender::DrawTextW(dc, bottom, L"Report rate 回报率", 0xFFFFFF, font,
                               gfx::DT_SINGLELINE | gfx::DT_VCENTER | gfx::DT_CENTER),
            0);
  EXPECT_EQ(MRender::DrawTextW(dc, bottom, nullptr, 0xFFFFFF, font, 0), 0);
  gfx::DeleteObject(font);
  gfx::DeleteSurfaceDC(dc);
  // Passes 8 as the comparison tolerance, so slight differences in glyph edges still match.
  EXPECT_TRUE(gfx_test::MatchesGolden(surface, kGolden, "text_mixed", 8));
  const gfx::Font gdiplus(L"Segoe UI", 14, gfx::FontStyleRegular, gfx::UnitPixel);
  // GetTextBounds measures with a GDI+ font, unlike the GDI HFONT used above.
  const gfx::Size chinese = MRender::GetTextBounds(gdiplus, L"设置");
  const gfx::Size latin = MRender::GetTextBounds(gdiplus, L"Set");
  EXPECT_GT(chinese.Width, 20);
  EXPECT_GT(latin.Width, 10);
  EXPECT_GT(chinese.Height, 10);
}

TEST_F(RenderTest, NineGridKeepsCornersAndStretchesTheMiddle) {
  // A 9×9 image with red 3×3 corners and blue everywhere else, so a corner width of 3 isolates the
  // red.
  gfx::Bitmap image(9, 9);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x) {
      const bool corner = (x < 3 || x > 5) && (y < 3 || y > 5);
      image.SetPixel(x, y, gfx::Color(corner ? 0xFFFF0000u : 0xFF0000FFu));
    }
  gfx::Surface surface(40, 30);
  gfx::Graphics g(&surface);
  // Copies the 9×9 source from (0,0) into 40×30 with 3-pixel corners; only the edges and middle
  // are stretched.
  MRender::DrawImageFrame(g, &image, CRect(0, 0, 40, 30), 0, 0, 9, 9, 3);
  // (1,1) and (38,28) fall in the top-left and bottom-right corners, which stay red.
  EXPECT_EQ(surface.PixelAt(1, 1), 0xFFFF0000u);
  EXPECT_EQ(surface.PixelAt(38, 28), 0xFFFF0000u);
  EXPECT_EQ(surface.PixelAt(20, 15), 0xFF0000FFu);
  EXPECT_EQ(surface.PixelAt(20, 1), 0xFF0000FFu);  // the top edge, stretched
  EXPECT_EQ(surface.PixelAt(3, 1), 0xFF0000FFu);   // just past the unscaled corner
}

TEST_F(RenderTest, OriginPointAndColours) {
  EXPECT_EQ(MRender::GetOriginPoint(100, 50, 20, 10, 1, 4), CPoint(40, 20));
  EXPECT_EQ(MRender::GetOriginPoint(100, 50, 20, 10, 2, 8), CPoint(80, 40));
  EXPECT_EQ(MRender::GetOriginPoint(100, 50, 20, 10, 0, 0), CPoint(0, 0));
  EXPECT_EQ(MRender::GetOriginPoint(CRect(10, 20, 110, 70), 20, 10, 1, 4), CPoint(50, 42));
  // CheckAlphaColor changes its argument in place.
  plat::DWORD black = 0xFF000000, grey = 0x808080;
  MRender::CheckAlphaColor(black);
  MRender::CheckAlphaColor(grey);
  EXPECT_EQ(black, 0xFF000001u);
  EXPECT_EQ(grey, 0x808080u);
  gfx::Surface surface(10, 10);
  gfx::HDC dc = gfx::CreateSurfaceDC(&surface);
  MRender::DrawColor(dc, plat::RECT{0, 0, 10, 10}, 0x00FFFFFF);  // no alpha: nothing
  EXPECT_EQ(surface.PixelAt(5, 5), 0u);
  // Runs black to white with the vertical flag set, so the top row has to be darker than the
  // bottom row.
  MRender::DrawGradient(dc, plat::RECT{0, 0, 10, 10}, 0xFF000000, 0xFFFFFFFF, true, 16);
  EXPECT_LT(gfx_test::R(surface.PixelAt(5, 0)), gfx_test::R(surface.PixelAt(5, 9)));
  gfx::DeleteSurfaceDC(dc);
}

}  // namespace
