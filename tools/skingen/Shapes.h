// Small drawing helpers over Cairo that the painters share: colours, rounded rectangles whose
// strokes sit on whole pixels, gradients, glyph strokes.
#pragma once

#include <cairo.h>

#include <initializer_list>
#include <utility>

#include "tools/skingen/Theme.h"

namespace skin {

void SetColour(cairo_t* cr, const Rgba& c);

// A rounded rectangle path (r is clamped to half the shorter side).
void RoundRectPath(cairo_t* cr, double x, double y, double w, double h, double r);

void FillRect(cairo_t* cr, double x, double y, double w, double h, const Rgba& c);
void FillRoundRect(cairo_t* cr, double x, double y, double w, double h, double r, const Rgba& c);
// A vertical gradient from top to bottom over the box.
void FillRoundRectV(cairo_t* cr, double x, double y, double w, double h, double r, const Rgba& top, const Rgba& bottom);
// A border of lineWidth pixels inside the box (the path is inset by half the width, so a
// 1-pixel border on a whole-pixel box covers whole pixels).
void StrokeRoundRect(cairo_t* cr, double x, double y, double w, double h, double r, double lineWidth, const Rgba& c);
void StrokeRoundRectV(cairo_t* cr, double x, double y, double w, double h, double r, double lineWidth, const Rgba& top,
                      const Rgba& bottom);

// A vertical (x0 == x1) or other line of the width with round caps.
void Line(cairo_t* cr, double x0, double y0, double x1, double y1, double width, const Rgba& c);
// A line through points with round caps and joins.
void Polyline(cairo_t* cr, std::initializer_list<std::pair<double, double>> points, double width, const Rgba& c,
              bool closed = false);

void FillCircle(cairo_t* cr, double cx, double cy, double r, const Rgba& c);
void StrokeCircle(cairo_t* cr, double cx, double cy, double r, double width, const Rgba& c);

// An owning linear gradient with colour stops.
class Gradient {
 public:
  Gradient(double x0, double y0, double x1, double y1);
  static Gradient Radial(double cx, double cy, double r0, double r1);
  ~Gradient();
  Gradient(Gradient&& other) noexcept : m_pattern(std::exchange(other.m_pattern, nullptr)) {}
  Gradient(const Gradient&) = delete;
  Gradient& operator=(const Gradient&) = delete;
  Gradient& operator=(Gradient&&) = delete;

  Gradient& Stop(double offset, const Rgba& c);
  // Makes the gradient the source of cr.
  void Use(cairo_t* cr) const;

 private:
  explicit Gradient(cairo_pattern_t* pattern) : m_pattern(pattern) {}
  cairo_pattern_t* m_pattern;
};

}  // namespace skin
