/*
 * Measures and draws strings through Graphics and compares where the ink lands with the layout
 * rectangle, the format and the measured box. TextSurface pairs a surface with its Graphics and
 * clears it before each draw, so InkBounds sees only the latest text. The tests cover alignment,
 * wrapping, no-wrap with trimming, measuring, rendering hints, brush alpha, family lookup, fonts
 * built from GDI LOGFONT handles and private collection errors. They rely on the named faces being
 * installed.
 */
#include <gtest/gtest.h>

#include "platform/gfx/Gdiplus.h"
#include "platform/gfx/GdiObject.h"
#include "tests/support/PixelTestSupport.h"

namespace {

using namespace gfx;
using gfx_test::InkBounds;

struct TextSurface {
  Surface surface;
  // Declared after surface, so the surface is constructed first and g can take its address.
  Graphics g;
  TextSurface(int w, int h) : surface(w, h), g(&surface) {}
  RECT Draw(const wchar_t* text, const RectF& rect, const StringFormat* format, const Font& font,
            Color color = Color(0xFFFFFFFFu)) {
    // Clearing to 0 lets InkBounds with background 0 find only the pixels of this draw.
    surface.Fill(0);
    SolidBrush brush(color);
    // EXPECT rather than ASSERT: a failed draw is reported, and the ink bounds are still returned.
    EXPECT_EQ(g.DrawString(text, -1, &font, rect, format, &brush), Ok);
    return InkBounds(surface, 0);
  }
};

TEST(GraphicsText, FormatAlignsTheTextInTheLayoutRectangle) {
  TextSurface t(300, 60);
  const Font font(L"Segoe UI", 14, FontStyleRegular, UnitPixel);
  const RectF box(0, 0, 300, 60);
  // A default-constructed StringFormat serves as near alignment on both axes.
  StringFormat near, centre, far;
  centre.SetAlignment(StringAlignmentCenter);
  centre.SetLineAlignment(StringAlignmentCenter);
  far.SetAlignment(StringAlignmentFar);
  far.SetLineAlignment(StringAlignmentFar);
  const RECT a = t.Draw(L"12000", box, &near, font);
  const RECT b = t.Draw(L"12000", box, &centre, font);
  const RECT c = t.Draw(L"12000", box, &far, font);
  EXPECT_LE(a.left, 2);
  // The centre of the 300 × 60 box is (150, 30).
  EXPECT_NEAR((b.left + b.right) / 2.0, 150, 2);
  EXPECT_NEAR((b.top + b.bottom) / 2.0, 30, 3);
  EXPECT_GE(c.right, 297);
  EXPECT_GE(c.bottom, 50);
  // At a point, centre alignment centres on the point.
  t.surface.Fill(0);
  SolidBrush white(Color(0xFFFFFFFFu));
  // In the PointF overload, centre alignment centres the text horizontally on x 100.
  t.g.DrawString(L"12000", -1, &font, PointF(100, 10), &centre, &white);
  const RECT p = InkBounds(t.surface, 0);
  EXPECT_NEAR((p.left + p.right) / 2.0, 100, 2);
}

TEST(GraphicsText, WrapsOrCutsWithAnEllipsis) {
  TextSurface t(400, 120);
  const Font font(L"Microsoft YaHei", 14, FontStyleRegular, UnitPixel);
  const wchar_t* text = L"打开宏编辑器并录制新的按键序列 Record a new macro";
  const RectF box(0, 0, 120, 120);
  RectF measured;
  INT lines = 0;
  // A null format means default wrapping inside the 120-pixel width; the line count comes back
  // through lines.
  ASSERT_EQ(t.g.MeasureString(text, -1, &font, box, nullptr, &measured, nullptr, &lines), Ok);
  EXPECT_GE(lines, 3);
  EXPECT_LE(measured.Width, 120);
  const RECT wrapped = t.Draw(text, box, nullptr, font);
  EXPECT_LE(wrapped.right, 120);
  EXPECT_GT(wrapped.bottom, 40);

  StringFormat single(StringFormatFlagsNoWrap | StringFormatFlagsNoClip);
  // Without wrapping or clipping, the text runs on one line far past the 120-pixel box.
  const RECT overflow = t.Draw(text, box, &single, font);
  EXPECT_GT(overflow.right, 200);
  EXPECT_LT(overflow.bottom, 25);
  single.SetTrimming(StringTrimmingEllipsisCharacter);
  const RECT cut = t.Draw(text, box, &single, font);
  EXPECT_LE(cut.right, 120);
  // Trimming cuts the line to the box, and right > 90 shows the text fills nearly the whole width
  // before the ellipsis.
  EXPECT_GT(cut.right, 90);
}

TEST(GraphicsText, MeasuredBoxHoldsTheDrawnText) {
  TextSurface t(200, 50);
  const Font font(L"Arial", 16, FontStyleBold, UnitPixel);
  RectF box;
  ASSERT_EQ(t.g.MeasureString(L"Profile 4", -1, &font, PointF(10, 10), &box), Ok);
  // A zero-sized layout rectangle anchors the text at (10, 10), the same point the box was
  // measured from.
  const RECT ink = t.Draw(L"Profile 4", RectF(10, 10, 0, 0), nullptr, font);
  EXPECT_GE(ink.left, box.X - 1);
  EXPECT_LE(ink.right, box.GetRight() + 1);
  EXPECT_GE(ink.top, box.Y);
  EXPECT_LE(ink.bottom, box.GetBottom());
  EXPECT_GT(box.Width, 50);
  // Larger and bold fonts are wider.
  RectF regular;
  const Font thin(L"Arial", 16, FontStyleRegular, UnitPixel);
  t.g.MeasureString(L"Profile 4", -1, &thin, PointF(0, 0), &regular);
  EXPECT_LT(regular.Width, box.Width);
  // 16 px follows from 72 points per inch on a 96 pixels-per-inch surface: 12 · 96 / 72 = 16, so
  // the widths must match.
  const Font points(L"Arial", 12, FontStyleBold, UnitPoint);  // 12 pt = 16 px
  RectF pt;
  t.g.MeasureString(L"Profile 4", -1, &points, PointF(0, 0), &pt);
  EXPECT_FLOAT_EQ(pt.Width, box.Width);
}

TEST(GraphicsText, RenderingHintAndBrushAlpha) {
  TextSurface t(120, 30);
  const Font font(L"Segoe UI", 14, FontStyleRegular, UnitPixel);
  // Scans the whole 120 × 30 surface. partial is set if any pixel is neither empty nor opaque, and
  // maxAlpha is the highest alpha found.
  auto alphas = [&](bool& partial, int& maxAlpha) {
    partial = false;
    maxAlpha = 0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 120; ++x) {
        const int a = gfx_test::A(t.surface.PixelAt(x, y));
        partial |= a > 0 && a < 255;
        maxAlpha = std::max(maxAlpha, a);
      }
  };
  bool partial = false;
  int maxAlpha = 0;
  t.Draw(L"Lighting 灯光", RectF(0, 0, 120, 30), nullptr, font);
  alphas(partial, maxAlpha);
  EXPECT_TRUE(partial);  // anti-aliased by default
  // One bit per pixel leaves each pixel either fully covered or empty.
  t.g.SetTextRenderingHint(TextRenderingHintSingleBitPerPixelGridFit);
  t.Draw(L"Lighting 灯光", RectF(0, 0, 120, 30), nullptr, font);
  alphas(partial, maxAlpha);
  EXPECT_FALSE(partial);
  EXPECT_EQ(maxAlpha, 255);
  t.Draw(L"Lighting 灯光", RectF(0, 0, 120, 30), nullptr, font, Color(0x80FFFFFFu));
  alphas(partial, maxAlpha);
  // With aliased glyphs, the brush alpha 0x80 = 128 caps every pixel.
  EXPECT_NEAR(maxAlpha, 128, 1);
}

