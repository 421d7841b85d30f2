/*
 * Draws into in-memory Surfaces and Bitmaps through Graphics, then checks single pixels, the inked
 * bounding box (InkBounds, with exclusive right and bottom) and stored golden images. The tests
 * cover how straight colours are blended into premultiplied pixels, gradient stops, anti-aliased
 * paths, where pixel centres lie, drawing through a DC with an origin and clip, nine-grid drawing
 * from one frame of a strip, image drawing with colour matrices, basic shapes, and the status
 * codes for bad arguments. RoundedRect, MakeStrip and DrawNineGrid build inputs that are shared by
 * several tests.
 */
#include <gtest/gtest.h>

#include "platform/gfx/Gdi.h"
#include "platform/gfx/Gdiplus.h"
#include "tests/support/PixelTestSupport.h"

namespace {

using namespace gfx;
using gfx_test::Hex;
using gfx_test::InkBounds;
using gfx_test::Near;

// Surface pixels are premultiplied ARGB, while Color is straight. Half red 0x80FF0000 therefore
// becomes 0x80800000, and over white each channel is src + dst·(255−0x80)/255, giving red
// 0x80+0x7F = 0xFF, green and blue 0x7F, and alpha 0xFF.
TEST(Graphics, StraightColoursArePremultipliedIntoTheSurface) {
  struct Case {
    const char* what;
    std::uint32_t background;  // premultiplied
    std::uint32_t expected;    // premultiplied
  } cases[] = {
      {"half red over white", 0xFFFFFFFFu, 0xFFFF7F7Fu},
      {"half red over black", 0xFF000000u, 0xFF800000u},
      {"half red over nothing", 0x00000000u, 0x80800000u},
  };
  for (const Case& c : cases) {
    // A fresh 4 × 4 surface for each case, so no earlier fill shows through.
    Surface s(4, 4);
    s.Fill(c.background);
    Graphics g(&s);
    SolidBrush brush(Color(0x80FF0000u));
    ASSERT_EQ(g.FillRectangle(&brush, 0, 0, 4, 4), Ok);
    EXPECT_TRUE(Near(s.PixelAt(1, 1), c.expected)) << c.what << ": " << Hex(s.PixelAt(1, 1));
  }
  // Read back as a straight colour, the fill over nothing is what was asked for.
  Bitmap bitmap(2, 2);
  Graphics g(&bitmap);
  SolidBrush brush(Color(0x80FF0000u));
  g.FillRectangle(&brush, 0, 0, 2, 2);
  Color c;
  // GetPixel hands back the straight colour again, and the tolerance of 1 allows for rounding on
  // the way to and from premultiplied form.
  bitmap.GetPixel(0, 0, &c);
  EXPECT_TRUE(Near(c.argb, 0x80FF0000u, 1)) << Hex(c.argb);
  // Clear replaces the pixels rather than blending over the red fill; otherwise red would remain.
  // A quarter alpha premultiplies 0xFF down to 0x40, so reading it back can be off by up to 2.
  g.Clear(Color(0x40FFFFFFu));
  bitmap.GetPixel(1, 1, &c);
  EXPECT_TRUE(Near(c.argb, 0x40FFFFFFu, 2)) << Hex(c.argb);
}

TEST(Graphics, GradientBrushesRunBetweenTheirEndColours) {
  Surface s(20, 50);
  Graphics g(&s);
  // Red along the top edge, blue along the bottom edge, with no change across a row.
  LinearGradientBrush vertical(Rect(0, 0, 20, 50), Color(0xFFFF0000u), Color(0xFF0000FFu), LinearGradientModeVertical);
  g.FillRectangle(&vertical, 0, 0, 20, 50);
  EXPECT_TRUE(Near(s.PixelAt(10, 0), 0xFFFF0000u, 6)) << Hex(s.PixelAt(10, 0));
  EXPECT_TRUE(Near(s.PixelAt(10, 49), 0xFF0000FFu, 6)) << Hex(s.PixelAt(10, 49));
  // Row 25 of 50 lies about halfway down, so red and blue each come out near 0x80.
  EXPECT_TRUE(Near(s.PixelAt(3, 25), 0xFF800080u, 6)) << Hex(s.PixelAt(3, 25));
  // The two ends of one row match, which shows the vertical mode varies only with y.
  EXPECT_EQ(s.PixelAt(0, 30), s.PixelAt(19, 30));

  // A horizontal line from x 0 to x 20, overwritten by three stops: red, green at the middle, then
  // blue.
  LinearGradientBrush bar(PointF(0, 0), PointF(20, 0), Color(0xFFFF0000u), Color(0xFF0000FFu));
  const Color colours[] = {Color(0xFFFF0000u), Color(0xFF00FF00u), Color(0xFF0000FFu)};
  const REAL positions[] = {0, 0.5f, 1};
  ASSERT_EQ(bar.SetInterpolationColors(colours, positions, 3), Ok);
  // This repaints the top 10 rows of the same surface; the vertical test's rows below stay as they
  // were.
  g.FillRectangle(&bar, 0, 0, 20, 10);
  // x 10 is half of the 20-pixel run, so it lands on the green stop; the tolerance of 16 allows
  // for sampling at the pixel centre.
  EXPECT_TRUE(Near(s.PixelAt(10, 5), 0xFF00FF00u, 16)) << Hex(s.PixelAt(10, 5));
  EXPECT_TRUE(Near(s.PixelAt(0, 5), 0xFFFF0000u, 16)) << Hex(s.PixelAt(0, 5));
  const REAL unordered[] = {0, 0.7f, 0.5f};
  // Stop positions must not decrease, so 0.7 followed by 0.5 is refused.
  EXPECT_EQ(bar.SetInterpolationColors(colours, unordered, 3), InvalidParameter);
}

// The rounded rectangle of the toolkit's cards: four 90° arcs, filled, then outlined.
GraphicsPath RoundedRect(REAL x, REAL y, REAL w, REAL h, REAL radius) {
  // Angles run clockwise with y pointing down: the top-left arc sweeps 180–270, the top-right
  // 270–360, the bottom-right 0–90 and the bottom-left 90–180, which walks once round the outline.
  // The radius must be at most half of w and of h, or the corner boxes of side d overlap.
  GraphicsPath path;
  const REAL d = radius * 2;
  path.AddArc(x, y, d, d, 180, 90);
  path.AddArc(x + w - d, y, d, d, 270, 90);
  path.AddArc(x + w - d, y + h - d, d, d, 0, 90);
  path.AddArc(x, y + h - d, d, d, 90, 90);
  path.CloseFigure();
  return path;
}

TEST(Graphics, RoundedRectangleCorners) {
  Surface s(48, 32);
  Graphics g(&s);
  g.SetSmoothingMode(SmoothingModeAntiAlias);
  // A 40 × 24 rectangle with radius 8 gives corner boxes of 16, which fit with room left for
  // straight sides.
  const GraphicsPath path = RoundedRect(4, 4, 40, 24, 8);
  SolidBrush fill(Color(0xFF231C14u));
  Pen outline(Color(0xFF49FFE6u), 2);
  ASSERT_EQ(g.FillPath(&fill, &path), Ok);
  ASSERT_EQ(g.DrawPath(&outline, &path), Ok);
  EXPECT_TRUE(gfx_test::MatchesGolden(s, "tests/platform/gfx/golden", "rounded_rect"));
  // Outside the arc at the corner nothing is drawn; the middle is the fill; the straight edges
  // carry the outline.
  EXPECT_EQ(s.PixelAt(5, 5), 0u);
  EXPECT_EQ(s.PixelAt(24, 16), 0xFF231C14u);
  // Row 4 is the top edge of the path, under the middle of the 2-pixel pen, so it is fully opaque;
  // the loose colour tolerance allows for anti-aliased blending.
  EXPECT_EQ(gfx_test::A(s.PixelAt(24, 4)), 255);
  EXPECT_TRUE(Near(s.PixelAt(24, 4), 0xFF49FFE6u, 60)) << Hex(s.PixelAt(24, 4));
  const std::uint32_t corner = s.PixelAt(7, 7);  // on the arc: partly covered
  EXPECT_GT(gfx_test::A(corner), 0);
  // The path spans 4..44 by 4..28, and the 2-pixel pen reaches one pixel past it on each side.
  // Inked pixels therefore run 3..45 by 3..29, giving an exclusive right of 46 and bottom of 30.
  EXPECT_EQ(InkBounds(s, 0), (RECT{3, 3, 46, 30}));
  RectF bounds;
  // GetBounds gives the geometric bounds of the path, without the pen width.
  path.GetBounds(&bounds);
  EXPECT_NEAR(bounds.X, 4, 0.01);
  EXPECT_NEAR(bounds.GetRight(), 44, 0.01);
}

TEST(Graphics, PixelCentresLieAtWholeCoordinates) {
  Surface s(12, 12);
  Graphics g(&s);
  Pen pen(Color(0xFFFFFFFFu), 1);
  // A 1-pixel line at y 5 covers 4.5..5.5, which is exactly pixel row 5 when pixel centres lie at
  // whole coordinates.
  g.DrawLine(&pen, 0, 5, 12, 5);
  EXPECT_EQ(InkBounds(s, 0), (RECT{0, 5, 12, 6}));  // exactly row 5
  s.Fill(0);
  g.DrawRectangle(&pen, 2, 2, 5, 5);
  EXPECT_EQ(InkBounds(s, 0), (RECT{2, 2, 8, 8}));  // width + 1 pixels, as GDI+ draws it
  s.Fill(0);
  SolidBrush brush(Color(0xFFFFFFFFu));
  // A fill covers x 2 up to but not including 7: five pixels, one fewer than the outline of the
  // same rectangle.
  g.FillRectangle(&brush, 2, 2, 5, 5);
  EXPECT_EQ(InkBounds(s, 0), (RECT{2, 2, 7, 7}));
  // Half offsets put pixel edges at whole coordinates: anti-aliased fills stay crisp.
  s.Fill(0);
  g.SetSmoothingMode(SmoothingModeAntiAlias);
  g.SetPixelOffsetMode(PixelOffsetModeHalf);
  g.FillRectangle(&brush, 2, 2, 5, 5);
  EXPECT_EQ(InkBounds(s, 0), (RECT{2, 2, 7, 7}));
  // The corner pixel is fully opaque, so no edge pixel is left half covered.
  EXPECT_EQ(s.PixelAt(2, 2), 0xFFFFFFFFu);
}

TEST(Graphics, DrawsAtTheDcOriginInsideItsClip) {
  Surface window(20, 20);
  // The DC's origin sits at (5, 5) of the window, so DC coordinate (0, 0) is window pixel (5, 5),
  // and the clip 0..10 becomes window 5..15.
  HDC dc = CreateSurfaceDC(&window, 5, 5);
  IntersectClipRect(dc, 0, 0, 10, 10);
  SolidBrush white(Color(0xFFFFFFFFu));
  {
    // Graphics is scoped so it is destroyed before the DC is deleted.
    Graphics g(dc);
    // A fill far larger than the surface is cut down to the DC clip alone.
    g.FillRectangle(&white, -100, -100, 300, 300);
    EXPECT_EQ(InkBounds(window, 0), (RECT{5, 5, 15, 15}));
    window.Fill(0);
    // The Graphics clip is intersected with the DC clip: x 2..102 ∩ 0..10 = 2..10 and y 2..5,
    // which is window 7..15 by 7..10.
    g.SetClip(Rect(2, 2, 100, 3));
    g.FillRectangle(&white, 0, 0, 50, 50);
    EXPECT_EQ(InkBounds(window, 0), (RECT{7, 7, 15, 10}));
    RectF clip;
    g.GetClipBounds(&clip);
    EXPECT_FLOAT_EQ(clip.X, 2);
    EXPECT_FLOAT_EQ(clip.Width, 8);
    window.Fill(0);
    g.ResetClip();  // back to the DC's clip, not beyond
    // Shifting by 3 puts DC (3, 0) at window (8, 5).
    g.TranslateTransform(3, 0);
    g.FillRectangle(&white, 0, 0, 1, 1);
    EXPECT_EQ(InkBounds(window, 0), (RECT{8, 5, 9, 6}));
    // Only some combine modes are supported; union reports NotImplemented.
    EXPECT_EQ(g.SetClip(Rect(0, 0, 1, 1), CombineModeUnion), NotImplemented);
  }
  // A memory DC with no surface behind it: the Graphics records WrongState and every draw call
  // returns it.
  HDC empty = CreateCompatibleDC(nullptr);
  Graphics nowhere(empty);
  EXPECT_EQ(nowhere.GetLastStatus(), WrongState);
  EXPECT_EQ(nowhere.FillRectangle(&white, 0, 0, 1, 1), WrongState);
  DeleteDC(empty);
  DeleteSurfaceDC(dc);
}

// A strip of three 12 × 12 frames: a dark 1-pixel border, a 3-pixel edge band, a 4 × 4 centre
// and a white mark in the top-left corner.  Frame 0 is pure red, frame 2 pure blue, frame 1
// green with a little red and blue.
std::unique_ptr<Bitmap> MakeStrip() {
  // Frames lie side by side at x 0, 12 and 24. The checks run in order, so the centre and the
  // corner mark override the border and edge colours.
  auto strip = std::make_unique<Bitmap>(36, 12);
  const std::uint32_t border[] = {0xFF800000u, 0xFF206020u, 0xFF000080u};
  const std::uint32_t edge[] = {0xFFFF0000u, 0xFF20C020u, 0xFF0000FFu};
  const std::uint32_t centre[] = {0xFFC00000u, 0xFF60FF60u, 0xFF0000C0u};
  for (int f = 0; f < 3; ++f)
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 12; ++x) {
        std::uint32_t c = edge[f];
        if (x == 0 || y == 0 || x == 11 || y == 11) c = border[f];
        if (x >= 4 && x < 8 && y >= 4 && y < 8) c = centre[f];
        if (x == 1 && y == 1) c = 0xFFFFFFFFu;
        strip->SetPixel(f * 12 + x, y, Color(c));
      }
  return strip;
}

