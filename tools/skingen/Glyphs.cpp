/*
 * Draws the line glyphs with cairo. Each function appends path pieces in device units, scaled by s
 * around (cx, cy), then strokes them through StrokeGlyph or fills them. Stroking and filling both
 * consume the path, so a glyph that mixes them builds its filled part after the stroke. Any path
 * already on the context is drawn along with the glyph. Path turns unit coordinates into pixels,
 * and several calls before one stroke give separate pieces drawn with the same pen.
 */
#include "tools/skingen/Glyphs.h"

#include <cmath>

#include "tools/skingen/Shapes.h"

namespace skin::glyph {

namespace {

// Strokes the current path with the glyph pen: round caps and joins.
void StrokeGlyph(cairo_t* cr, double width, const Rgba& c) {
  SetColour(cr, c);
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  // Cap and join go back to cairo's defaults, butt and miter, so strokes that skip this helper,
  // such as those in Maximize and Restore, keep square ends and sharp corners.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
}

// Builds a polyline in glyph units (multiples of s around the centre).
void Path(cairo_t* cr, double cx, double cy, double s, std::initializer_list<std::pair<double, double>> points,
          bool closed = false) {
  // Each call starts with move_to, so consecutive calls make disconnected pieces. With centre (20,
  // 20) and s 10, the point (-0.5, -0.5) becomes (15, 15).
  bool first = true;
  for (const auto& [x, y] : points) {
    if (first)
      cairo_move_to(cr, cx + x * s, cy + y * s);
    else
      cairo_line_to(cr, cx + x * s, cy + y * s);
    first = false;
  }
  if (closed) cairo_close_path(cr);
}

}  // namespace

void Close(cairo_t* cr, double cx, double cy, double s, double width, const Rgba& c) {
  Path(cr, cx, cy, s, {{-0.5, -0.5}, {0.5, 0.5}});
  Path(cr, cx, cy, s, {{0.5, -0.5}, {-0.5, 0.5}});
  StrokeGlyph(cr, width, c);
}

void Minimize(cairo_t* cr, double cx, double cy, double s, double width, const Rgba& c) {
  cairo_rectangle(cr, cx - s / 2, cy - width / 2, s, width);
  SetColour(cr, c);
  cairo_fill(cr);
}

void Maximize(cairo_t* cr, double cx, double cy, double s, double width, const Rgba& c) {
  // The path is inset by width / 2 so the stroke's outer edge meets the s square: s 10, width 1
  // and centre (8, 8) give a path from 3.5 to 12.5 and ink from 3 to 13.
  cairo_rectangle(cr, cx - s / 2 + width / 2, cy - s / 2 + width / 2, s - width, s - width);
  SetColour(cr, c);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

void Restore(cairo_t* cr, double cx, double cy, double s, double width, const Rgba& c) {
  // The 2-pixel offsets do not scale with s. With s 10, width 1 and centre (8, 8), the front
  // square spans x 3.5 to 10.5 and y 5.5 to 12.5. The back outline runs from (5.5, 5.5) up to y
  // 3.5, across to x 12.5, down to (12.5, 10.5) and back to the front's right edge, so it never
  // crosses the front.
  const double x0 = cx - s / 2 + width / 2, y0 = cy - s / 2 + width / 2, side = s - width - 2;
  cairo_rectangle(cr, x0, y0 + 2, side, side);
  cairo_move_to(cr, x0 + 2, y0 + 2);
  cairo_line_to(cr, x0 + 2, y0);
  cairo_line_to(cr, x0 + side + 2, y0);
  cairo_line_to(cr, x0 + side + 2, y0 + side);
  cairo_line_to(cr, x0 + side, y0 + side);
  SetColour(cr, c);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

void Gear(cairo_t* cr, double cx, double cy, double s, double width, const Rgba& c) {
  const int teeth = 8;
  // inner is 74% of outer. With a step of 45°, each tooth top spans 0.44 × step = 19.8° and each
  // flank 4.5°, leaving 0.36 × step = 16.2° of root arc between teeth.
  const double outer = s / 2 - width / 2, inner = outer * 0.74;
  const double step = 2 * M_PI / teeth, top = step * 0.22, flank = step * 0.1;
  for (int i = 0; i < teeth; ++i) {
    const double a = i * step - M_PI / 2;
    const double points[4][2] = {
        {a - top - flank, inner}, {a - top, outer}, {a + top, outer}, {a + top + flank, inner}};
    for (int k = 0; k < 4; ++k) {
      const double x = cx + std::cos(points[k][0]) * points[k][1], y = cy + std::sin(points[k][0]) * points[k][1];
      if (i == 0 && k == 0)
        cairo_move_to(cr, x, y);
      else
        cairo_line_to(cr, x, y);
    }
    // Each root arc ends where the next tooth begins, so the outline is one subpath; close_path
    // after the eighth arc closes it at the first tooth.
    cairo_arc(cr, cx, cy, inner, a + top + flank, a + step - top - flank);
  }
  cairo_close_path(cr);
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, outer * 0.34, 0, 2 * M_PI);
  StrokeGlyph(cr, width, c);
}

void CircularArrow(cairo_t* cr, double cx, double cy, double s, double width, const Rgba& c) {
  // The arc runs clockwise on screen from 0.55 rad past straight up through 2π - 1.25 rad, leaving
  // a 1.25 rad gap where the head sits.
  const double r = s / 2 - width;
  const double start = -M_PI / 2 + 0.55, end = start + 2 * M_PI - 1.25;
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, start, end);
  StrokeGlyph(cr, width, c);
  // The head at the start of the arc, pointing against the direction of the arc.
  const double px = cx + r * std::cos(start), py = cy + r * std::sin(start);
  const double dx = std::sin(start), dy = -std::cos(start);  // tangent towards smaller angles
  const double nx = std::cos(start), ny = std::sin(start);   // outwards
  // The filled triangle has its tip 0.26 s along the tangent from the arc's start and a base 0.4 s
  // wide across the radius.
  const double length = s * 0.26, half = s * 0.2;
  cairo_move_to(cr, px + dx * length, py + dy * length);
  cairo_line_to(cr, px + nx * half, py + ny * half);
  cairo_line_to(cr, px - nx * half, py - ny * half);
  cairo_close_path(cr);
  SetColour(cr, c);
  cairo_fill(cr);
}

void Folder(cairo_t* cr, double cx, double cy, double s, double width, const Rgba& c) {
  Path(cr, cx, cy, s, {{-0.5, -0.36}, {-0.14, -0.36}, {-0.04, -0.24}, {0.5, -0.24}, {0.5, 0.36}, {-0.5, 0.36}}, true);
  Path(cr, cx, cy, s, {{-0.5, -0.1}, {0.5, -0.1}});
  StrokeGlyph(cr, width, c);
}

void Chevron(cairo_t* cr, double cx, double cy, double s, double width, const Rgba& c, bool up) {
  const double d = up ? 1 : -1;
  Path(cr, cx, cy, s, {{-0.5, 0.25 * d}, {0, -0.25 * d}, {0.5, 0.25 * d}});
  StrokeGlyph(cr, width, c);
}

void Question(cairo_t* cr, double cx, double cy, double s, double width, const Rgba& c) {
  cairo_new_sub_path(cr);
  // The hook runs clockwise from the left (π) over the top to 2.3π, 54° below the right, then goes
  // straight down to the stem's end 0.1 s below the centre.
  cairo_arc(cr, cx, cy - s * 0.12, s * 0.17, M_PI * 1.0, M_PI * 2.3);
  cairo_line_to(cr, cx, cy + s * 0.1);
  StrokeGlyph(cr, width, c);
  FillCircle(cr, cx, cy + s * 0.28, width * 0.8, c);
}

void House(cairo_t* cr, double cx, double cy, double s, double width, const Rgba& c) {
  Path(cr, cx, cy, s, {{-0.5, -0.02}, {0, -0.46}, {0.5, -0.02}});
  // The wall tops at −0.14 sit on the roof lines, which reach about −0.143 at x ±0.36, so the
  // walls meet the roof without a gap.
  Path(cr, cx, cy, s, {{-0.36, -0.14}, {-0.36, 0.46}, {0.36, 0.46}, {0.36, -0.14}});
  Path(cr, cx, cy, s, {{-0.11, 0.46}, {-0.11, 0.14}, {0.11, 0.14}, {0.11, 0.46}});
  StrokeGlyph(cr, width, c);
}

void Mouse(cairo_t* cr, double cx, double cy, double s, double width, const Rgba& c) {
  RoundRectPath(cr, cx - s * 0.32, cy - s * 0.5, s * 0.64, s, s * 0.32);
  Path(cr, cx, cy, s, {{0, -0.5}, {0, -0.08}});
  Path(cr, cx, cy, s, {{-0.32, -0.08}, {0.32, -0.08}});
  StrokeGlyph(cr, width, c);
}

void Gauge(cairo_t* cr, double cx, double cy, double s, double width, const Rgba& c) {
  // The dial is open at the bottom: the arc turns 1.4π clockwise from 0.8π to 2.2π around a centre
  // 0.08 s below cy. The needle points at −0.28π, up and to the right, and reaches 62% of r.
  const double r = s / 2 - width / 2;
  const double y = cy + s * 0.08;
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, y, r, M_PI * 0.8, M_PI * 2.2);
  StrokeGlyph(cr, width, c);
  const double a = -M_PI * 0.28;
  Line(cr, cx, y, cx + std::cos(a) * r * 0.62, y + std::sin(a) * r * 0.62, width, c);
  FillCircle(cr, cx, y, width * 1.2, c);
}

