/*
 * Draws stylised top views of four mouse bodies with cairo. Each body is described by a Body: a
 * picture width, the front and rear ends, and a half-width profile down its length. BodyPath turns
 * the profile into a closed outline, either smooth or straight-edged. DrawMouse builds the whole
 * picture from it in a fixed design space 300 pixels high, in this order: shell, button area,
 * body-specific detail, seam, wheel channel, buttons, emblem, tail light, rim and side buttons.
 * PaintTop scales that space to the frame. PaintHero first draws and blurs a glow of the outline,
 * then draws the lit mouse, scaled by kHeroScale inside a kHeroMargin border. The exported
 * painters only choose which body to draw.
 */
#include "tools/skingen/MouseSkins.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/skingen/BrandSkins.h"
#include "tools/skingen/Shapes.h"

namespace skin {

using namespace theme;

namespace {

// Where the buttons sit, in key page picture pixels (see the header).
constexpr double kWheelTop = 70, kWheelBottom = 110;
constexpr double kDpiUp = 130, kDpiDown = 160, kDpiCycle = 245, kReverse = 280;
// Centres of the side buttons. SideButton spans 17 pixels above and below each one, so the buttons
// cover 128 to 162 and 178 to 212.
constexpr double kForward = 145, kBack = 195;
// The seam meets the flanks at y 128 and dips to y 116 on the centre line.
constexpr double kSeamSide = 128, kSeamMiddle = 116;
// The channel runs from 60 to 178. It holds the wheel (70 to 110) and both DPI pills, each 7
// pixels either side of 130 or 160 (123 to 167).
constexpr double kChannelTop = 60, kChannelBottom = 178;

// At depth y from the top of the picture, the shell reaches halfWidth pixels either side of the
// centre line.
struct ProfilePoint {
  double y;
  double halfWidth;
};

// Selects which decoration DrawDetail adds to the shell.
enum class Detail { RacingStripes, Vents, Facets, GripDots };

// A body: its picture width, the front and rear ends on the centre line, and the half width of
// the shell down its length.  Angular bodies join their points with straight edges.
struct Body {
  // The centre line sits at width / 2.
  double width;
  double front;
  double rear;
  // Must hold at least one point, with y strictly increasing: HalfWidth reads front() and divides
  // by the gap between neighbouring y values.
  std::vector<ProfilePoint> profile;
  // When true, the points are joined by straight lines; when false, by a closed Catmull-Rom curve.
  bool angular;
  Detail detail;
};

const Body& Kestrel() {
  // The static local is built on the first call and then shared. Its widest half width, 96, spans
  // 4 to 196 of the 200-pixel width.
  static const Body body{
      200,   6,
      296,   {{9, 32}, {18, 58}, {34, 78}, {60, 90}, {100, 95}, {150, 96}, {196, 95}, {236, 88}, {264, 72}, {285, 45}},
      false, Detail::RacingStripes};
  return body;
}

const Body& Merlin() {
  // The half width drops from 81 to 77 between y 58 and y 100 before widening again, which gives
  // this body a waist.
  static const Body body{
      180,   6,
      296,   {{9, 28}, {18, 50}, {34, 70}, {58, 81}, {100, 77}, {142, 86}, {192, 87}, {234, 80}, {263, 64}, {285, 40}},
      false, Detail::Vents};
  return body;
}

const Body& Merlin2() {
  // The front end at 16 lies behind the first profile point at y 2. The outline therefore runs
  // from the nose on the centre line forward to the flanks, which leaves a notch at the front.
  static const Body body{
      190,  16,
      297,  {{2, 36}, {10, 66}, {44, 86}, {100, 84}, {134, 91}, {208, 91}, {244, 84}, {278, 60}, {296, 26}},
      true, Detail::Facets};
  return body;
}

const Body& Hobby() {
  // The widest of the four bodies: 210 pixels across, with half widths up to 101.
  static const Body body{
      210,
      8,
      298,
      {{11, 40}, {20, 66}, {36, 86}, {64, 97}, {104, 100}, {150, 101}, {200, 101}, {240, 95}, {268, 78}, {289, 46}},
      false,
      Detail::GripDots};
  return body;
}

// The half width at y, between the profile points.
double HalfWidth(const Body& b, double y) {
  // Interpolates linearly between neighbouring profile points and holds the end values beyond
  // them. For Kestrel, y = 120 lies between (100, 95) and (150, 96), so t = 0.4 and the result is
  // 95.4.
  const auto& p = b.profile;
  if (y <= p.front().y) return p.front().halfWidth;
  for (std::size_t i = 1; i < p.size(); ++i) {
    if (y <= p[i].y) {
      const double t = (y - p[i - 1].y) / (p[i].y - p[i - 1].y);
      return p[i - 1].halfWidth + (p[i].halfWidth - p[i - 1].halfWidth) * t;
    }
  }
  return p.back().halfWidth;
}

// The outline, grown inwards by inset pixels, as a closed path (smooth: through the points on a
// Catmull-Rom curve).
void BodyPath(cairo_t* cr, const Body& b, double inset) {
  const double cx = b.width / 2;
  std::vector<std::pair<double, double>> points;
  // Points run clockwise: the nose, down the right flank, the tail, then back up the left flank.
  // Inset moves the two ends inward along the centre line and shrinks every half width, never
  // below zero. The profile's y values do not move.
  points.emplace_back(cx, b.front + inset);
  for (const ProfilePoint& p : b.profile) points.emplace_back(cx + std::max(0.0, p.halfWidth - inset), p.y);
  points.emplace_back(cx, b.rear - inset);
  for (auto it = b.profile.rbegin(); it != b.profile.rend(); ++it)
    points.emplace_back(cx - std::max(0.0, it->halfWidth - inset), it->y);

  const std::size_t n = points.size();
  // Starts a new sub-path so the outline is not joined to any current point.
  cairo_new_sub_path(cr);
  cairo_move_to(cr, points[0].first, points[0].second);
  // Each pass draws the segment from point i to point i + 1, wrapping around, so the last segment
  // returns to the nose.
  for (std::size_t i = 0; i < n; ++i) {
    const auto& p1 = points[i];
    const auto& p2 = points[(i + 1) % n];
    if (b.angular) {
      cairo_line_to(cr, p2.first, p2.second);
      continue;
    }
    const auto& p0 = points[(i + n - 1) % n];
    const auto& p3 = points[(i + 2) % n];
    // Catmull-Rom to Bézier: the control points are p1 + (p2 - p0) / 6 and p2 - (p3 - p1) / 6. The
    // indices wrap, so the curve also stays smooth through the nose and the tail.
    cairo_curve_to(cr, p1.first + (p2.first - p0.first) / 6, p1.second + (p2.second - p0.second) / 6,
                   p2.first - (p3.first - p1.first) / 6, p2.second - (p3.second - p1.second) / 6, p2.first, p2.second);
  }
  cairo_close_path(cr);
}

// The seam behind the main buttons, from the left flank to the right, dipping under the channel.
void SeamPath(cairo_t* cr, const Body& b) {
  // The seam starts and ends 2 pixels outside the flank, so the body clip trims it at the outline
  // and it never stops short of the edge.
  const double cx = b.width / 2, hw = HalfWidth(b, kSeamSide);
  cairo_move_to(cr, cx - hw - 2, kSeamSide);
  cairo_curve_to(cr, cx - hw * 0.5, kSeamSide - 4, cx - 26, kSeamMiddle, cx, kSeamMiddle);
  cairo_curve_to(cr, cx + 26, kSeamMiddle, cx + hw * 0.5, kSeamSide - 4, cx + hw + 2, kSeamSide);
}

// The LED line around the tail (a strip of light just inside the rim).
void TailLight(cairo_t* cr, const Body& b, bool lit) {
  cairo_save(cr);
  // The clip keeps only y 236 to 316, so just the tail end of the inset outline is stroked.
  cairo_rectangle(cr, 0, 236, b.width, 80);
  cairo_clip(cr);
  // When lit, a 6-wide stroke at 25% accent is laid under the line as a glow.
  if (lit) {
    BodyPath(cr, b, 7);
    SetColour(cr, kAccent.WithAlpha(0.25));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
  }
  BodyPath(cr, b, 7);
  // The gradient runs from transparent at y 236 to full accent at y 262, so the line fades in
  // towards the tail.
  Gradient(0, 236, 0, 262).Stop(0, kAccent.WithAlpha(0)).Stop(1, kAccent.WithAlpha(lit ? 1.0 : 0.8)).Use(cr);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void DrawDetail(cairo_t* cr, const Body& b) {
  const double cx = b.width / 2;
  // Every case draws twice, once per side: side is -1 for the left flank and +1 for the right.
  switch (b.detail) {
    case Detail::RacingStripes:
      for (double side : {-1.0, 1.0}) {
        Line(cr, cx + side * 24, 16, cx + side * 31, 110, 1.5, kAccent.WithAlpha(0.55));
        Line(cr, cx + side * 29, 18, cx + side * 36, 108, 1, Hex(0xFFFFFF, 0.08));
      }
      break;
    case Detail::Vents:
      for (double side : {-1.0, 1.0}) {
        for (int i = 0; i < 4; ++i) {
          // Four slots at y 150, 163, 176 and 189, each placed at 62% of the local half width so
          // they follow the flank.
          const double y = 150 + i * 13, x = cx + side * (HalfWidth(b, y) * 0.62);
          Line(cr, x - side * 9, y, x + side * 5, y + 7, 3, Hex(0x000000, 0.55));
          Line(cr, x - side * 9, y + 1.5, x + side * 5, y + 8.5, 0.8, kAccent.WithAlpha(0.3));
        }
      }
      break;
    case Detail::Facets:
      for (double side : {-1.0, 1.0}) {
        const double x0 = cx + side * HalfWidth(b, 134) * 0.82, x1 = cx + side * 24, x2 = cx + side * 46;
        Polyline(cr, {{x0, 134}, {x1, 228}, {x2, 290}}, 1.5, Hex(0x000000, 0.6));
        Polyline(cr, {{x0 + side * 1.2, 135}, {x1 + side * 1.2, 229}, {x2 + side * 1.2, 291}}, 1, Hex(0xFFFFFF, 0.07));
        Line(cr, cx + side * 3, 16, cx + side * 34, 4, 1.2, kAccent.WithAlpha(0.6));
      }
      break;
    case Detail::GripDots:
      for (double side : {-1.0, 1.0}) {
        for (int row = 0; row < 12; ++row) {
          const double y = 140 + row * 7;
          for (int col = 0; col < 3; ++col) {
            // Twelve rows, 7 pixels apart, starting at y 140, with three dots 6 pixels apart in
            // each row. Odd rows shift 3 pixels inward, which staggers the grid.
            const double x = cx + side * (HalfWidth(b, y) - 12 - col * 6 - (row % 2) * 3);
            FillCircle(cr, x, y, 1.3, Hex(0x000000, 0.6));
            FillCircle(cr, x, y + 0.8, 0.7, Hex(0xFFFFFF, 0.08));
          }
        }
      }
      break;
  }
}

void SideButton(cairo_t* cr, const Body& b, double centre) {
  const double top = centre - 17, height = 34;
  // The button's left edge is one pixel outside the wider of the two half widths at its top and
  // bottom. It is 9 wide, so it overlaps the flank by 8 pixels on the left side only.
  const double x = b.width / 2 - std::max(HalfWidth(b, top), HalfWidth(b, top + height)) - 1;
  FillRoundRectV(cr, x, top, 9, height, 3.5, kRaised.Shade(0.14), kRaised.Shade(-0.12));
  StrokeRoundRect(cr, x, top, 9, height, 3.5, 1, kBorderHi);
  FillRect(cr, x + 2, top + 3, 1, height - 6, Hex(0xFFFFFF, 0.1));
}

void SmallPill(cairo_t* cr, double x, double y, double w, double h) {
  // The corner radius is one less than half the shorter side: 6 for the 14-by-14 DPI pills and 3
  // for the 20-by-8 reverse pill.
  FillRoundRectV(cr, x, y, w, h, std::min(w, h) / 2 - 1, kRaised.Shade(0.05), kRaised.Shade(-0.2));
  StrokeRoundRect(cr, x, y, w, h, std::min(w, h) / 2 - 1, 1, kBorderHi);
}

// The whole mouse in key page picture pixels.
void DrawMouse(cairo_t* cr, const Body& b, bool lit) {
  // Everything between the clip below and the restore near the end is cut to the shell. The rim
  // and the side buttons come after the restore, so they can reach past the outline.
  const double cx = b.width / 2;

  // The shell: lit from above the palm, rounding off towards the flanks.
  BodyPath(cr, b, 0);
  // The radial light is centred at (cx, 185) with a radius of 175, so the palm is brightest and
  // the shell darkens towards the nose and the flanks.
  Gradient::Radial(cx, 185, 0, 175)
      .Stop(0, kRaised.Shade(0.06))
      .Stop(0.65, kRaised.Shade(-0.3))
      .Stop(1, kWindow.Shade(0.08))
      .Use(cr);
  cairo_fill(cr);

  cairo_save(cr);
  BodyPath(cr, b, 0);
  cairo_clip(cr);
  // The main buttons, a shade lighter than the palm.
  SeamPath(cr, b);
  // The seam is closed up the right edge, across the top and down the left, so the filled area is
  // everything above the seam. The clip then trims it to the shell.
  cairo_line_to(cr, b.width, kSeamSide);
  cairo_line_to(cr, b.width, 0);
  cairo_line_to(cr, 0, 0);
  cairo_line_to(cr, 0, kSeamSide);
  cairo_close_path(cr);
  Gradient(0, 0, 0, kSeamSide).Stop(0, kRaised.Shade(0.14)).Stop(1, kRaised.Shade(-0.1)).Use(cr);
  cairo_fill(cr);
  // A soft highlight on the hump and the flanks falling away into shadow.
  cairo_save(cr);
  // The translation and the 1.7 vertical scale stretch the round highlight into an upright
  // ellipse. It is centred at y 196 and moved left by 20% of the half width at y 200.
  cairo_translate(cr, cx - HalfWidth(b, 200) * 0.2, 196);
  cairo_scale(cr, 1.0, 1.7);
  Gradient::Radial(0, 0, 0, HalfWidth(b, 200) * 0.7).Stop(0, Hex(0xFFFFFF, 0.075)).Stop(1, Hex(0xFFFFFF, 0)).Use(cr);
  cairo_paint(cr);
  cairo_restore(cr);
  // Darkens the outer 17% of the picture width on each side over the full 300-pixel height, which
  // makes the flanks fall away.
  cairo_rectangle(cr, 0, 0, b.width, 300);
  Gradient(0, 0, b.width, 0)
      .Stop(0, Hex(0x000000, 0.5))
      .Stop(0.17, Hex(0x000000, 0))
      .Stop(0.83, Hex(0x000000, 0))
      .Stop(1, Hex(0x000000, 0.5))
      .Use(cr);
  cairo_fill(cr);

  DrawDetail(cr, b);

  // The seam and the split between the buttons, each a dark groove with a lit lower lip.
  SeamPath(cr, b);
  SetColour(cr, Hex(0x000000, 0.7));
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  // The lower lip is the same seam moved down 1.4 pixels. cairo keeps the path in device space, so
  // restoring the transform leaves the shifted path in place for the stroke.
  cairo_save(cr);
  cairo_translate(cr, 0, 1.4);
  SeamPath(cr, b);
  cairo_restore(cr);
  SetColour(cr, Hex(0xFFFFFF, 0.07));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // The split between the buttons is a 2-pixel dark groove that runs 2 pixels into the channel,
  // with a 1-pixel highlight to its right.
  FillRect(cr, cx - 1, 0, 2, kChannelTop + 2, Hex(0x000000, 0.75));
  FillRect(cr, cx + 1, 0, 1, kChannelTop, Hex(0xFFFFFF, 0.06));

  // The channel with the wheel and the two DPI buttons.
  FillRoundRect(cr, cx - 12, kChannelTop, 24, kChannelBottom - kChannelTop, 12, kWell);
  FillRect(cr, cx - 8, kChannelTop + 1, 16, 1, Hex(0x000000, 0.5));
  StrokeRoundRect(cr, cx - 12, kChannelTop, 24, kChannelBottom - kChannelTop, 12, 1, kLine.Shade(0.1));

  // The wheel is 12 wide, centred on the centre line, and 40 high, from 70 to 110.
  const double wheelX = cx - 6, wheelH = kWheelBottom - kWheelTop;
  if (lit) FillRoundRect(cr, wheelX - 4, kWheelTop - 4, 20, wheelH + 8, 9, kAccent.WithAlpha(0.18));
  StrokeRoundRect(cr, wheelX - 2, kWheelTop - 2, 16, wheelH + 4, 7, 1, kAccent.WithAlpha(lit ? 0.95 : 0.6));
  FillRoundRectV(cr, wheelX, kWheelTop, 12, wheelH, 5, Hex(0x4A5460), Hex(0x1C2228));
  cairo_save(cr);
  RoundRectPath(cr, wheelX, kWheelTop, 12, wheelH, 5);
  cairo_clip(cr);
  // Dark ridges every 3 pixels, clipped to the wheel's rounded shape.
  for (double y = kWheelTop + 2; y < kWheelBottom; y += 3) FillRect(cr, wheelX, y, 12, 1, Hex(0x000000, 0.45));
  cairo_rectangle(cr, wheelX, kWheelTop, 12, wheelH);
  // A dark-light-dark gradient across the wheel makes it read as a cylinder.
  Gradient(wheelX, 0, wheelX + 12, 0)
      .Stop(0, Hex(0x000000, 0.4))
      .Stop(0.45, Hex(0xFFFFFF, 0.12))
      .Stop(1, Hex(0x000000, 0.5))
      .Use(cr);
  cairo_fill(cr);
  cairo_restore(cr);

  // Both pills are 14 by 14 and centred on their y. The upper one gets a plus sign and the lower
  // one a minus sign.
  for (double y : {kDpiUp, kDpiDown}) SmallPill(cr, cx - 7, y - 7, 14, 14);
  FillRect(cr, cx - 3, kDpiUp - 0.5, 6, 1, kGlyph);
  FillRect(cr, cx - 0.5, kDpiUp - 3, 1, 6, kGlyph);
  FillRect(cr, cx - 3, kDpiDown - 0.5, 6, 1, kGlyph);

  // The emblem pressed into the palm.
  cairo_push_group(cr);
  DrawEmblem(cr, cx - 11, 196, 22, false);
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, lit ? 0.8 : 0.5);

  // The DPI cycle button with its light ring, and the reverse button at the tail.
  if (lit) FillCircle(cr, cx, kDpiCycle, 12, kAccent.WithAlpha(0.2));
  FillCircle(cr, cx, kDpiCycle, 8, kRaised.Shade(-0.25));
  StrokeCircle(cr, cx, kDpiCycle, 7.25, 1.5, kAccent.WithAlpha(lit ? 1.0 : 0.75));
  FillCircle(cr, cx, kDpiCycle, 4.5, kRaised.Shade(0.05));
  SmallPill(cr, cx - 10, kReverse - 4, 20, 8);

  // Drawn before the restore, so the tail light stays inside the shell.
  TailLight(cr, b, lit);
  cairo_restore(cr);

  // The rim.
  BodyPath(cr, b, 0.75);
  SetColour(cr, kBorderHi.Shade(0.08));
  cairo_set_line_width(cr, 1.5);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);

