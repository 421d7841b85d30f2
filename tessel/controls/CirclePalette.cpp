/*
 * Maps points in a circle to colours and back. ColorAt turns the angle into the hue and the
 * distance from the centre into the saturation, and SetSelectColor inverts that to place the
 * thumb. The wheel is drawn once into a cached slot, from an image or from a computed bitmap kept
 * in m_wheel. The thumb is drawn over it on every paint, so moving the thumb needs a repaint but
 * no rebuild. A press inside the circle starts a drag that follows the mouse, pinned to the rim,
 * until release.
 */
#include "tessel/controls/CirclePalette.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tessel/controls/HslColor.h"
#include "tessel/core/ControlFactory.h"
#include "tessel/core/Notifications.h"

namespace Tessel {

TESSEL_REGISTER_CONTROL(CirclePalette);

CirclePalette::CirclePalette(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, nullptr, visible, enabled, 1) {
  m_thumb = GetCentre();
}

CPoint CirclePalette::GetCentre() const {
  return CPoint(m_rect.left + m_rect.Width() / 2, m_rect.top + m_rect.Height() / 2);
}

int CirclePalette::GetRadius() const {
  // This is the largest circle that fits, one pixel in: a 101 by 80 control gives 80 / 2 - 1 = 39.
  return std::max(std::min(m_rect.Width(), m_rect.Height()) / 2 - 1, 0);
}

int CirclePalette::GetDistanse(CPoint pt) const {
  const CPoint c = GetCentre();
  return static_cast<int>(std::hypot(static_cast<double>(pt.x - c.x), static_cast<double>(pt.y - c.y)));
}

COLORREF CirclePalette::ColorAt(int dx, int dy, int radius) {
  if (radius <= 0) return 0xFFFFFF;
  // Screen y grows downward, so -dy makes angles run counter-clockwise. A point 50 above the
  // centre on radius 100 gives 90 degrees and saturation 50 * 200 / 100 = 100.
  double angle = std::atan2(static_cast<double>(-dy), static_cast<double>(dx)) * 180.0 / std::numbers::pi;
  if (angle < 0) angle += 360.0;
  const double distance = std::min(std::hypot(static_cast<double>(dx), static_cast<double>(dy)), double(radius));
  return HslToRgb(HslValue{static_cast<int>(angle) % 360, static_cast<int>(distance * 200 / radius), 100});
}

int CirclePalette::MoveThumbPos(CPoint pt) {
  const CPoint c = GetCentre();
  const int radius = GetRadius();
  const double distance = std::hypot(static_cast<double>(pt.x - c.x), static_cast<double>(pt.y - c.y));
  int inside = 1;
  if (distance > radius) {
    inside = 0;
    // Scales the offset onto the rim: with radius 100, a point 200 to the right gives k = 0.5 and
    // lands 100 to the right.
    const double k = distance > 0 ? radius / distance : 0;
    pt = CPoint(c.x + static_cast<int>(std::lround((pt.x - c.x) * k)),
                c.y + static_cast<int>(std::lround((pt.y - c.y) * k)));
  }
  m_thumb = pt;
  m_selectColor = ColorAt(pt.x - c.x, pt.y - c.y, radius);
  UpdateControl(0);
  return inside;
}

void CirclePalette::SetSelectColor(COLORREF color) {
  m_selectColor = color & 0xFFFFFF;
  const HslValue hsl = RgbToHsl(m_selectColor);
  const CPoint c = GetCentre();
  // Saturation above 200 is capped at the rim. The y offset is subtracted for the same reason that
  // ColorAt negates dy.
  const double r = GetRadius() * std::min(hsl.saturation, 200) / 200.0;
  const double a = hsl.hue * std::numbers::pi / 180.0;
  m_thumb = CPoint(c.x + static_cast<int>(std::lround(r * std::cos(a))),
                   c.y - static_cast<int>(std::lround(r * std::sin(a))));
  UpdateControl(0);
}

void CirclePalette::SetControlRect(CRect rect) {
  const CPoint before = GetCentre();
  MControlFont::SetControlRect(rect);
  m_thumb = m_thumb + (GetCentre() - before);
  // The cached wheel bitmap was built for the old radius, so it is dropped and rebuilt on the next
  // paint.
  m_wheel.reset();
  SetUpdate(0, 0);
}

int CirclePalette::OnControlMouseMove(unsigned, CPoint pt) {
  // A drag keeps following the mouse outside the circle, and MoveThumbPos pins the thumb to the
  // rim.
  if (m_dragging) {
    MoveThumbPos(pt);
    SendMessageW(NOTIFY_COLOR_PICKED, 0, 0);
    return 1;
  }
  return m_rect.PtInRect(pt) ? 1 : 0;
}

int CirclePalette::OnControlLButtonDown(unsigned, CPoint pt) {
  if (!m_enabled || GetDistanse(pt) > GetRadius()) return 0;
  m_dragging = 1;
  MoveThumbPos(pt);
  SendMessageW(NOTIFY_COLOR_PICKED, 0, 0);
  return 1;
}

int CirclePalette::OnControlLButtonUp(unsigned, CPoint) {
  if (!m_dragging) return 0;
  m_dragging = 0;
  return 1;
}

void CirclePalette::DrawControl(HDC& hdc, CRect) {
  const int radius = GetRadius();
  const CPoint c = GetCentre();
  if (!GetUpdate()) {
    PrepareMemDC(hdc, 1);
    if (GetMemDC() != nullptr) {
      gfx::Graphics g(GetMemDC());
      g.SetSmoothingMode(gfx::SmoothingModeAntiAlias);
      const int ox = c.x - m_rect.left - radius, oy = c.y - m_rect.top - radius;
      if (m_image != nullptr) {
        g.DrawImage(m_image, gfx::Rect(ox, oy, 2 * radius + 1, 2 * radius + 1), 0, 0, m_frameWidth, m_frameHeight,
                    gfx::UnitPixel);
      } else {
        if (!m_wheel) {
          const int side = 2 * radius + 1;
          m_wheel = MakeColorBitmap(
              side, side, [radius](int x, int y) { return ColorAt(x - radius, y - radius, radius); },
              [radius](int x, int y) {
                // The second function is true for pixels outside the circle.
                return (x - radius) * (x - radius) + (y - radius) * (y - radius) > radius * radius;
              });
        }
        if (m_wheel) g.DrawImage(m_wheel.get(), ox, oy, 2 * radius + 1, 2 * radius + 1);
      }
    }
  }
  BlitSlot(hdc, 0);
  gfx::Graphics g(hdc);
  g.IntersectClip(gfx::Rect(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height()));
  g.SetSmoothingMode(gfx::SmoothingModeAntiAlias);
  gfx::Pen black(gfx::Color(0xFF000000u), 3.0f), white(gfx::Color(0xFFFFFFFFu), 1.5f);
  g.DrawEllipse(&black, m_thumb.x - 6, m_thumb.y - 6, 12, 12);
  g.DrawEllipse(&white, m_thumb.x - 6, m_thumb.y - 6, 12, 12);
}

}  // namespace Tessel
