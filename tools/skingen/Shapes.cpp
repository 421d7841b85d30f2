/*
 * Wraps Cairo path and paint calls into one-call shapes: each helper builds a path, sets a solid
 * colour or a Gradient as the source, sets a line width where it strokes, then fills or strokes,
 * which consumes the path. RoundRectPath is the path builder shared by the rounded fill and stroke
 * variants, and the stroke variants inset it by half the line width so the stroke stays inside the
 * given box. Line and Polyline switch to round caps (and joins) only for their own stroke, then
 * set butt caps and miter joins, Cairo's defaults, for later strokes on the same context. Gradient
 * owns a Cairo pattern and is built, given its stops and set as the source in one chained
 * expression.
 */
#include "tools/skingen/Shapes.h"

#include <algorithm>
#include <cmath>

namespace skin {

void SetColour(cairo_t* cr, const Rgba& c) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void RoundRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
  // The radius is clamped to half the shorter side and to zero: r = 20 on a 30 × 10 box becomes 5,
  // so each short side is a half circle, and a negative r becomes 0.
  r = std::max(0.0, std::min(r, std::min(w, h) / 2));
  // Clears the current point so the first arc starts a fresh sub-path instead of being joined by a
  // line to wherever the previous path ended.
  cairo_new_sub_path(cr);
  if (r <= 0) {
    cairo_rectangle(cr, x, y, w, h);
    return;
  }
  // The corners are drawn clockwise in Cairo's y-down space, starting at the top right. Each arc
  // is joined to the previous one by a straight edge, and close_path adds the last, left edge.
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void FillRect(cairo_t* cr, double x, double y, double w, double h, const Rgba& c) {
  cairo_rectangle(cr, x, y, w, h);
  SetColour(cr, c);
  cairo_fill(cr);
}

void FillRoundRect(cairo_t* cr, double x, double y, double w, double h, double r, const Rgba& c) {
  RoundRectPath(cr, x, y, w, h, r);
  SetColour(cr, c);
  cairo_fill(cr);
}

void FillRoundRectV(cairo_t* cr, double x, double y, double w, double h, double r, const Rgba& top,
                    const Rgba& bottom) {
  RoundRectPath(cr, x, y, w, h, r);
  // The gradient runs down the box from y to y + h. The temporary Gradient is destroyed at the end
  // of the statement, which is fine because cairo_set_source takes its own reference to the
  // pattern.
  Gradient(0, y, 0, y + h).Stop(0, top).Stop(1, bottom).Use(cr);
  cairo_fill(cr);
}

void StrokeRoundRect(cairo_t* cr, double x, double y, double w, double h, double r, double lineWidth, const Rgba& c) {
  // Centring the stroke on a path inset by half the width keeps all of it inside the box: with
  // lineWidth 1 at x = 10 the path runs at 10.5 and the stroke covers 10 to 11 exactly. The radius
  // shrinks by the same inset, so the stroke's outer edge follows a corner of radius r.
  const double inset = lineWidth / 2;
  RoundRectPath(cr, x + inset, y + inset, w - lineWidth, h - lineWidth, std::max(0.0, r - inset));
  SetColour(cr, c);
  cairo_set_line_width(cr, lineWidth);
  cairo_stroke(cr);
}

void StrokeRoundRectV(cairo_t* cr, double x, double y, double w, double h, double r, double lineWidth, const Rgba& top,
                      const Rgba& bottom) {
  const double inset = lineWidth / 2;
  RoundRectPath(cr, x + inset, y + inset, w - lineWidth, h - lineWidth, std::max(0.0, r - inset));
  // The gradient spans the outer box (y to y + h), not the inset path, so its colours line up with
  // a FillRoundRectV over the same box.
  Gradient(0, y, 0, y + h).Stop(0, top).Stop(1, bottom).Use(cr);
  cairo_set_line_width(cr, lineWidth);
  cairo_stroke(cr);
}

void Line(cairo_t* cr, double x0, double y0, double x1, double y1, double width, const Rgba& c) {
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  SetColour(cr, c);
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  // Resets the cap so later strokes on this context do not inherit round caps.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

void Polyline(cairo_t* cr, std::initializer_list<std::pair<double, double>> points, double width, const Rgba& c,
              bool closed) {
  // The first point starts the path and every later one extends it. An empty list builds no path,
  // so the stroke draws nothing.
  bool first = true;
  for (const auto& [x, y] : points) {
    if (first)
      cairo_move_to(cr, x, y);
    else
      cairo_line_to(cr, x, y);
    first = false;
  }
  if (closed) cairo_close_path(cr);
  SetColour(cr, c);
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
}

void FillCircle(cairo_t* cr, double cx, double cy, double r, const Rgba& c) {
  // A new sub-path keeps the circle from being joined by a line to an earlier current point.
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  SetColour(cr, c);
  cairo_fill(cr);
}

void StrokeCircle(cairo_t* cr, double cx, double cy, double r, double width, const Rgba& c) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  SetColour(cr, c);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

Gradient::Gradient(double x0, double y0, double x1, double y1)
    : m_pattern(cairo_pattern_create_linear(x0, y0, x1, y1)) {}

// The two circles share one centre, so colours run outward from radius r0 to r1. The private
// constructor takes ownership of the new pattern.
Gradient Gradient::Radial(double cx, double cy, double r0, double r1) {
  return Gradient(cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1));
}

Gradient::~Gradient() {
  // A moved-from Gradient holds null and releases nothing.
  if (m_pattern != nullptr) cairo_pattern_destroy(m_pattern);
}

// Offsets run from 0 at the gradient's start to 1 at its end. Returning *this lets stops chain
// before Use.
Gradient& Gradient::Stop(double offset, const Rgba& c) {
  cairo_pattern_add_color_stop_rgba(m_pattern, offset, c.r, c.g, c.b, c.a);
  return *this;
}

void Gradient::Use(cairo_t* cr) const {
  cairo_set_source(cr, m_pattern);
}

}  // namespace skin
