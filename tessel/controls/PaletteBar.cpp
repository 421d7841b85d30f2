/*
 * Paints a hue bar and lets the user pick a hue by pressing or dragging on it. The thumb position
 * is kept in pixels from the bar's start, and HueAt turns it into degrees for the colour getters
 * and the drawing. The mouse handlers all go through MoveTo, which clamps the position and
 * notifies the owner only when it changes.
 */
#include "tessel/controls/PaletteBar.h"

#include <algorithm>

#include "tessel/controls/HslColor.h"
#include "tessel/core/ControlFactory.h"
#include "tessel/core/MRender.h"
#include "tessel/core/Notifications.h"

namespace Tessel {

TESSEL_REGISTER_CONTROL(PaletteBar);

PaletteBar::PaletteBar(MObject* parent, unsigned id, CRect rect, int visible)
    : MControlFont(parent, id, rect, nullptr, visible, 1, 1) {}

int PaletteBar::HueAt(int position) const {
  // A bar of 10 pixels or less has no positions: every position is hue 0 (no division by 0).
  if (Span() <= 0) return 0;
  // Example: a 110-pixel-wide bar has Span 100, so position 50 gives 50 * 360 / 100 = 180 degrees.
  return position * 360 / Span();
}

plat::DWORD PaletteBar::PaletteHSLToRGB(int saturation) {
  const float hue = static_cast<float>(HueAt(m_huePos)) / 360.0f;
  // Saturation 0-200 maps to 0.0-1.0, so 100 gives 0.5.
  const float sat = static_cast<float>(saturation) / 200.0f;
  return HslToRgb(hue, sat, 0.5f) | 0xFF000000u;
}

void PaletteBar::SetCurrentHue(int position) {
  const int pos = std::clamp(position, 0, std::max(Span(), 0));
  // The select colour is refreshed before the unchanged-position return, so a repeated call still
  // resets it to the thumb's hue.
  m_selectColor = HslToRgb(static_cast<float>(HueAt(pos)) / 360.0f, 1.0f, 0.5f);
  if (pos == m_huePos) return;
  m_huePos = pos;
  UpdateControl(0);  // the cached bar stays; the thumb is drawn on every paint
}

void PaletteBar::SetSelectColor(COLORREF color) {
  const HslValue hsl = RgbToHsl(color);
  // Rounds the hue back to the nearest position: hue 100 on Span 100 gives (10000 + 180) / 360 =
  // 28.
  SetCurrentHue(Span() > 0 ? (hsl.hue * Span() + 180) / 360 : 0);
  // Set after SetCurrentHue, so the exact colour (top byte dropped) replaces the one computed from
  // the rounded position.
  m_selectColor = color & 0xFFFFFF;
}

void PaletteBar::SetControlRect(CRect rect) {
  MControlFont::SetControlRect(rect);
  // A narrower rect may leave the thumb past the end, so it is clamped again, and the cached bar
  // is marked for repainting at the new width.
  m_huePos = std::clamp(m_huePos, 0, std::max(Span(), 0));
  SetUpdate(0, 0);
}

void PaletteBar::MoveTo(CPoint pt) {
  const int before = m_huePos;
  // Window x to bar position: with left 20, x 75 becomes 75 - 20 - 5 = 50.
  SetCurrentHue(pt.x - m_rect.left - kMargin);
  if (m_huePos != before) SendMessageW(NOTIFY_SCROLL, static_cast<unsigned>(m_huePos), 0);
}

int PaletteBar::OnControlMouseMove(unsigned, CPoint pt) {
  if (m_dragging) {
    MoveTo(pt);
    return 1;
  }
  return m_rect.PtInRect(pt) ? 1 : 0;
}

int PaletteBar::OnControlLButtonDown(unsigned, CPoint pt) {
  if (!m_enabled || !m_rect.PtInRect(pt)) return 0;
  m_dragging = 1;
  MoveTo(pt);
  return 1;
}

int PaletteBar::OnControlLButtonUp(unsigned, CPoint pt) {
  if (!m_dragging) return 0;
  m_dragging = 0;
  MoveTo(pt);
  SendMessageW(NOTIFY_CLICKED, 0, 0);
  return 1;
}

void PaletteBar::DrawControl(HDC& hdc, CRect) {
  const int w = m_rect.Width(), h = m_rect.Height();
  if (!GetUpdate()) {
    // The slot holds the bar without the thumb; the thumb is drawn on every paint.
    PrepareMemDC(hdc, 1);
    HDC mem = GetMemDC();
    if (mem != nullptr && w > 0 && h > 0) {
      const int barTop = h / 4, barHeight = std::max(h / 2, 1);
      const int span = std::max(Span(), 1);
      // One 1-pixel column per position; when Span() is 0 or less, span 1 draws up to two columns
      // at hue 0.
      for (int x = 0; x <= span && kMargin + x < w; ++x) {
        const COLORREF c = HslToRgb(static_cast<float>(HueAt(std::min(x, Span()))) / 360.0f, 1.0f, 0.5f);
        MRender::FillSolidRect(mem, kMargin + x, barTop, 1, barHeight, c);
      }
    }
  }
  BlitSlot(hdc, 0);
  gfx::Graphics g(hdc);
  g.IntersectClip(gfx::Rect(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height()));
  g.SetSmoothingMode(gfx::SmoothingModeAntiAlias);
  const float x = static_cast<float>(m_rect.left + kMargin + m_huePos);
  gfx::Pen outer(gfx::Color(0xFF000000u), 3.0f), inner(gfx::Color(0xFFFFFFFFu), 1.5f);
  const float top = static_cast<float>(m_rect.top + 1), height = static_cast<float>(h - 2);
  // Drawn twice, black at 3 pixels and then white at 1.5, so the thumb shows on any hue.
  g.DrawRectangle(&outer, x - 3, top, 6.0f, height);
  g.DrawRectangle(&inner, x - 3, top, 6.0f, height);
}

}  // namespace Tessel
