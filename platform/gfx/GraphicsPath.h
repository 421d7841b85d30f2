// GDI+-style GraphicsPath: figures of lines, elliptical arcs and Bézier curves, and closed
// shapes (rectangles, ellipses, polygons).  As in GDI+, each addition to an open figure is joined
// to the figure's last point by a straight line; CloseFigure closes it and the next addition
// starts a new one; rectangles, ellipses and polygons are closed figures of their own.  Angles
// are in degrees, clockwise (y points down), measured to the point on the ellipse.
#pragma once

#include <vector>

#include "platform/gfx/GdiplusTypes.h"

namespace gfx {

enum FillMode {
  FillModeAlternate = 0,
  FillModeWinding = 1,
};

class GraphicsPath {
 public:
  explicit GraphicsPath(FillMode fillMode = FillModeAlternate) : m_fillMode(fillMode) {}
  GraphicsPath* Clone() const { return new GraphicsPath(*this); }

  Status AddLine(REAL x1, REAL y1, REAL x2, REAL y2);
  Status AddLine(INT x1, INT y1, INT x2, INT y2);
  Status AddLine(const PointF& a, const PointF& b) { return AddLine(a.X, a.Y, b.X, b.Y); }
  Status AddLines(const PointF* points, INT count);
  Status AddArc(REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle);
  Status AddArc(INT x, INT y, INT width, INT height, REAL startAngle, REAL sweepAngle);
  Status AddArc(const RectF& rect, REAL startAngle, REAL sweepAngle) {
    return AddArc(rect.X, rect.Y, rect.Width, rect.Height, startAngle, sweepAngle);
  }
  Status AddBezier(REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4, REAL y4);
  Status AddRectangle(const RectF& rect);
  Status AddRectangle(const Rect& rect) { return AddRectangle(RectF(rect)); }
  Status AddEllipse(REAL x, REAL y, REAL width, REAL height);
  Status AddEllipse(INT x, INT y, INT width, INT height);
  Status AddEllipse(const RectF& rect) { return AddEllipse(rect.X, rect.Y, rect.Width, rect.Height); }
  Status AddPolygon(const PointF* points, INT count);
  Status StartFigure();
  Status CloseFigure();
  Status CloseAllFigures();
  Status Reset();
  Status SetFillMode(FillMode mode);
  FillMode GetFillMode() const { return m_fillMode; }
  // The smallest rectangle holding every figure (curves included); empty for an empty path.
  Status GetBounds(RectF* bounds) const;
  bool IsEmpty() const { return m_ops.empty(); }

  // The path as drawing steps (for Graphics).
  struct Op {
    enum Kind { Move, Line, Curve, Arc, Close } kind;
    // Move/Line: x, y.  Curve: three points.  Arc: centre, radii, start and end parameter
    // (radians; end < start runs backwards).
    double v[6];
  };
  const std::vector<Op>& GetOps() const { return m_ops; }

 private:
  void ConnectTo(double x, double y);  // a line from the open figure, or the figure's start
  std::vector<Op> m_ops;
  bool m_open = false;                      // a figure is open and has a current point
  FillMode m_fillMode;
};

}  // namespace gfx