// Nine-grid in the toolkit's order: corners unscaled, edges stretched along, centre both ways.
void DrawNineGrid(Graphics& g, Image* image, Rect d, int sx, int sy, int sw, int sh, int k) {
  // Each part maps a source rectangle (px, py, pw, ph) in pixels onto a destination rectangle (x,
  // y, w, h).
  auto part = [&](int x, int y, int w, int h, int px, int py, int pw, int ph) {
    g.DrawImage(image, Rect(x, y, w, h), px, py, pw, ph, UnitPixel);
  };
  // d is the destination and (sx, sy, sw, sh) is the source cell; k is the corner size in both.
  // Both d and the cell must be at least 2k wide and high, or the middle sizes go negative.
  const int r = d.GetRight(), b = d.GetBottom();
  part(d.X, d.Y, k, k, sx, sy, k, k);
  // The left edge keeps width k and is stretched only vertically. With d 36 × 26 and k 4, source
  // height 4 becomes 18.
  part(d.X, d.Y + k, k, d.Height - 2 * k, sx, sy + k, k, sh - 2 * k);
  part(d.X, b - k, k, k, sx, sy + sh - k, k, k);
  part(d.X + k, d.Y, d.Width - 2 * k, k, sx + k, sy, sw - 2 * k, k);
  part(r - k, d.Y, k, k, sx + sw - k, sy, k, k);
  part(r - k, d.Y + k, k, d.Height - 2 * k, sx + sw - k, sy + k, k, sh - 2 * k);
  part(r - k, b - k, k, k, sx + sw - k, sy + sh - k, k, k);
  part(d.X + k, b - k, d.Width - 2 * k, k, sx + k, sy + sh - k, sw - 2 * k, k);
  // The centre stretches both ways, here from 4 × 4 to 28 × 18.
  part(d.X + k, d.Y + k, d.Width - 2 * k, d.Height - 2 * k, sx + k, sy + k, sw - 2 * k, sh - 2 * k);
}

