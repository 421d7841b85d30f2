/*
 * Fills the control with one colour, as a plain rectangle or as an anti-aliased rounded one. The
 * drawing is cached in a memory DC, and each setter marks the cache stale.
 */
#include "tessel/controls/CRoundArea.h"

#include <algorithm>

#include "tessel/core/ControlFactory.h"
#include "tessel/core/MRender.h"

namespace Tessel {

TESSEL_REGISTER_CONTROL(CRoundArea);

CRoundArea::CRoundArea(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MControl(parent, id, rect, visible, enabled, 1) {}

void CRoundArea::SetColor(gfx::Color color) {
  m_color = color;
  SetUpdate(0, 0);
  // Repaints at once only when visible; a hidden control repaints from the stale flag when it is
  // shown again.
  if (m_visible) UpdateControl(0);
}

void CRoundArea::SetRadius(int radius) {
  // A negative radius is stored as 0.
  m_radius = std::max(radius, 0);
  SetUpdate(0, 0);
  if (m_visible) UpdateControl(0);
}

void CRoundArea::DrawControl(HDC& hdc, CRect) {
  if (!GetUpdate()) {
    PrepareMemDC(hdc, 1);
    HDC mem = GetMemDC();
    if (mem != nullptr) {
      const int w = m_rect.Width(), h = m_rect.Height();
      // For example, a radius of 4 on a 20×6 area is cut to 3, and on a 1-pixel-high area to 0.
      const int radius = std::min(m_radius, std::min(w, h) / 2);
      gfx::Graphics g(mem);
      if (radius < 1) {
        gfx::SolidBrush brush(m_color);
        g.FillRectangle(&brush, 0, 0, w, h);
      } else {
        g.SetSmoothingMode(gfx::SmoothingModeAntiAlias);
        MRender::DrawRoundRectange(g, 0, 0, w, h, radius, m_color);
      }
    }
  }
  BlitSlot(hdc, 0);
}

}  // namespace Tessel
