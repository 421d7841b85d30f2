/*
 * Paints a progress bar into a cached memory DC. Each setter clamps its value, invalidates the
 * cache and repaints only while the bar is visible.
 */
#include "tessel/controls/MProgress.h"

#include <algorithm>

#include "tessel/core/ControlFactory.h"

namespace Tessel {

TESSEL_REGISTER_CONTROL(MProgress);

MProgress::MProgress(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, nullptr, visible, enabled, 1) {
  m_hAlign = 1;
}

void MProgress::SetProgress(int progress) {
  progress = std::clamp(progress, 0, m_max);
  // An unchanged value returns without a repaint.
  if (progress == m_progress) return;
  m_progress = progress;
  SetUpdate(0, 0);
  if (m_visible) UpdateControl(0);
}

void MProgress::SetMaxProgress(int maximum) {
  m_max = std::max(maximum, 1);
  // A lower maximum pulls the progress down with it.
  m_progress = std::min(m_progress, m_max);
  SetUpdate(0, 0);
  if (m_visible) UpdateControl(0);
}

void MProgress::SetColors(gfx::Color track, gfx::Color bar) {
  m_track = track;
  m_bar = bar;
  SetUpdate(0, 0);
  if (m_visible) UpdateControl(0);
}

int MProgress::GetBarWidth() const {
  // The 64-bit product cannot overflow; with width 200, progress 30 and maximum 100, the bar is 60
  // pixels wide.
  return static_cast<int>(static_cast<long long>(m_rect.Width()) * m_progress / m_max);
}

void MProgress::DrawControl(HDC& hdc, CRect) {
  if (!GetUpdate()) {
    PrepareMemDC(hdc, 1);
    HDC mem = GetMemDC();
    if (mem != nullptr) {
      const int w = m_rect.Width(), h = m_rect.Height();
      {
        gfx::Graphics g(mem);
        gfx::SolidBrush track(m_track), bar(m_bar);
        g.FillRectangle(&track, 0, 0, w, h);
        if (GetBarWidth() > 0) g.FillRectangle(&bar, 0, 0, GetBarWidth(), h);
      }
      // The title is drawn over both the track and the bar.
      DrawTitle(mem, CRect(0, 0, w, h), m_textColor);
    }
  }
  BlitSlot(hdc, 0);
}

}  // namespace Tessel