TEST(Graphics, NineGridOfAStripFrameKeepsCornersAndDoesNotBleed) {
  std::unique_ptr<Bitmap> strip = MakeStrip();
  Surface s(40, 30);
  Graphics g(&s);
  // The source cell x 12..24 is frame 1 alone, so the neighbouring red and blue frames must not be
  // sampled.
  DrawNineGrid(g, strip.get(), Rect(2, 2, 36, 26), 12, 0, 12, 12, 4);
  EXPECT_TRUE(gfx_test::MatchesGolden(s, "tests/platform/gfx/golden", "nine_grid"));
  EXPECT_EQ(s.PixelAt(3, 3), 0xFFFFFFFFu);     // the corner mark, copied as it is
  // The destination corner copies source (0, 0) of frame 1 unscaled, which is the dark border.
  EXPECT_EQ(s.PixelAt(2, 2), 0xFF206020u);     // border
  EXPECT_EQ(s.PixelAt(37, 27), 0xFF206020u);   // far corner
  // (20, 15) lies in the destination centre, which is stretched from the frame's 4 × 4 centre
  // block.
  EXPECT_EQ(s.PixelAt(20, 15), 0xFF60FF60u);   // stretched centre
  EXPECT_EQ(InkBounds(s, 0), (RECT{2, 2, 38, 28}));
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      const std::uint32_t p = s.PixelAt(x, y);
      // Frame 1 has green well above red and blue everywhere, and the cleared background is zero.
      // Any pixel where red or blue leads green by more than 40 must therefore have come from
      // frame 0 or frame 2.
      EXPECT_FALSE(gfx_test::R(p) > gfx_test::G(p) + 40 || gfx_test::B(p) > gfx_test::G(p) + 40)
          << "a neighbouring frame bled in at (" << x << ", " << y << "): " << Hex(p);
    }
}