TEST(GraphicsText, FamiliesAndFontsFromGdi) {
  EXPECT_TRUE(FontFamily(L"Segoe UI").IsAvailable());
  EXPECT_TRUE(FontFamily(L"楷体").IsAvailable());
  EXPECT_TRUE(FontFamily(L"DejaVu Sans").IsAvailable());
  FontFamily missing(L"No Such Face 12");
  EXPECT_EQ(missing.GetLastStatus(), FontFamilyNotFound);
  // A font with an unknown face falls back to the sans-serif face, as GDI+ does.
  const Font fallback(L"No Such Face 12", 10, FontStyleRegular, UnitPixel);
  EXPECT_EQ(fallback.GetLastStatus(), Ok);

  LOGFONTW lf;
  // A negative lfHeight gives the character height in pixels, here 18.
  lf.lfHeight = -18;
  lf.lfWeight = FW_BOLD;
  lf.lfUnderline = 1;
  wcsncpy(lf.lfFaceName, L"Arial", LF_FACESIZE - 1);
  HFONT gdi = CreateFontIndirectW(&lf);
  // The Font is built from the GDI handle with no device context.
  const Font font(nullptr, gdi);
  EXPECT_FLOAT_EQ(font.GetPixelSize(), 18);
  EXPECT_EQ(font.GetStyle(), FontStyleBold | FontStyleUnderline);
  EXPECT_EQ(font.GetFamilyName(), L"Arial");
  LOGFONTW back;
  ASSERT_EQ(font.GetLogFontW(nullptr, &back), Ok);
  EXPECT_EQ(back.lfHeight, -18);
  EXPECT_EQ(back.lfWeight, FW_BOLD);
  DeleteObject(gdi);

  PrivateFontCollection collection;
  // A missing file reports FileNotFound and adds no family.
  EXPECT_EQ(collection.AddFontFile(L"/nonexistent/font.ttf"), FileNotFound);
  EXPECT_EQ(collection.GetFamilyCount(), 0);
}

}  // namespace
