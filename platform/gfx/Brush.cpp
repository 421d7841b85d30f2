/*
 * Implements the solid and linear-gradient brushes as state holders that Graphics reads when
 * drawing. Constructors and setters store the colours, stops, wrap mode and the gradient's start
 * and end points; getters hand them back. The rectangle constructors derive the start and end
 * points from an angle through SetSpan. The point constructors use the points directly and keep
 * their bounding box as the rectangle.
 */
#include "platform/gfx/Brush.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gfx {

Status SolidBrush::GetColor(Color* color) const {
  if (color == nullptr) return InvalidParameter;
  *color = m_color;
  return Ok;
}

Status SolidBrush::SetColor(const Color& color) {
  m_color = color;
  return Ok;
}

// m_rect is the box the two points span; for example, (10,20) and (0,5) give X 0, Y 5, width 10,
// height 15.
LinearGradientBrush::LinearGradientBrush(const PointF& point1, const PointF& point2, const Color& color1,
                                         const Color& color2)
    : Brush(BrushTypeLinearGradient),
      m_start(point1),
      m_end(point2),
      m_rect(std::min(point1.X, point2.X), std::min(point1.Y, point2.Y), std::abs(point2.X - point1.X),
             std::abs(point2.Y - point1.Y)),
      m_stops{{0, color1}, {1, color2}} {}

LinearGradientBrush::LinearGradientBrush(const Point& point1, const Point& point2, const Color& color1,
                                         const Color& color2)
    : LinearGradientBrush(PointF(static_cast<REAL>(point1.X), static_cast<REAL>(point1.Y)),
                          PointF(static_cast<REAL>(point2.X), static_cast<REAL>(point2.Y)), color1, color2) {}

LinearGradientBrush::LinearGradientBrush(const RectF& rect, const Color& color1, const Color& color2,
                                         LinearGradientMode mode)
    : Brush(BrushTypeLinearGradient), m_rect(rect), m_stops{{0, color1}, {1, color2}} {
  // Vertical is 90°, ForwardDiagonal 45° and BackwardDiagonal 135°; any other mode takes 0°, left
  // to right.
  switch (mode) {
    case LinearGradientModeVertical: SetSpan(rect, 90); break;
    case LinearGradientModeForwardDiagonal: SetSpan(rect, 45); break;
    case LinearGradientModeBackwardDiagonal: SetSpan(rect, 135); break;
    default: SetSpan(rect, 0); break;
  }
}

LinearGradientBrush::LinearGradientBrush(const Rect& rect, const Color& color1, const Color& color2,
                                         LinearGradientMode mode)
    : LinearGradientBrush(RectF(rect), color1, color2, mode) {}

LinearGradientBrush::LinearGradientBrush(const RectF& rect, const Color& color1, const Color& color2, REAL angle,
                                         BOOL /*isAngleScalable*/)
    : Brush(BrushTypeLinearGradient), m_rect(rect), m_stops{{0, color1}, {1, color2}} {
  SetSpan(rect, angle);
}

void LinearGradientBrush::SetSpan(const RectF& rect, REAL angle) {
  // The gradient line through the rectangle's centre, long enough that its ends meet the
  // rectangle's first and last corners along the direction.
  const double radians = angle * std::numbers::pi / 180.0;
  const double dx = std::cos(radians), dy = std::sin(radians);
  // halfSpan is half the rectangle's extent along the direction. For a 100×50 rectangle, 0° gives
  // 50, so the line runs from the middle of the left edge to the middle of the right edge. 90°
  // gives 25, top to bottom. 45° gives about 53, reaching the top-left and bottom-right corners'
  // projections.
  const double halfSpan = (std::abs(dx) * rect.Width + std::abs(dy) * rect.Height) / 2;
  const double cx = rect.X + rect.Width / 2.0, cy = rect.Y + rect.Height / 2.0;
  m_start = PointF(static_cast<REAL>(cx - dx * halfSpan), static_cast<REAL>(cy - dy * halfSpan));
  m_end = PointF(static_cast<REAL>(cx + dx * halfSpan), static_cast<REAL>(cy + dy * halfSpan));
}

Status LinearGradientBrush::SetLinearColors(const Color& color1, const Color& color2) {
  // Replaces any interpolation stops with just the two end colours.
  m_stops = {{0, color1}, {1, color2}};
  return Ok;
}

Status LinearGradientBrush::GetLinearColors(Color* colors) const {
  if (colors == nullptr) return InvalidParameter;
  // m_stops always holds at least two stops, so front and back exist; after SetInterpolationColors
  // they are the colours at positions 0 and 1.
  colors[0] = m_stops.front().color;
  colors[1] = m_stops.back().color;
  return Ok;
}

// Positions must start at 0, end at 1 and never decrease, with equal neighbours allowed. For
// example, {0, 0.5, 0.5, 1} is accepted and {0, 0.7, 0.3, 1} rejected. The new list is built
// aside, so any rejection leaves the current stops unchanged.
Status LinearGradientBrush::SetInterpolationColors(const Color* colors, const REAL* positions, INT count) {
  if (colors == nullptr || positions == nullptr || count < 2 || positions[0] != 0 || positions[count - 1] != 1)
    return InvalidParameter;
  std::vector<Stop> stops;
  for (INT i = 0; i < count; ++i) {
    if (i > 0 && positions[i] < positions[i - 1]) return InvalidParameter;
    stops.push_back(Stop{positions[i], colors[i]});
  }
  m_stops = std::move(stops);
  return Ok;
}

Status LinearGradientBrush::SetWrapMode(WrapMode mode) {
  // Values outside WrapModeTile .. WrapModeClamp are rejected and the current mode is kept.
  if (mode < WrapModeTile || mode > WrapModeClamp) return InvalidParameter;
  m_wrap = mode;
  return Ok;
}

// This is the rectangle as given, or for the point constructors the points' bounding box.
Status LinearGradientBrush::GetRectangle(RectF* rect) const {
  if (rect == nullptr) return InvalidParameter;
  *rect = m_rect;
  return Ok;
}

}  // namespace gfx