  SideButton(cr, b, kForward);
  SideButton(cr, b, kBack);
}

void PaintTop(Canvas& c, const Frame& f, const Body& b) {
  cairo_t* cr = c.Cr();
  cairo_save(cr);
  // The 300-pixel design height and the body width are scaled to the frame on each axis. Kestrel
  // in a 200-by-300 frame is drawn 1:1; a frame of another shape stretches the picture.
  cairo_scale(cr, f.w / b.width, f.h / 300.0);
  DrawMouse(cr, b, false);
  cairo_restore(cr);
}

void PaintHero(Canvas& c, const Frame& f, const Body& b) {
  cairo_t* cr = c.Cr();
  // Scale and margin share the factor f.w / (width × 1.5 + 60). For Kestrel in a 360-wide frame,
  // that gives a scale of 1.5 and a margin of 30.
  const double scale = kHeroScale * f.w / (b.width * kHeroScale + 2 * kHeroMargin);
  const double margin = kHeroMargin * f.w / (b.width * kHeroScale + 2 * kHeroMargin);
  // The glow first, blurred, then the mouse on it.
  cairo_save(cr);
  // The translation comes before the scale, so the glow sits 6 frame pixels lower than the mouse.
  // Its 12-unit stroke becomes 18 pixels at a scale of 1.5.
  cairo_translate(cr, margin, margin + 6);
  cairo_scale(cr, scale, scale);
  BodyPath(cr, b, 0);
  SetColour(cr, kAccent.WithAlpha(0.32));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 12);
  cairo_stroke(cr);
  cairo_restore(cr);
  c.Blur(9);
  // The mouse is drawn after the blur call, so it sits on the glow unblurred.
  cairo_save(cr);
  cairo_translate(cr, margin, margin);
  cairo_scale(cr, scale, scale);
  DrawMouse(cr, b, true);
  cairo_restore(cr);
}

}  // namespace

// The exported painters differ only in the body they pass.
void PaintKestrelTop(Canvas& c, const Frame& f) {
  PaintTop(c, f, Kestrel());
}
void PaintMerlinTop(Canvas& c, const Frame& f) {
  PaintTop(c, f, Merlin());
}
void PaintMerlin2Top(Canvas& c, const Frame& f) {
  PaintTop(c, f, Merlin2());
}
void PaintHobbyTop(Canvas& c, const Frame& f) {
  PaintTop(c, f, Hobby());
}

void PaintKestrelHero(Canvas& c, const Frame& f) {
  PaintHero(c, f, Kestrel());
}
void PaintMerlinHero(Canvas& c, const Frame& f) {
  PaintHero(c, f, Merlin());
}
void PaintMerlin2Hero(Canvas& c, const Frame& f) {
  PaintHero(c, f, Merlin2());
}
void PaintHobbyHero(Canvas& c, const Frame& f) {
  PaintHero(c, f, Hobby());
}

}  // namespace skin
