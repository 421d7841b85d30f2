// GDI+-style Pen: a colour (or a brush), a width in pixels and a dash style.  Lines are centred
// on the path.
#pragma once

#include <memory>

#include "platform/gfx/Brush.h"
#include "platform/gfx/GdiplusTypes.h"

namespace gfx {

class Pen {
 public:
  explicit Pen(const Color& color, REAL width = 1.0f) : m_color(color), m_width(width) {}
  explicit Pen(const Brush* brush, REAL width = 1.0f);
  Pen(const Pen& other);
  Pen& operator=(const Pen& other);
  ~Pen();
  Pen* Clone() const { return new Pen(*this); }

  Status SetColor(const Color& color);
  Status GetColor(Color* color) const;
  Status SetWidth(REAL width);
  REAL GetWidth() const { return m_width; }
  Status SetDashStyle(DashStyle style);
  DashStyle GetDashStyle() const { return m_dash; }
  Status SetBrush(const Brush* brush);
  // The brush the pen paints with, null when it paints its colour.
  const Brush* GetBrush() const { return m_brush.get(); }
  Color GetColorValue() const { return m_color; }
  Status GetLastStatus() const { return Ok; }

 private:
  Color m_color;
  std::unique_ptr<Brush> m_brush;
  REAL m_width = 1;
  DashStyle m_dash = DashStyleSolid;
};

}  // namespace gfx