TEST(Graphics, DrawImageWithSourceRectangleScalingAndAttributes) {
  std::unique_ptr<Bitmap> strip = MakeStrip();
  Surface s(24, 24);
  s.Fill(0xFF0000FFu);
  Graphics g(&s);
  // Frame 1 at its own size.
  ASSERT_EQ(g.DrawImage(strip.get(), 0, 0, 12, 0, 12, 12, UnitPixel), Ok);
  EXPECT_EQ(s.PixelAt(1, 1), 0xFFFFFFFFu);
  EXPECT_EQ(s.PixelAt(12, 0), 0xFF0000FFu);
  // Doubled, nearest neighbour: the 1-pixel mark becomes 2 × 2.
  g.SetInterpolationMode(InterpolationModeNearestNeighbor);
  g.DrawImage(strip.get(), Rect(0, 0, 24, 24), 12, 0, 12, 12, UnitPixel);
  EXPECT_EQ(s.PixelAt(2, 2), 0xFFFFFFFFu);
  EXPECT_EQ(s.PixelAt(3, 3), 0xFFFFFFFFu);
  // Doubling maps source (2, 2) to destination 4..5, which is the edge band of frame 1.
  EXPECT_EQ(s.PixelAt(4, 4), 0xFF20C020u);

  // Constant alpha through a colour matrix: opaque red at one half over blue.
  Bitmap red(4, 4);
  // The temporary Graphics paints the bitmap and is gone at the end of the statement.
  Graphics(&red).Clear(Color(0xFFFF0000u));
  s.Fill(0xFF0000FFu);
  ColorMatrix half{};
  for (int i = 0; i < 5; ++i) half.m[i][i] = 1;
  // Identity on colour with only alpha scaled by half. Red at alpha 0.5 over blue gives R ≈ 0x80,
  // B ≈ 0x7F and opaque alpha.
  half.m[3][3] = 0.5f;
  ImageAttributes attributes;
  ASSERT_EQ(attributes.SetColorMatrix(&half), Ok);
  EXPECT_TRUE(attributes.IsConstantAlpha(nullptr));
  g.DrawImage(&red, Rect(0, 0, 4, 4), 0, 0, 4, 4, UnitPixel, &attributes);
  EXPECT_TRUE(Near(s.PixelAt(1, 1), 0xFF80007Fu)) << Hex(s.PixelAt(1, 1));
  // Any other matrix works pixel by pixel: red becomes green.
  ColorMatrix swap{};
  // Input red feeds output green; alpha and the constant row stay as identity, so opaque red comes
  // out opaque green.
  swap.m[0][1] = 1;
  swap.m[3][3] = 1;
  swap.m[4][4] = 1;
  attributes.SetColorMatrix(&swap);
  EXPECT_FALSE(attributes.IsConstantAlpha(nullptr));
  g.DrawImage(&red, Rect(4, 0, 4, 4), 0, 0, 4, 4, UnitPixel, &attributes);
  EXPECT_EQ(s.PixelAt(5, 1), 0xFF00FF00u);
  // A source rectangle partly outside the image draws only the part on it.
  s.Fill(0);
  // Source x 2..10 of a 4-pixel-wide image has only x 2..3 on the image. Drawn 1:1 at x 10, that
  // part covers 10..11.
  g.DrawImage(&red, Rect(10, 10, 8, 4), 2, 0, 8, 4, UnitPixel);
  EXPECT_EQ(InkBounds(s, 0), (RECT{10, 10, 12, 14}));
}

