/*
 * Builds a path as a list of drawing steps (Move, Line, Curve, Arc, Close) and replays them onto a
 * Cairo context. Each adding method either goes through ConnectTo, which joins an open figure with
 * a line or starts a new one with a Move, or clears m_open to begin a closed figure of its own.
 * AppendPath turns each step into the matching cairo call. GetBounds replays the path on a scratch
 * context and asks Cairo for its extents.
 */
#include "platform/gfx/GraphicsPath.h"

#include "platform/gfx/CairoSupport.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gfx {

namespace {

constexpr double Pi = std::numbers::pi;

// The parameter t of the point of an ellipse (rx cos t, ry sin t) that lies at angle a from the
// centre.
double ParameterOf(double a, double rx, double ry) { return std::atan2(rx * std::sin(a), ry * std::cos(a)); }

}  // namespace

namespace detail {

void AppendPath(cairo_t* cr, const GraphicsPath& path) {
  using Op = GraphicsPath::Op;
  for (const Op& op : path.GetOps()) {
    switch (op.kind) {
      case Op::Move: cairo_move_to(cr, op.v[0], op.v[1]); break;
      case Op::Line: cairo_line_to(cr, op.v[0], op.v[1]); break;
      case Op::Curve: cairo_curve_to(cr, op.v[0], op.v[1], op.v[2], op.v[3], op.v[4], op.v[5]); break;
      // An Arc step is traced as a unit circle under translate and scale, which cairo turns into
      // the ellipse; Cairo stores path points in device space, so cairo_restore drops the
      // transform without moving the points already added.
      case Op::Arc:
        cairo_save(cr);
        cairo_translate(cr, op.v[0], op.v[1]);
        cairo_scale(cr, op.v[2], op.v[3]);
        // cairo_arc with an end below its start adds whole turns to the end instead of running
        // backwards, so a backward arc needs cairo_arc_negative.
        if (op.v[5] >= op.v[4]) {
          cairo_arc(cr, 0, 0, 1, op.v[4], op.v[5]);
        } else {
          cairo_arc_negative(cr, 0, 0, 1, op.v[4], op.v[5]);
        }
        cairo_restore(cr);
        break;
      case Op::Close: cairo_close_path(cr); break;
    }
  }
}

}  // namespace detail

// Used before every step that needs a start point, so only the first addition to a figure begins
// with a Move.
void GraphicsPath::ConnectTo(double x, double y) {
  if (m_open) {
    m_ops.push_back(Op{Op::Line, {x, y}});
  } else {
    m_ops.push_back(Op{Op::Move, {x, y}});
    m_open = true;
  }
}

// The figure stays open afterwards, so the next addition is joined to (x2, y2) by a line.
Status GraphicsPath::AddLine(REAL x1, REAL y1, REAL x2, REAL y2) {
  ConnectTo(x1, y1);
  m_ops.push_back(Op{Op::Line, {x2, y2}});
  return Ok;
}

Status GraphicsPath::AddLine(INT x1, INT y1, INT x2, INT y2) {
  return AddLine(static_cast<REAL>(x1), static_cast<REAL>(y1), static_cast<REAL>(x2), static_cast<REAL>(y2));
}

// A single point only joins or starts a figure and adds no segment of its own.
Status GraphicsPath::AddLines(const PointF* points, INT count) {
  if (points == nullptr || count < 1) return InvalidParameter;
  ConnectTo(points[0].X, points[0].Y);
  for (INT i = 1; i < count; ++i) m_ops.push_back(Op{Op::Line, {points[i].X, points[i].Y}});
  return Ok;
}

// Angles are converted from the angle seen from the centre to the ellipse parameter. For width 200
// and height 100 (rx 100, ry 50) and a start of 45°, t1 = atan2(70.7, 35.4) ≈ 63.4°, giving the
// point (cx + 44.7, cy + 44.7), which lies on the 45° line.
Status GraphicsPath::AddArc(REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle) {
  if (width <= 0 || height <= 0) return InvalidParameter;
  const double rx = width / 2.0, ry = height / 2.0, cx = x + rx, cy = y + ry;
  const double a1 = startAngle * Pi / 180;
  // Sweeps beyond ±360° draw a single full turn.
  const double sweep = std::clamp(static_cast<double>(sweepAngle), -360.0, 360.0) * Pi / 180;
  const double t1 = ParameterOf(a1, rx, ry);
  double t2;
  // A full turn would map back to t1 itself, so t2 is set one whole turn away, in the sweep's
  // direction.
  if (std::abs(sweep) >= 2 * Pi) {
    t2 = t1 + (sweep > 0 ? 2 * Pi : -2 * Pi);
  } else {
    // atan2 returns values in (-π, π], so t2 is moved by whole turns to the sweep's side of t1. On
    // a circle, a start of 170° with a sweep of 30° gives t2 = -160°, which becomes 200°. A zero
    // sweep leaves t2 equal to t1.
    t2 = ParameterOf(a1 + sweep, rx, ry);
    if (sweep > 0) {
      while (t2 < t1) t2 += 2 * Pi;
    } else {
      while (t2 > t1) t2 -= 2 * Pi;
    }
  }
  // The arc's start point is joined to an open figure by a line, or starts a new figure.
  ConnectTo(cx + rx * std::cos(t1), cy + ry * std::sin(t1));
  m_ops.push_back(Op{Op::Arc, {cx, cy, rx, ry, t1, t2}});
  return Ok;
}

