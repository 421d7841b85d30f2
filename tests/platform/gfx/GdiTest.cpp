/*
 * These tests check a software GDI layer that draws into gfx::Surface pixel buffers, read back as
 * 0xAARRGGBB words. They cover how bitmaps are tied to memory DCs and freed, DIB sections, fills,
 * viewport origin, clipping and the SaveDC stack. They also cover blits with overlap, stretching
 * and mirroring, alpha blending, and gradients. MemoryDC sets up the DC-plus-bitmap pair that most
 * tests draw into and read back; ownership rules mean a bitmap must leave its DC before it can be
 * deleted.
 */
#include <gtest/gtest.h>

#include "platform/gfx/Gdi.h"
#include "tests/support/PixelTestSupport.h"

namespace {

using namespace gfx;
using gfx_test::Hex;
using gfx_test::Near;

// A memory DC with a width × height bitmap selected, deleted with the fixture.
struct MemoryDC {
  // dc is declared before bitmap, so it already exists when the constructor's initializer makes
  // the bitmap compatible with it.
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap;
  MemoryDC(int width, int height, std::uint32_t fill = 0) : bitmap(CreateCompatibleBitmap(dc, width, height)) {
    SelectObject(dc, bitmap);
    // Every pixel starts as fill, so a test can tell untouched pixels from drawn ones.
    GetBitmapSurface(bitmap)->Fill(fill);
  }
  ~MemoryDC() {
    // The DC is deleted first because a bitmap still selected into a DC cannot be deleted, as the
    // next test shows.
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
  Surface& Pixels() { return *GetBitmapSurface(bitmap); }
  std::uint32_t At(int x, int y) { return Pixels().PixelAt(x, y); }
};

TEST(Gdi, BitmapsSelectIntoOneMemoryDcAndCannotBeDeletedWhileSelected) {
  HDC a = CreateCompatibleDC(nullptr);
  HDC b = CreateCompatibleDC(a);
  HBITMAP bitmap = CreateCompatibleBitmap(a, 7, 3);
  ASSERT_NE(bitmap, nullptr);
  // A memory DC has no surface until a bitmap is selected into it.
  EXPECT_EQ(GetDCSurface(a), nullptr);  // a memory DC draws nowhere before a bitmap is selected

  EXPECT_EQ(SelectObject(a, bitmap), nullptr);
  EXPECT_EQ(GetDCSurface(a), GetBitmapSurface(bitmap));
  // A bitmap can be selected into one DC at a time. The second selection fails with nullptr and
  // leaves b without a bitmap.
  EXPECT_EQ(SelectObject(b, bitmap), nullptr);  // already in a
  EXPECT_EQ(GetCurrentBitmap(b), nullptr);
  // Deleting fails with 0 while the bitmap is still selected into a.
  EXPECT_EQ(DeleteObject(bitmap), 0);

  BITMAP info;
  ASSERT_EQ(GetObject(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
  EXPECT_EQ(info.bmWidth, 7);
  EXPECT_EQ(info.bmHeight, 3);
  EXPECT_EQ(info.bmBitsPixel, 32);
  // 7 pixels × 4 bytes at 32 bits per pixel = 28 bytes per row.
  EXPECT_EQ(info.bmWidthBytes, 28);
  // A buffer one byte short of BITMAP is refused, and GetObject returns 0.
  EXPECT_EQ(GetObject(bitmap, sizeof info - 1, &info), 0);

  // Selecting nullptr hands back the bitmap that was selected, which frees it for deletion.
  EXPECT_EQ(SelectObject(a, static_cast<HBITMAP>(nullptr)), bitmap);
  EXPECT_EQ(DeleteObject(bitmap), 1);
  // A zero width gives no bitmap.
  EXPECT_EQ(CreateCompatibleBitmap(a, 0, 5), nullptr);
  EXPECT_EQ(DeleteObject(nullptr), 0);

  // Deleting the DC frees its bitmap for deletion.
  HBITMAP other = CreateCompatibleBitmap(b, 2, 2);
  SelectObject(b, other);
  DeleteDC(b);
  EXPECT_EQ(DeleteObject(other), 1);
  DeleteDC(a);
}

TEST(Gdi, DibSectionPixelsAreTheBitmapsTopDownRows) {
  BITMAPINFO info{};
  info.bmiHeader.biWidth = 4;
  info.bmiHeader.biHeight = 3;  // "bottom-up" on Windows: here rows are still top-down
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(bitmap, nullptr);
  ASSERT_NE(bits, nullptr);
  // The bits pointer is the surface's own pixel store, row-major with 4 pixels per row. Index 1 ×
  // 4 + 2 is therefore row 1, column 2.
  static_cast<std::uint32_t*>(bits)[1 * 4 + 2] = 0xFF112233u;  // row 1, column 2
  EXPECT_EQ(GetBitmapSurface(bitmap)->PixelAt(2, 1), 0xFF112233u);

  info.bmiHeader.biBitCount = 24;
  // Only 32-bit DIB sections are accepted. On failure the bits pointer is reset to nullptr.
  EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  EXPECT_EQ(bits, nullptr);
  DeleteObject(bitmap);
}

TEST(Gdi, FillRectAndOpaqueTextOutUseColorrefChannelsOpaquely) {
  MemoryDC mem(6, 4);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  RECT left{0, 0, 3, 4};
  // Right and bottom edges are exclusive: {0, 0, 3, 4} covers columns 0..2.
  EXPECT_NE(FillRect(mem.dc, &left, red), 0);
  SetBkColor(mem.dc, RGB(0, 0, 255));
  RECT right{3, 0, 6, 4};
  // ETO_OPAQUE with no characters just fills the rectangle with the background colour.
  EXPECT_NE(ExtTextOut(mem.dc, 0, 0, ETO_OPAQUE, &right, nullptr, 0, nullptr), 0);
  // COLORREF channels come out in ARGB order and fully opaque: RGB(255, 0, 0) reads back as
  // 0xFFFF0000.
  EXPECT_EQ(mem.At(0, 0), 0xFFFF0000u);
  EXPECT_EQ(mem.At(2, 3), 0xFFFF0000u);
  EXPECT_EQ(mem.At(3, 0), 0xFF0000FFu);
  EXPECT_EQ(mem.At(5, 3), 0xFF0000FFu);
  DeleteObject(red);
}

TEST(Gdi, ViewportOriginAndClipLimitWhatIsWritten) {
  MemoryDC mem(10, 10);
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  SetViewportOrgEx(mem.dc, 2, 3, nullptr);
  // The clip rectangle is given in logical coordinates and is moved by the viewport origin like
  // any drawing.
  EXPECT_EQ(IntersectClipRect(mem.dc, 0, 0, 4, 4), SIMPLEREGION);
  RECT all{-10, -10, 20, 20};
  FillRect(mem.dc, &all, white);
  // Logical (0, 0) ... (4, 4) is surface (2, 3) ... (6, 7).
  EXPECT_EQ(gfx_test::InkBounds(mem.Pixels(), 0), (RECT{2, 3, 6, 7}));
  RECT box;
  // GetClipBox reports the clip in logical coordinates, hence left 0 and bottom 4 rather than 2
  // and 7.
  EXPECT_EQ(GetClipBox(mem.dc, &box), SIMPLEREGION);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.bottom, 4);

  // SaveDC keeps the clip; RestoreDC brings it back.
  const int level = SaveDC(mem.dc);
  // The first SaveDC returns level 1.
  EXPECT_EQ(level, 1);
  // Intersecting with a disjoint rectangle leaves an empty clip.
  EXPECT_EQ(IntersectClipRect(mem.dc, 10, 10, 12, 12), NULLREGION);
  SetTextColor(mem.dc, RGB(1, 2, 3));
  // RestoreDC(-1) restores the latest save: the text colour returns to 0, and the clip returns to
  // the simple rectangle.
  EXPECT_NE(RestoreDC(mem.dc, -1), 0);
  EXPECT_EQ(GetTextColor(mem.dc), 0u);
  EXPECT_EQ(GetClipBox(mem.dc, &box), SIMPLEREGION);
  EXPECT_EQ(RestoreDC(mem.dc, 1), 0);  // nothing saved any more

  // Removing the clip and the origin lets the fill reach the whole surface again.
  SelectClipRgn(mem.dc, nullptr);
  SetViewportOrgEx(mem.dc, 0, 0, nullptr);
  FillRect(mem.dc, &all, white);
  EXPECT_EQ(gfx_test::InkBounds(mem.Pixels(), 0), (RECT{0, 0, 10, 10}));
  DeleteObject(white);
}

TEST(Gdi, SurfaceDcDrawsAtItsOrigin) {
  Surface window(8, 8);
  // Logical (0, 0) of this DC is surface (3, 2).
  HDC dc = CreateSurfaceDC(&window, 3, 2);
  HBRUSH brush = CreateSolidBrush(RGB(0, 255, 0));
  RECT r{0, 0, 2, 2};
  FillRect(dc, &r, brush);
  EXPECT_EQ(gfx_test::InkBounds(window, 0), (RECT{3, 2, 5, 4}));
  // The window layer may resize the surface between paints.
  window.Resize(4, 4);
  RECT aboveLeft{-5, -5, 0, 0};
  // After the resize, drawing is clipped to the new size. The rectangle maps to (-2, -3)..(3, 2),
  // and only (0, 0)..(3, 2) remains.
  FillRect(dc, &aboveLeft, brush);
  EXPECT_EQ(gfx_test::InkBounds(window, 0), (RECT{0, 0, 3, 2}));
  DeleteObject(brush);
  DeleteSurfaceDC(dc);
}

TEST(Gdi, BitBltCopiesPixelsWithAlphaClippedToBothSurfaces) {
  MemoryDC source(4, 4);
  source.Pixels().Row(1)[1] = 0x80402010u;
  source.Pixels().Row(3)[3] = 0xFF00FF00u;
  MemoryDC dest(6, 6, 0xFF0000FFu);
  // The blit is cut to what both surfaces hold. Source (1, 1) lands at destination (2, 2), and the
  // source runs out after 3 pixels, so columns and rows 2..4 are written.
  EXPECT_NE(BitBlt(dest.dc, 2, 2, 10, 10, source.dc, 1, 1, SRCCOPY), 0);
  EXPECT_EQ(dest.At(2, 2), 0x80402010u);  // alpha copied as it is
  EXPECT_EQ(dest.At(4, 4), 0xFF00FF00u);
  EXPECT_EQ(dest.At(5, 5), 0xFF0000FFu);  // beyond the source's pixels: untouched
  EXPECT_EQ(dest.At(1, 1), 0xFF0000FFu);
  // SRCPAINT is refused and the call returns 0.
  EXPECT_EQ(BitBlt(dest.dc, 0, 0, 2, 2, source.dc, 0, 0, 0x00EE0086 /* SRCPAINT */), 0);
  // WHITENESS needs no source DC.
  EXPECT_NE(BitBlt(dest.dc, 0, 0, 1, 1, nullptr, 0, 0, WHITENESS), 0);
  EXPECT_EQ(dest.At(0, 0), 0xFFFFFFFFu);
}

TEST(Gdi, BitBltWithinOneSurfaceHandlesOverlap) {
  MemoryDC mem(1, 6);
  for (int y = 0; y < 6; ++y) mem.Pixels().Row(y)[0] = 0xFF000000u | static_cast<std::uint32_t>(y);
  // Source and destination overlap. A plain top-down copy would overwrite rows 2 and 3 before
  // reading them, so the expected values show that the rows are copied as they were before the
  // call.
  BitBlt(mem.dc, 0, 2, 1, 4, mem.dc, 0, 0, SRCCOPY);  // rows 0..3 down by 2
  for (int y = 2; y < 6; ++y) EXPECT_EQ(mem.At(0, y), 0xFF000000u | static_cast<std::uint32_t>(y - 2)) << y;
  BitBlt(mem.dc, 0, 0, 1, 4, mem.dc, 0, 2, SRCCOPY);  // and back up
  for (int y = 0; y < 4; ++y) EXPECT_EQ(mem.At(0, y), 0xFF000000u | static_cast<std::uint32_t>(y)) << y;
}

TEST(Gdi, StretchBltScalesAndMirrors) {
  MemoryDC source(2, 1);
  source.Pixels().Row(0)[0] = 0xFFFF0000u;
  source.Pixels().Row(0)[1] = 0xFF0000FFu;
  MemoryDC dest(8, 2);
  // Each of the 2 source pixels fills a 4 × 2 block of the 8 × 2 destination.
  EXPECT_NE(StretchBlt(dest.dc, 0, 0, 8, 2, source.dc, 0, 0, 2, 1, SRCCOPY), 0);
  EXPECT_EQ(dest.At(0, 0), 0xFFFF0000u);
  EXPECT_EQ(dest.At(3, 1), 0xFFFF0000u);
  EXPECT_EQ(dest.At(4, 0), 0xFF0000FFu);
  EXPECT_EQ(dest.At(7, 1), 0xFF0000FFu);
  // A negative width draws leftward from x = 7, so the source's first pixel ends up on the right.
  StretchBlt(dest.dc, 7, 0, -8, 2, source.dc, 0, 0, 2, 1, SRCCOPY);  // mirrored
  EXPECT_EQ(dest.At(0, 0), 0xFF0000FFu);
  EXPECT_EQ(dest.At(7, 0), 0xFFFF0000u);
}

TEST(Gdi, AlphaBlendWithConstantAndPerPixelAlpha) {
  struct Case {
    const char* what;
    std::uint32_t source;      // premultiplied
    std::uint32_t background;  // premultiplied
    BYTE constantAlpha;
    BYTE format;
    std::uint32_t expected;
  } cases[] = {
      {"opaque red at 128 over blue", 0xFFFF0000u, 0xFF0000FFu, 128, 0, 0xFF80007Fu},
      {"half green, own alpha, over white", 0x80008000u, 0xFFFFFFFFu, 255, AC_SRC_ALPHA, 0xFF7FFF7Fu},
      {"half green, own alpha and 128, over white", 0x80008000u, 0xFFFFFFFFu, 128, AC_SRC_ALPHA, 0xFFBFFFBFu},
      {"half green without AC_SRC_ALPHA counts as opaque", 0x80008000u, 0xFFFFFFFFu, 255, 0, 0xFF008000u},
      {"opaque red at 128 over nothing", 0xFFFF0000u, 0x00000000u, 128, 0, 0x80800000u},
      {"constant alpha 0 leaves the destination", 0xFFFF0000u, 0xFF0000FFu, 0, 0, 0xFF0000FFu},
  };
  for (const Case& c : cases) {
    MemoryDC source(4, 4, c.source);
    MemoryDC dest(4, 4, c.background);
    BLENDFUNCTION blend{AC_SRC_OVER, 0, c.constantAlpha, c.format};
    EXPECT_NE(AlphaBlend(dest.dc, 0, 0, 4, 4, source.dc, 0, 0, 4, 4, blend), 0) << c.what;
    // Near allows the rounding the arithmetic above leaves.
    EXPECT_TRUE(Near(dest.At(2, 2), c.expected)) << c.what << ": " << Hex(dest.At(2, 2)) << " vs " << Hex(c.expected);
  }
}

TEST(Gdi, AlphaBlendRejectsSourceOutsideItsSurfaceAndStretches) {
  MemoryDC source(4, 4, 0xFFFFFFFFu);
  MemoryDC dest(8, 8, 0xFF000000u);
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  // A source rectangle that reaches past the source surface (x 1..5 on a 4-wide surface) is
  // refused with 0.
  EXPECT_EQ(AlphaBlend(dest.dc, 0, 0, 4, 4, source.dc, 1, 0, 4, 4, blend), 0);
  EXPECT_EQ(AlphaBlend(dest.dc, 0, 0, -4, 4, source.dc, 0, 0, 4, 4, blend), 0);
  // A blend operation other than AC_SRC_OVER is refused.
  blend.BlendOp = 1;
  EXPECT_EQ(AlphaBlend(dest.dc, 0, 0, 4, 4, source.dc, 0, 0, 4, 4, blend), 0);
  blend.BlendOp = AC_SRC_OVER;
  // None of the refused calls changed the destination.
  EXPECT_EQ(dest.At(0, 0), 0xFF000000u);
  // A 4 × 4 source stretched to 6 × 6 at (1, 1) covers exactly (1, 1)..(7, 7).
  EXPECT_NE(AlphaBlend(dest.dc, 1, 1, 6, 6, source.dc, 0, 0, 4, 4, blend), 0);
  EXPECT_EQ(gfx_test::InkBounds(dest.Pixels(), 0xFF000000u), (RECT{1, 1, 7, 7}));
}

TEST(Gdi, GradientFillRunsFromFirstToSecondVertexColour) {
  MemoryDC mem(40, 40);
  TRIVERTEX v[2];
  // Channels are 16-bit, so 0xFF00 is full intensity in the 8-bit result.
  v[0] = TRIVERTEX{0, 0, 0xFF00, 0, 0, 0xFF00};   // red
  v[1] = TRIVERTEX{40, 40, 0, 0, 0xFF00, 0xFF00};  // blue
  GRADIENT_RECT rect{0, 1};
  ASSERT_NE(GradientFill(mem.dc, v, 2, &rect, 1, GRADIENT_FILL_RECT_V), 0);
  EXPECT_TRUE(Near(mem.At(20, 0), 0xFFFF0000u, 8)) << Hex(mem.At(20, 0));
  EXPECT_TRUE(Near(mem.At(20, 39), 0xFF0000FFu, 8)) << Hex(mem.At(20, 39));
  // Halfway down the vertical gradient, red and blue are both near 0x80.
  EXPECT_TRUE(Near(mem.At(0, 20), 0xFF800080u, 8)) << Hex(mem.At(0, 20));
  EXPECT_EQ(mem.At(0, 10), mem.At(39, 10));  // vertical: constant along a row

  ASSERT_NE(GradientFill(mem.dc, v, 2, &rect, 1, GRADIENT_FILL_RECT_H), 0);
  EXPECT_TRUE(Near(mem.At(0, 20), 0xFFFF0000u, 8)) << Hex(mem.At(0, 20));
  EXPECT_TRUE(Near(mem.At(39, 20), 0xFF0000FFu, 8)) << Hex(mem.At(39, 20));

  GRADIENT_RECT bad{0, 2};
  // A rectangle naming vertex 2 with only 2 vertices (0 and 1) is refused.
  EXPECT_EQ(GradientFill(mem.dc, v, 2, &bad, 1, GRADIENT_FILL_RECT_H), 0);
  // A rectangle mesh with the triangle mode returns 0.
  EXPECT_EQ(GradientFill(mem.dc, v, 2, &rect, 1, GRADIENT_FILL_TRIANGLE), 0);
}

}  // namespace
