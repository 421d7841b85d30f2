// GDI+-style brushes: a solid colour and a two-colour (or multi-colour) linear gradient.
// Colours are straight ARGB; Graphics premultiplies them as it draws.
#pragma once

#include <vector>

#include "platform/gfx/GdiplusTypes.h"

namespace gfx {

enum BrushType {
  BrushTypeSolidColor = 0,
  BrushTypeLinearGradient = 4,
};

class Brush {
 public:
  virtual ~Brush() = default;
  virtual Brush* Clone() const = 0;
  BrushType GetType() const { return m_type; }
  Status GetLastStatus() const { return Ok; }

 protected:
  explicit Brush(BrushType type) : m_type(type) {}
  Brush(const Brush&) = default;
  Brush& operator=(const Brush&) = default;

 private:
  BrushType m_type;
};

class SolidBrush : public Brush {
 public:
  explicit SolidBrush(const Color& color) : Brush(BrushTypeSolidColor), m_color(color) {}
  Brush* Clone() const override { return new SolidBrush(*this); }
  Status GetColor(Color* color) const;
  Status SetColor(const Color& color);
  Color GetColorValue() const { return m_color; }

 private:
  Color m_color;
};

// Colours run from the start point to the end point; outside that span the gradient repeats
// (WrapModeTile, as in GDI+), mirrors (TileFlip*) or keeps its end colours (WrapModeClamp).
class LinearGradientBrush : public Brush {
 public:
  LinearGradientBrush(const PointF& point1, const PointF& point2, const Color& color1, const Color& color2);
  LinearGradientBrush(const Point& point1, const Point& point2, const Color& color1, const Color& color2);
  // Horizontal: left edge to right edge; Vertical: top to bottom; ForwardDiagonal: top-left
  // corner to bottom-right; BackwardDiagonal: top-right to bottom-left.
  LinearGradientBrush(const RectF& rect, const Color& color1, const Color& color2, LinearGradientMode mode);
  LinearGradientBrush(const Rect& rect, const Color& color1, const Color& color2, LinearGradientMode mode);
  // The gradient runs at angle degrees (clockwise from the x axis) across the whole rectangle:
  // its first corner along that direction has color1, the last color2.
  LinearGradientBrush(const RectF& rect, const Color& color1, const Color& color2, REAL angle,
                      BOOL isAngleScalable = 0);
  Brush* Clone() const override { return new LinearGradientBrush(*this); }

  Status SetLinearColors(const Color& color1, const Color& color2);
  Status GetLinearColors(Color* colors) const;
  // Colours at positions 0 ... 1 (first 0, last 1), at least two.
  Status SetInterpolationColors(const Color* colors, const REAL* positions, INT count);
  INT GetInterpolationColorCount() const { return static_cast<INT>(m_stops.size()); }
  Status SetWrapMode(WrapMode mode);
  WrapMode GetWrapMode() const { return m_wrap; }
  Status GetRectangle(RectF* rect) const;

  struct Stop {
    REAL position;
    Color color;
  };
  PointF GetStartPoint() const { return m_start; }
  PointF GetEndPoint() const { return m_end; }
  const std::vector<Stop>& GetStops() const { return m_stops; }

 private:
  void SetSpan(const RectF& rect, REAL angle);
  PointF m_start, m_end;
  RectF m_rect;
  std::vector<Stop> m_stops;
  WrapMode m_wrap = WrapModeTile;
};

}  // namespace gfx
