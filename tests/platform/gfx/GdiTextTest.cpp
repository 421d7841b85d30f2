/*
 * These tests check the text part of the GDI layer by drawing into a bitmap and reading back where
 * pixels changed. They cover DrawText layout, alignment, ellipsis and DT_CALCRECT, extents and
 * per-character widths, & prefixes, pixel font heights, opaque and transparent backgrounds, and
 * the mapping of Windows face names to installed faces. TextCanvas owns the DC, bitmap and font
 * for one test, and each Draw clears to white first, so the bounds it returns come from that call
 * alone. Render and Same compare whole surfaces to tell which installed face drew a string.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

#include "platform/gfx/Gdi.h"
#include "tests/support/PixelTestSupport.h"

namespace {

using namespace gfx;
using gfx_test::InkBounds;

constexpr std::uint32_t White = 0xFFFFFFFFu;

// A negative height asks for the character height in pixels, and a positive one for the cell
// height, as FontHeightIsInPixels checks. The face is copied to at most LF_FACESIZE - 1
// characters.
HFONT MakeFont(const wchar_t* face, int height, LONG weight = FW_NORMAL) {
  LOGFONTW lf;
  lf.lfHeight = height;
  lf.lfWeight = weight;
  std::wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirectW(&lf);
}

// Black text drawn with DrawText on a white width × height bitmap.
class TextCanvas {
 public:
  TextCanvas(int width, int height, const wchar_t* face = L"Segoe UI", int fontHeight = -14)
      : m_bitmap(CreateCompatibleBitmap(nullptr, width, height)), m_font(MakeFont(face, fontHeight)) {
    SelectObject(m_dc, m_bitmap);
    SelectObject(m_dc, m_font);
    // TRANSPARENT keeps the white around the glyphs, so only glyph pixels differ from White.
    SetBkMode(m_dc, TRANSPARENT);
    Clear();
  }
  ~TextCanvas() {
    // The DC goes first, so the bitmap and font are no longer selected when they are deleted.
    DeleteDC(m_dc);
    DeleteObject(m_bitmap);
    DeleteObject(m_font);
  }
  void Clear(std::uint32_t pixel = White) { Pixels().Fill(pixel); }
  Surface& Pixels() { return *GetBitmapSurface(m_bitmap); }
  HDC Dc() { return m_dc; }
  // Draws and returns the ink's bounds.
  RECT Draw(const std::wstring& text, RECT rect, UINT format) {
    // Clearing first means ink from an earlier Draw cannot widen the bounds returned here.
    Clear();
    DrawTextW(m_dc, text.c_str(), -1, &rect, format);
    return InkBounds(Pixels(), White);
  }

 private:
  HDC m_dc = CreateCompatibleDC(nullptr);
  HBITMAP m_bitmap;
  HFONT m_font;
};

bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}
int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

TEST(GdiText, EnglishAndChineseTextIsDrawnInsideTheRectangle) {
  TextCanvas canvas(220, 60);
  const RECT box{10, 10, 210, 50};
  for (const wchar_t* text : {L"Report rate 1000 Hz", L"回报率 1000 Hz", L"宏设置"}) {
    // The box is inset by 10 pixels, so text drawn outside it would show up in the Inside check.
    const RECT ink = canvas.Draw(text, box, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_GT(Width(ink), 20) ;
    EXPECT_GT(Height(ink), 6);
    EXPECT_TRUE(Inside(ink, box));
  }
}

TEST(GdiText, AlignmentPlacesTheTextInTheRectangle) {
  TextCanvas canvas(300, 60);
  const RECT box{0, 0, 300, 60};
  const UINT single = DT_SINGLELINE | DT_NOPREFIX;
  // The three draws use the same string and font, so their ink widths must match.
  const RECT left = canvas.Draw(L"DPI", box, single | DT_LEFT | DT_TOP);
  const RECT centre = canvas.Draw(L"DPI", box, single | DT_CENTER | DT_VCENTER);
  const RECT right = canvas.Draw(L"DPI", box, single | DT_RIGHT | DT_BOTTOM);
  EXPECT_LE(left.left, 2);
  EXPECT_LE(left.top, 8);
  // Centring puts the ink's middle within 2 pixels of 150 across and 3 of 30 down.
  EXPECT_NEAR((centre.left + centre.right) / 2.0, 150, 2);
  EXPECT_NEAR((centre.top + centre.bottom) / 2.0, 30, 3);
  EXPECT_GE(right.right, 296);
  EXPECT_GE(right.bottom, 50);
  EXPECT_EQ(Width(left), Width(right));
  // Without DT_SINGLELINE the vertical alignment does not apply, as on Windows.
  const RECT multi = canvas.Draw(L"DPI", box, DT_VCENTER | DT_NOPREFIX);
  EXPECT_EQ(multi.top, left.top);
}

TEST(GdiText, EllipsisCutsALongTextToTheWidth) {
  TextCanvas canvas(400, 40);
  const std::wstring text = L"A long description of the button function 很长的描述";
  const RECT box{0, 0, 120, 40};
  // DT_NOCLIP lets the uncut text run past the 120-pixel box, which shows the ellipsis is what
  // shortens it.
  const RECT clipped = canvas.Draw(text, box, DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX);
  EXPECT_GT(clipped.right, 200);  // the whole text runs far past the rectangle
  for (UINT ellipsis : {DT_END_ELLIPSIS, DT_WORD_ELLIPSIS, DT_PATH_ELLIPSIS}) {
    const RECT cut = canvas.Draw(text, box, DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX | ellipsis);
    EXPECT_LE(cut.right, 120) << ellipsis;
    // The lower bound of 80 catches an ellipsis that drops far more text than needed.
    EXPECT_GT(cut.right, 80) << ellipsis;  // and it still fills most of it
  }
}

TEST(GdiText, CalcRectMeasuresWithoutDrawing) {
  TextCanvas canvas(200, 200);
  SIZE extent;
  ASSERT_NE(GetTextExtentPoint32W(canvas.Dc(), L"Profile 1", -1, &extent), 0);
  EXPECT_GT(extent.cx, 30);
  EXPECT_GT(extent.cy, 10);

  canvas.Clear();
  RECT r{5, 5, 5, 5};
  // DT_CALCRECT grows the rectangle from (5, 5) to the text's extent and returns its height.
  // Nothing is drawn, so the ink bounds stay empty.
  const int height = DrawTextW(canvas.Dc(), L"Profile 1", -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_EQ(Width(r), extent.cx);
  EXPECT_EQ(Height(r), extent.cy);
  EXPECT_EQ(height, extent.cy);
  EXPECT_EQ(InkBounds(canvas.Pixels(), White), RECT{});

  // Word wrapping at the width: several lines, none wider than the rectangle.
  RECT wrapped{0, 0, 90, 0};
  const int wrappedHeight =
      DrawTextW(canvas.Dc(), L"Press the button to start recording a macro", -1, &wrapped, DT_CALCRECT | DT_WORDBREAK);
  // The text cannot fit in 90 pixels, so it must wrap to at least 3 lines.
  EXPECT_GE(wrappedHeight, 3 * extent.cy);
  EXPECT_LE(Width(wrapped), 90);
  EXPECT_EQ(Height(wrapped), wrappedHeight);
  // Null text measures nothing and returns 0.
  EXPECT_EQ(DrawTextW(canvas.Dc(), nullptr, -1, &wrapped, DT_CALCRECT), 0);
}

TEST(GdiText, PartialExtentsGrowPerCharacterAndEndAtTheWholeWidth) {
  TextCanvas canvas(200, 40);
  for (const std::wstring text : {L"Wide mix", L"中文 and 英文", L"a\U0001F600b"}) {
    const int n = static_cast<int>(text.size());
    std::vector<INT> dx(text.size());
    SIZE size, whole;
    INT fit = -1;
    // dx receives the running width at the end of each character, and fit counts how many
    // characters end within 40 pixels.
    ASSERT_NE(GetTextExtentExPointW(canvas.Dc(), text.c_str(), n, 40, &fit, dx.data(), &size), 0);
    ASSERT_NE(GetTextExtentPoint32W(canvas.Dc(), text.c_str(), n, &whole), 0);
    EXPECT_EQ(size.cx, whole.cx);
    for (int i = 0; i < n; ++i) {
      SIZE prefix;
      GetTextExtentPoint32W(canvas.Dc(), text.c_str(), i + 1, &prefix);
      // Each entry must match the measured width of the prefix through that character, within 2
      // pixels.
      EXPECT_NEAR(dx[static_cast<std::size_t>(i)], prefix.cx, 2) << i;
      if (i > 0) {
        EXPECT_GT(dx[static_cast<std::size_t>(i)], dx[static_cast<std::size_t>(i) - 1]) << i;
      }
    }
    EXPECT_NEAR(dx.back(), whole.cx, 1);
    // The characters that fit in 40 pixels are exactly those whose end is within it.
    const auto within = std::count_if(dx.begin(), dx.end(), [](INT end) { return end <= 40; });
    EXPECT_EQ(fit, within);
  }
  SIZE empty;
  // Empty text succeeds with zero width; a null DC fails.
  EXPECT_NE(GetTextExtentExPointW(canvas.Dc(), L"", 0, 0, nullptr, nullptr, &empty), 0);
  EXPECT_EQ(empty.cx, 0);
  EXPECT_EQ(GetTextExtentExPointW(nullptr, L"x", 1, 0, nullptr, nullptr, &empty), 0);
}

TEST(GdiText, PrefixUnderlinesUnlessNoPrefix) {
  TextCanvas canvas(200, 40);
  auto measure = [&](const wchar_t* text, UINT format) {
    RECT r{0, 0, 0, 0};
    DrawTextW(canvas.Dc(), text, -1, &r, DT_CALCRECT | DT_SINGLELINE | format);
    return Width(r);
  };
  // Without DT_NOPREFIX, the & is not drawn, so "&Save" measures as "Save".
  EXPECT_EQ(measure(L"&Save", 0), measure(L"Save", DT_NOPREFIX));
  EXPECT_GT(measure(L"&Save", DT_NOPREFIX), measure(L"Save", DT_NOPREFIX));
  // "&&" draws a single &.
  EXPECT_EQ(measure(L"A&&B", 0), measure(L"A&B", DT_NOPREFIX));
  const RECT box{0, 0, 200, 40};
  const RECT plain = canvas.Draw(L"Save", box, DT_SINGLELINE | DT_NOPREFIX);
  const RECT marked = canvas.Draw(L"&Save", box, DT_SINGLELINE);
  const RECT hidden = canvas.Draw(L"&Save", box, DT_SINGLELINE | DT_HIDEPREFIX);
  // The prefix underline lies below the letters and pushes the ink's bottom down.
  EXPECT_GT(marked.bottom, plain.bottom);  // the underline below the S
  // DT_HIDEPREFIX drops the underline, so the ink is identical to the plain text.
  EXPECT_EQ(hidden, plain);
}

TEST(GdiText, FontHeightIsInPixels) {
  TextCanvas small(100, 100, L"Arial", -12), large(100, 100, L"Arial", -24);
  TEXTMETRICW sm, lm;
  ASSERT_NE(GetTextMetricsW(small.Dc(), &sm), 0);
  ASSERT_NE(GetTextMetricsW(large.Dc(), &lm), 0);
  // Doubling the pixel height roughly doubles tmHeight.
  EXPECT_NEAR(lm.tmHeight, 2 * sm.tmHeight, 2);
  const RECT box{0, 0, 100, 100};
  const RECT h12 = small.Draw(L"H", box, DT_SINGLELINE | DT_NOPREFIX);
  const RECT h24 = large.Draw(L"H", box, DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_NEAR(Height(h12), 9, 1);  // a capital is about 0.72 em tall in Arial's metrics
  EXPECT_NEAR(Height(h24), 17, 1);
  // A positive height asks for that cell height (ascent + descent).
  TextCanvas cell(100, 100, L"Arial", 30);
  TEXTMETRICW cm;
  GetTextMetricsW(cell.Dc(), &cm);
  // A positive height of 30 gives a cell of about 30 pixels.
  EXPECT_NEAR(cm.tmHeight, 30, 1);
}

TEST(GdiText, OpaqueModeFillsBehindTheText) {
  TextCanvas canvas(100, 30);
  SetBkMode(canvas.Dc(), OPAQUE);
  SetBkColor(canvas.Dc(), RGB(0, 0, 255));
  SetTextColor(canvas.Dc(), RGB(255, 255, 0));
  canvas.Clear();
  EXPECT_NE(TextOutW(canvas.Dc(), 10, 5, L"On", -1), 0);
  const RECT ink = InkBounds(canvas.Pixels(), White);
  // In OPAQUE mode the text cell is filled with the background colour, so the ink's top-left
  // corner is blue rather than glyph colour.
  EXPECT_EQ(canvas.Pixels().PixelAt(ink.left, ink.top), 0xFF0000FFu);  // background box corner
  bool yellow = false;
  for (int x = ink.left; x < ink.right; ++x)
    for (int y = ink.top; y < ink.bottom; ++y) yellow |= canvas.Pixels().PixelAt(x, y) == 0xFFFFFF00u;
  EXPECT_TRUE(yellow);
}

TEST(GdiText, TextOnATransparentSurfaceIsVisible) {
  TextCanvas canvas(100, 30);
  // Clear(0) makes every pixel fully transparent.
  canvas.Clear(0);
  RECT r{0, 0, 100, 30};
  DrawTextW(canvas.Dc(), L"文本 Text", -1, &r, DT_SINGLELINE | DT_VCENTER);
  int opaque = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 100; ++x) opaque += canvas.Pixels().PixelAt(x, y) == 0xFF000000u;
  EXPECT_GT(opaque, 20);
}

// Renders text in a face; equal surfaces mean the same installed font drew it.
Surface Render(const wchar_t* face, const wchar_t* text) {
  TextCanvas canvas(160, 40, face, -20);
  canvas.Draw(text, RECT{0, 0, 160, 40}, DT_SINGLELINE | DT_NOPREFIX);
  // Returning Surface by value copies the pixels before the canvas and its bitmap are destroyed.
  return canvas.Pixels();
}
bool Same(const Surface& a, const Surface& b) {
  // Both surfaces come from Render, so they are the same size, and the first one's pixel count
  // covers the second.
  return std::equal(a.Pixels(), a.Pixels() + a.Width() * a.Height(), b.Pixels());
}

// Each Windows face name must render exactly like the installed face it resolves to. The pairs
// expected to differ catch a lookup that sends every name to one face.
TEST(GdiText, WindowsFacesResolveToInstalledFaces) {
  const wchar_t* latin = L"Settings 1600";
  EXPECT_TRUE(Same(Render(L"Arial", latin), Render(L"Liberation Sans", latin)));
  EXPECT_TRUE(Same(Render(L"Segoe UI", latin), Render(L"DejaVu Sans Condensed", latin)));
  EXPECT_FALSE(Same(Render(L"Arial", latin), Render(L"DejaVu Sans", latin)));
  const wchar_t* chinese = L"按键设置";
  EXPECT_TRUE(Same(Render(L"Microsoft YaHei", chinese), Render(L"Noto Sans CJK SC", chinese)));
  EXPECT_TRUE(Same(Render(L"Segoe UI", chinese), Render(L"Noto Sans CJK SC", chinese)));
  EXPECT_TRUE(Same(Render(L"楷体", chinese), Render(L"Noto Serif CJK SC", chinese)));
  EXPECT_FALSE(Same(Render(L"楷体", chinese), Render(L"Noto Sans CJK SC", chinese)));
}

TEST(GdiText, ChineseTextUsesTheSimplifiedForms) {
  // 骨 and 直 are drawn differently in Japanese and Simplified Chinese; the Japanese face shows
  // the Chinese forms because the text is marked as Chinese.
  const wchar_t* text = L"骨直";
  // The two surfaces must match pixel for pixel.
  EXPECT_TRUE(Same(Render(L"Noto Sans CJK JP", text), Render(L"Noto Sans CJK SC", text)));
}

}  // namespace
