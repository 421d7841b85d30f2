/*
 * Draws a row of segments into a cached memory DC and turns a press-and-release over a segment
 * into a new level. SegmentRect shares the width evenly among segments and gaps, SegmentAt maps a
 * point back to a segment, and DrawControl fills the first m_level segments with the on brush.
 * Every setter invalidates the cache through Redraw. A level changes only when
 * OnControlLButtonDown has recorded a press inside the control and the release lands on a segment.
 */
#include "tessel/controls/MLevelCtrl.h"

#include <algorithm>

#include "tessel/core/ControlFactory.h"
#include "tessel/core/Notifications.h"

namespace Tessel {

TESSEL_REGISTER_CONTROL(MLevelCtrl);

namespace {
constexpr int kGap = 2;
}  // namespace

MLevelCtrl::MLevelCtrl(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, nullptr, visible, enabled, 1) {}

void MLevelCtrl::Redraw() {
  SetUpdate(0, 0);
  if (m_visible) UpdateControl(0);
}

void MLevelCtrl::SetLevelCount(int count) {
  // At least 1, so the divisions in SegmentRect never divide by zero.
  m_count = std::max(count, 1);
  m_level = std::min(m_level, m_count);
  Redraw();
}

void MLevelCtrl::SetLevel(int level) {
  // 0 lights no segment and m_count lights every one.
  level = std::clamp(level, 0, m_count);
  if (level == m_level) return;
  m_level = level;
  Redraw();
}

void MLevelCtrl::SetColors(gfx::Color on, gfx::Color off) {
  m_on = on;
  m_off = off;
  Redraw();
}

CRect MLevelCtrl::SegmentRect(int index) const {
  const int w = m_rect.Width();
  // With width 100 and 5 segments, segment 0 spans 0 to 18, segment 1 spans 20 to 38, and segment
  // 4 spans 81 to 100, so the last one ends at the right edge.
  const int left = index * (w + kGap) / m_count;
  const int right = (index + 1) * (w + kGap) / m_count - kGap;
  // Keeps each segment at least one pixel wide when the control is narrow for its count.
  return CRect(m_rect.left + left, m_rect.top, m_rect.left + std::max(right, left + 1), m_rect.bottom);
}

int MLevelCtrl::SegmentAt(CPoint pt) const {
  if (!m_rect.PtInRect(pt)) return -1;
  for (int i = 0; i < m_count; ++i) {
    const CRect r = SegmentRect(i);
    // A point in a gap belongs to the segment on its left.
    if (pt.x < r.right + kGap) return i;
  }
  // Used only if no segment's right edge plus gap lies past the point.
  return m_count - 1;
}

int MLevelCtrl::OnControlLButtonDown(unsigned, CPoint pt) {
  if (!m_enabled) return 0;
  m_pressed = SegmentAt(pt);
  return m_pressed >= 0 ? 1 : 0;
}

int MLevelCtrl::OnControlLButtonUp(unsigned, CPoint pt) {
  // The press is consumed before any check, so a stray release never reuses an old one.
  const int pressed = m_pressed;
  m_pressed = -1;
  if (!m_enabled || pressed < 0) return 0;
  const int segment = SegmentAt(pt);
  if (segment < 0) return 0;
  // Segments are 0-based and levels 1-based, so a release on segment 2 sets level 3.
  const int level = segment + 1;
  if (level == m_level) return 1;
  m_level = level;
  Redraw();
  SendMessageW(NOTIFY_CLICKED, static_cast<unsigned>(m_level), 0);
  return 1;
}

void MLevelCtrl::DrawControl(HDC& hdc, CRect) {
  if (!GetUpdate()) {
    PrepareMemDC(hdc, 1);
    HDC mem = GetMemDC();
    if (mem != nullptr) {
      gfx::Graphics g(mem);
      // While disabled, the lit segments are grey.
      gfx::SolidBrush on(m_enabled ? m_on : gfx::Color(0xFF808080u)), off(m_off);
      for (int i = 0; i < m_count; ++i) {
        CRect r = SegmentRect(i);
        // The memory DC is local to the control, so window coordinates are shifted to its origin.
        r.OffsetRect(-m_rect.left, -m_rect.top);
        g.FillRectangle(i < m_level ? &on : &off, r.left, r.top, r.Width(), r.Height());
      }
    }
  }
  BlitSlot(hdc, 0);
}

}  // namespace Tessel