TEST(Graphics, EllipsesLinesAndPolygons) {
  Surface s(30, 30);
  Graphics g(&s);
  SolidBrush white(Color(0xFFFFFFFFu));
  ASSERT_EQ(g.FillEllipse(&white, 5, 5, 20, 20), Ok);
  EXPECT_EQ(s.PixelAt(15, 15), 0xFFFFFFFFu);
  EXPECT_EQ(s.PixelAt(6, 6), 0u);  // outside the circle, inside its box
  // The filled circle touches its 20 × 20 box, giving ink 5..24 inclusive.
  EXPECT_EQ(InkBounds(s, 0), (RECT{5, 5, 25, 25}));
  s.Fill(0);
  Pen pen(Color(0xFF00FF00u), 1);
  ASSERT_EQ(g.DrawEllipse(&pen, 5, 5, 20, 20), Ok);
  EXPECT_EQ(s.PixelAt(15, 15), 0u);  // an outline only
  // Like DrawRectangle, the outline reaches one pixel further than the fill: 5..25 inclusive.
  EXPECT_EQ(InkBounds(s, 0), (RECT{5, 5, 26, 26}));
  s.Fill(0);
  const PointF triangle[] = {{0, 0}, {20, 0}, {0, 20}};
  ASSERT_EQ(g.FillPolygon(&white, triangle, 3), Ok);
  EXPECT_EQ(s.PixelAt(2, 2), 0xFFFFFFFFu);
  // (15, 15) lies beyond the hypotenuse x + y = 20.
  EXPECT_EQ(s.PixelAt(15, 15), 0u);
  // Fewer than three points, a null path and a null brush are each refused with InvalidParameter.
  EXPECT_EQ(g.FillPolygon(&white, triangle, 2), InvalidParameter);
  EXPECT_EQ(g.DrawPath(&pen, nullptr), InvalidParameter);
  EXPECT_EQ(g.FillRectangle(nullptr, 0, 0, 1, 1), InvalidParameter);
}

}  // namespace