void MacroList(cairo_t* cr, double cx, double cy, double s, double width, const Rgba& c) {
  Path(cr, cx, cy, s, {{-0.5, -0.36}, {0.5, -0.36}});
  Path(cr, cx, cy, s, {{-0.5, -0.06}, {0.16, -0.06}});
  Path(cr, cx, cy, s, {{-0.5, 0.24}, {-0.06, 0.24}});
  StrokeGlyph(cr, width, c);
  Path(cr, cx, cy, s, {{0.12, 0.06}, {0.5, 0.28}, {0.12, 0.5}}, true);
  SetColour(cr, c);
  cairo_fill(cr);
}

void Document(cairo_t* cr, double cx, double cy, double s, double width, const Rgba& c) {
  Path(cr, cx, cy, s, {{-0.36, -0.48}, {0.12, -0.48}, {0.36, -0.24}, {0.36, 0.48}, {-0.36, 0.48}}, true);
  Path(cr, cx, cy, s, {{0.12, -0.48}, {0.12, -0.24}, {0.36, -0.24}});
  Path(cr, cx, cy, s, {{-0.18, -0.04}, {0.18, -0.04}});
  Path(cr, cx, cy, s, {{-0.18, 0.16}, {0.18, 0.16}});
  Path(cr, cx, cy, s, {{-0.18, 0.34}, {0.04, 0.34}});
  StrokeGlyph(cr, width, c);
}