Status GraphicsPath::AddArc(INT x, INT y, INT width, INT height, REAL startAngle, REAL sweepAngle) {
  return AddArc(static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width), static_cast<REAL>(height),
                startAngle, sweepAngle);
}

Status GraphicsPath::AddBezier(REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4, REAL y4) {
  ConnectTo(x1, y1);
  m_ops.push_back(Op{Op::Curve, {x2, y2, x3, y3, x4, y4}});
  return Ok;
}

// Clears m_open, so the rectangle always begins with its own Move and the next addition starts a
// new figure.
Status GraphicsPath::AddRectangle(const RectF& rect) {
  if (rect.Width <= 0 || rect.Height <= 0) return Ok;  // GDI+ adds nothing either
  m_open = false;
  m_ops.push_back(Op{Op::Move, {rect.X, rect.Y}});
  m_ops.push_back(Op{Op::Line, {rect.GetRight(), rect.Y}});
  m_ops.push_back(Op{Op::Line, {rect.GetRight(), rect.GetBottom()}});
  m_ops.push_back(Op{Op::Line, {rect.X, rect.GetBottom()}});
  m_ops.push_back(Op{Op::Close, {}});
  return Ok;
}

Status GraphicsPath::AddEllipse(REAL x, REAL y, REAL width, REAL height) {
  if (width <= 0 || height <= 0) return InvalidParameter;
  m_open = false;
  const double rx = width / 2.0, ry = height / 2.0;
  // The Move goes to the rightmost point, parameter 0, where the full turn from 0 to 2π begins, so
  // no joining line appears.
  m_ops.push_back(Op{Op::Move, {x + width, y + ry}});
  m_ops.push_back(Op{Op::Arc, {x + rx, y + ry, rx, ry, 0, 2 * Pi}});
  m_ops.push_back(Op{Op::Close, {}});
  return Ok;
}

Status GraphicsPath::AddEllipse(INT x, INT y, INT width, INT height) {
  return AddEllipse(static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width), static_cast<REAL>(height));
}

Status GraphicsPath::AddPolygon(const PointF* points, INT count) {
  // Fewer than three points cannot enclose an area and are refused.
  if (points == nullptr || count < 3) return InvalidParameter;
  m_open = false;
  m_ops.push_back(Op{Op::Move, {points[0].X, points[0].Y}});
  for (INT i = 1; i < count; ++i) m_ops.push_back(Op{Op::Line, {points[i].X, points[i].Y}});
  m_ops.push_back(Op{Op::Close, {}});
  return Ok;
}

Status GraphicsPath::StartFigure() {
  // The current figure is left as it is, without a Close step; the next addition simply begins
  // with a Move.
  m_open = false;
  return Ok;
}

Status GraphicsPath::CloseFigure() {
  // Adds a Close step only to an open figure, so repeated calls add nothing.
  if (m_open) m_ops.push_back(Op{Op::Close, {}});
  m_open = false;
  return Ok;
}

Status GraphicsPath::CloseAllFigures() {
  // Every figure still open is closed: walk back to each figure start.
  std::vector<Op> closed;
  bool inFigure = false;
  for (const Op& op : m_ops) {
    // For example, Move, Line, Move, Line becomes Move, Line, Close, Move, Line, Close. A Move
    // that already follows a Close gets no extra Close.
    if (op.kind == Op::Move && inFigure) closed.push_back(Op{Op::Close, {}});
    if (op.kind == Op::Move) inFigure = true;
    if (op.kind == Op::Close) inFigure = false;
    closed.push_back(op);
  }
  if (inFigure) closed.push_back(Op{Op::Close, {}});
  m_ops = std::move(closed);
  m_open = false;
  return Ok;
}

Status GraphicsPath::Reset() {
  // The fill mode is kept.
  m_ops.clear();
  m_open = false;
  return Ok;
}

Status GraphicsPath::SetFillMode(FillMode mode) {
  // Any other value leaves the current fill mode unchanged.
  if (mode != FillModeAlternate && mode != FillModeWinding) return InvalidParameter;
  m_fillMode = mode;
  return Ok;
}

Status GraphicsPath::GetBounds(RectF* bounds) const {
  if (bounds == nullptr) return InvalidParameter;
  *bounds = RectF();
  // An empty path leaves the default RectF.
  if (m_ops.empty()) return Ok;
  // A 1 × 1 A8 surface is just a host for a context whose identity transform reports extents in
  // path coordinates; the extents include curves and arcs.
  cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(scratch);
  detail::AppendPath(cr, *this);
  double x1, y1, x2, y2;
  cairo_path_extents(cr, &x1, &y1, &x2, &y2);
  cairo_destroy(cr);
  cairo_surface_destroy(scratch);
  *bounds = RectF(static_cast<REAL>(x1), static_cast<REAL>(y1), static_cast<REAL>(x2 - x1), static_cast<REAL>(y2 - y1));
  return Ok;
}

}  // namespace gfx
