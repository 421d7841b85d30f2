/*
 * Fills the control with one colour whose alpha is either uniform or interpolated row by row
 * between the top and bottom percentages. It then optionally paints a frame as bands along the
 * four edges. The result is rendered into a one-slot cache whenever a setter clears the update
 * flag.
 */
#include "tessel/controls/CArea.h"

#include <algorithm>

#include "tessel/core/ControlFactory.h"

namespace Tessel {

TESSEL_REGISTER_CONTROL(CArea);

CArea::CArea(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MControl(parent, id, rect, visible, enabled, 1) {}

void CArea::SetTransparent(int fromPercent, int toPercent, COLORREF color) {
  m_from = std::clamp(fromPercent, 0, 100);
  m_to = std::clamp(toPercent, 0, 100);
  // The high byte is dropped; DrawControl builds the alpha from the percentages instead.
  m_color = color & 0xFFFFFFu;
  SetUpdate(0, 0);
  if (m_visible) UpdateControl(0);
}

void CArea::SetFrame(int show, gfx::Color frameColor, int width) {
  m_frame = show ? 1 : 0;
  m_frameColor = frameColor;
  m_frameWidth = std::max(width, 1);
  SetUpdate(0, 0);
  if (m_visible) UpdateControl(0);
}

void CArea::DrawControl(HDC& hdc, CRect) {
  if (!GetUpdate()) {
    PrepareMemDC(hdc, 1);
    HDC mem = GetMemDC();
    if (mem != nullptr) {
      const int w = m_rect.Width(), h = m_rect.Height();
      gfx::Graphics g(mem);
      const auto r = static_cast<std::uint8_t>(m_color & 0xFF);
      const auto gr = static_cast<std::uint8_t>((m_color >> 8) & 0xFF);
      const auto b = static_cast<std::uint8_t>((m_color >> 16) & 0xFF);
      if (m_from == m_to) {
        // Alpha is 255 * (100 - percent) / 100, so the default 80 gives 51.
        const auto alpha = static_cast<std::uint8_t>(255 * (100 - m_from) / 100);
        gfx::SolidBrush brush(gfx::Color(gfx::Color::MakeARGB(alpha, r, gr, b)));
        if (alpha > 0) g.FillRectangle(&brush, 0, 0, w, h);
      } else {
        for (int y = 0; y < h; ++y) {
          // From 0 to 100 over 11 rows, row 5 gets 50 and alpha 127. An area one row high uses the
          // top percentage.
          const int percent = h > 1 ? m_from + (m_to - m_from) * y / (h - 1) : m_from;
          const auto alpha = static_cast<std::uint8_t>(255 * (100 - percent) / 100);
          if (alpha == 0) continue;
          gfx::SolidBrush brush(gfx::Color(gfx::Color::MakeARGB(alpha, r, gr, b)));
          g.FillRectangle(&brush, 0, y, w, 1);
        }
      }
      if (m_frame) {
        gfx::SolidBrush frame(m_frameColor);
        // The thickness is capped near half the shorter side. The side bands fill only the space
        // between the top and bottom bands.
        const int t = std::min(m_frameWidth, std::min(w, h) / 2 + 1);
        g.FillRectangle(&frame, 0, 0, w, t);
        g.FillRectangle(&frame, 0, h - t, w, t);
        g.FillRectangle(&frame, 0, t, t, h - 2 * t);
        g.FillRectangle(&frame, w - t, t, t, h - 2 * t);
      }
    }
  }
  BlitSlot(hdc, 0);
}

}  // namespace Tessel