void Bubble(cairo_t* cr, double cx, double cy, double s, double width, const Rgba& c) {
  // The box's bottom lies at cy + 0.26 s. The bottom edge dips into a tail between x cx − 0.08 s
  // and cx − 0.26 s, whose tip lies 0.2 s lower at (cx − 0.3 s, cy + 0.46 s).
  const double x0 = cx - s * 0.5, y0 = cy - s * 0.42, w = s, h = s * 0.68, r = s * 0.14;
  cairo_new_sub_path(cr);
  cairo_arc(cr, x0 + w - r, y0 + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x0 + w - r, y0 + h - r, r, 0, M_PI / 2);
  cairo_line_to(cr, cx - s * 0.08, y0 + h);
  cairo_line_to(cr, cx - s * 0.3, cy + s * 0.46);
  cairo_line_to(cr, cx - s * 0.26, y0 + h);
  cairo_arc(cr, x0 + r, y0 + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x0 + r, y0 + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
  Path(cr, cx, cy, s, {{-0.26, -0.2}, {0.26, -0.2}});
  Path(cr, cx, cy, s, {{-0.26, 0.0}, {0.1, 0.0}});
  StrokeGlyph(cr, width, c);
}

void Bulb(cairo_t* cr, double cx, double cy, double s, double width, const Rgba& c) {
  const double r = s * 0.3, y = cy - s * 0.14;
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, y, r, M_PI * 0.75, M_PI * 2.25);
  cairo_line_to(cr, cx + s * 0.13, cy + s * 0.22);
  cairo_line_to(cr, cx - s * 0.13, cy + s * 0.22);
  cairo_close_path(cr);
  Path(cr, cx, cy, s, {{-0.12, 0.34}, {0.12, 0.34}});
  Path(cr, cx, cy, s, {{-0.07, 0.46}, {0.07, 0.46}});
  StrokeGlyph(cr, width, c);
}

void Sliders(cairo_t* cr, double cx, double cy, double s, double width, const Rgba& c) {
  // Each track stops 0.12 s on either side of its knob, which is the knob's radius, so the line
  // meets the circle instead of crossing it.
  const double rows[3] = {-0.34, 0, 0.34}, knobs[3] = {0.18, -0.2, 0.06};
  for (int i = 0; i < 3; ++i) {
    Path(cr, cx, cy, s, {{-0.5, rows[i]}, {knobs[i] - 0.12, rows[i]}});
    Path(cr, cx, cy, s, {{knobs[i] + 0.12, rows[i]}, {0.5, rows[i]}});
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx + knobs[i] * s, cy + rows[i] * s, s * 0.12, 0, 2 * M_PI);
  }
  StrokeGlyph(cr, width, c);
}

