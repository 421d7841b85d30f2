/*
 * Pen stores a colour, an optional owned brush, a width and a dash style. Copies clone the brush
 * so each pen owns its own, and SetColor drops the brush so the colour is painted.
 */
#include "platform/gfx/Pen.h"

namespace gfx {

Pen::Pen(const Brush* brush, REAL width) : m_width(width) { SetBrush(brush); }

Pen::Pen(const Pen& other)
    : m_color(other.m_color),
      m_brush(other.m_brush ? other.m_brush->Clone() : nullptr),
      m_width(other.m_width),
      m_dash(other.m_dash) {}

Pen& Pen::operator=(const Pen& other) {
  if (this != &other) {
    m_color = other.m_color;
    m_brush.reset(other.m_brush ? other.m_brush->Clone() : nullptr);
    m_width = other.m_width;
    m_dash = other.m_dash;
  }
  return *this;
}

Pen::~Pen() = default;

Status Pen::SetColor(const Color& color) {
  m_color = color;
  m_brush.reset();
  return Ok;
}

Status Pen::GetColor(Color* color) const {
  if (color == nullptr) return InvalidParameter;
  *color = m_color;
  return Ok;
}

Status Pen::SetWidth(REAL width) {
  if (width < 0) return InvalidParameter;
  m_width = width;
  return Ok;
}

Status Pen::SetDashStyle(DashStyle style) {
  // Only values from DashStyleSolid through DashStyleDashDotDot pass; anything else leaves the old
  // style.
  if (style < DashStyleSolid || style > DashStyleDashDotDot) return InvalidParameter;
  m_dash = style;
  return Ok;
}

Status Pen::SetBrush(const Brush* brush) {
  if (brush == nullptr) return InvalidParameter;
  m_brush.reset(brush->Clone());
  // A solid brush also sets m_color, so GetColorValue matches what it paints; other brush types
  // keep the previous colour.
  if (brush->GetType() == BrushTypeSolidColor) m_color = static_cast<const SolidBrush*>(brush)->GetColorValue();
  return Ok;
}

}  // namespace gfx