void Keyboard(cairo_t* cr, double cx, double cy, double s, double width, const Rgba& c) {
  RoundRectPath(cr, cx - s * 0.5, cy - s * 0.32, s, s * 0.64, s * 0.1);
  Path(cr, cx, cy, s, {{-0.2, 0.14}, {0.2, 0.14}});
  StrokeGlyph(cr, width, c);
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 3; ++col)
      FillCircle(cr, cx + (-0.24 + col * 0.24) * s, cy + (-0.14 + row * 0.14) * s, width * 0.6, c);
}

void Note(cairo_t* cr, double cx, double cy, double s, double width, const Rgba& c) {
  Path(cr, cx, cy, s, {{0.16, 0.3}, {0.16, -0.46}, {0.46, -0.3}});
  StrokeGlyph(cr, width, c);
  // The head is an ellipse built under a vertical scale of 0.78, 0.4 s wide and 0.312 s tall;
  // cairo keeps the path in device space, so the restore leaves the shape as it is.
  cairo_save(cr);
  cairo_translate(cr, cx - s * 0.04, cy + s * 0.3);
  cairo_scale(cr, 1.0, 0.78);
  cairo_arc(cr, 0, 0, s * 0.2, 0, 2 * M_PI);
  cairo_restore(cr);
  SetColour(cr, c);
  cairo_fill(cr);
}

void Bolt(cairo_t* cr, double cx, double cy, double s, double width, const Rgba& c) {
  // The zigzag is closed and stroked as an outline, not filled.
  Path(cr, cx, cy, s, {{0.1, -0.5}, {-0.3, 0.06}, {0.0, 0.06}, {-0.1, 0.5}, {0.3, -0.08}, {0.0, -0.08}}, true);
  StrokeGlyph(cr, width, c);
}

void Blocked(cairo_t* cr, double cx, double cy, double s, double width, const Rgba& c) {
  const double r = s / 2 - width / 2;
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  // d = r cos 45° puts the bar's ends on the circle: r 4.5 gives d ≈ 3.18.
  const double d = r * std::cos(M_PI / 4);
  cairo_move_to(cr, cx - d, cy - d);
  cairo_line_to(cr, cx + d, cy + d);
  StrokeGlyph(cr, width, c);
}

void AppWindow(cairo_t* cr, double cx, double cy, double s, double width, const Rgba& c) {
  RoundRectPath(cr, cx - s * 0.5, cy - s * 0.42, s, s * 0.84, s * 0.1);
  Path(cr, cx, cy, s, {{-0.5, -0.18}, {0.5, -0.18}});
  StrokeGlyph(cr, width, c);
  Path(cr, cx, cy, s, {{-0.1, -0.02}, {0.18, 0.14}, {-0.1, 0.3}}, true);
  SetColour(cr, c);
  cairo_fill(cr);
}

void Globe(cairo_t* cr, double cx, double cy, double s, double width, const Rgba& c) {
  const double r = s / 2 - width / 2;
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  // The meridian is a circle squeezed to 42% of its width. Restoring before the stroke keeps the
  // pen width even, since the stroke uses the transform in force when it is drawn.
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, 0.42, 1.0);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
  cairo_restore(cr);
  cairo_move_to(cr, cx - r, cy);
  cairo_line_to(cr, cx + r, cy);
  StrokeGlyph(cr, width, c);
}

void Keycap(cairo_t* cr, double cx, double cy, double s, double width, const Rgba& c) {
  RoundRectPath(cr, cx - s * 0.46, cy - s * 0.46, s * 0.92, s * 0.92, s * 0.16);
  RoundRectPath(cr, cx - s * 0.26, cy - s * 0.3, s * 0.52, s * 0.42, s * 0.08);
  StrokeGlyph(cr, width, c);
}

void Plug(cairo_t* cr, double cx, double cy, double s, double width, const Rgba& c) {
  RoundRectPath(cr, cx - s * 0.22, cy - s * 0.12, s * 0.44, s * 0.36, s * 0.06);
  Path(cr, cx, cy, s, {{-0.09, -0.12}, {-0.09, -0.4}});
  Path(cr, cx, cy, s, {{0.09, -0.12}, {0.09, -0.4}});
  Path(cr, cx, cy, s, {{0, 0.24}, {0, 0.5}});
  StrokeGlyph(cr, width, c);
}

void Waves(cairo_t* cr, double cx, double cy, double s, double width, const Rgba& c) {
  // Three arcs of radius 0.2, 0.45 and 0.7 s surround a source 0.32 s below the centre, each
  // spanning 0.56π evenly about straight up; the largest reaches 0.38 s above cy.
  const double y = cy + s * 0.32;
  for (double r : {0.2, 0.45, 0.7}) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, y, r * s, -M_PI * 0.78, -M_PI * 0.22);
  }
  StrokeGlyph(cr, width, c);
  FillCircle(cr, cx, y, width * 1.1, c);
}

}  // namespace skin::glyph
