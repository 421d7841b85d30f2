/*
 * Shows a row of colour circles, one per entry of m_colors, and lets a click pick one. A press
 * records the item under the pointer, and the release picks only over that same item, through
 * SetSelItemColor, which sends NOTIFY_COLOR_PICKED. Every change of colours or selection goes
 * through Redraw, which marks the cached picture stale so DrawControl paints it again into a
 * single slot before blitting.
 */
#include "tessel/controls/CColorSelect.h"

#include <algorithm>

#include "tessel/core/ControlFactory.h"
#include "tessel/core/MRender.h"
#include "tessel/core/Manager.h"
#include "tessel/core/Notifications.h"

namespace Tessel {

TESSEL_REGISTER_CONTROL(CColorSelect);

CColorSelect::CColorSelect(MObject* parent, unsigned id, CRect rect, int visible)
    : MPanel(parent, id, rect, visible), m_colors{0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00} {
  m_enableScroll = 0;
}

CRect CColorSelect::GetItemRect(int index) const {
  if (index < 0 || index >= static_cast<int>(m_colors.size())) return CRect();
  // The square side is the height less a 3-pixel margin on each side, at least 1. For a 30-pixel
  // control the side is 24, and item 2 starts at left + 3 + 2 × 32 = left + 67.
  const int side = std::max(m_rect.Height() - 6, 1);
  const int x = m_rect.left + 3 + index * (side + kGap);
  return CRect(x, m_rect.top + 3, x + side, m_rect.top + 3 + side);
}

int CColorSelect::HitItem(CPoint pt) const {
  for (int i = 0; i < static_cast<int>(m_colors.size()); ++i) {
    // The rect test also rejects items that lie past the control's right edge.
    if (GetItemRect(i).PtInRect(pt) && m_rect.PtInRect(pt)) return i;
  }
  return -1;
}

void CColorSelect::Redraw() {
  SetUpdate(0, 0);
  UpdateControl(1);
}

void CColorSelect::SetSelectColor(COLORREF color) {
  // Only the RGB bytes are kept, and the search takes the first equal entry; SetColors masks
  // m_colors the same way.
  m_selectColor = color & 0xFFFFFF;
  const auto it = std::find(m_colors.begin(), m_colors.end(), m_selectColor);
  m_index = it == m_colors.end() ? -1 : static_cast<int>(it - m_colors.begin());
  Redraw();
}

void CColorSelect::SetColorIndex(int index) {
  if (index < -1 || index >= static_cast<int>(m_colors.size())) return;
  m_index = index;
  // With -1 the selection is cleared, but m_selectColor keeps the previous colour.
  if (index >= 0) m_selectColor = m_colors[static_cast<std::size_t>(index)];
  Redraw();
}

int CColorSelect::SetSelItemColor(int index) {
  if (index < 0 || index >= static_cast<int>(m_colors.size())) return 0;
  SetColorIndex(index);
  SendMessageW(NOTIFY_COLOR_PICKED, 0, 0);
  return 1;
}

void CColorSelect::SetColors(const std::vector<COLORREF>& colors) {
  m_colors.clear();
  for (COLORREF c : colors) m_colors.push_back(c & 0xFFFFFF);
  // An index that still fits is kept even if it now names another colour; m_selectColor is not
  // touched.
  if (m_index >= static_cast<int>(m_colors.size())) m_index = -1;
  Redraw();
}

void CColorSelect::SetControlRect(CRect rect) {
  MPanel::SetControlRect(rect);
  SetUpdate(0, 0);
}

int CColorSelect::OnControlSetCursor(unsigned flags, CPoint pt) {
  SetCursorEx(HitItem(pt) >= 0 ? L"hand" : L"arrow");
  return MPanel::OnControlSetCursor(flags, pt);
}

int CColorSelect::OnControlLButtonDown(unsigned, CPoint pt) {
  if (!m_enabled) return 0;
  m_pressed = HitItem(pt);
  return m_rect.PtInRect(pt) ? 1 : 0;
}

int CColorSelect::OnControlLButtonUp(unsigned, CPoint pt) {
  const int pressed = m_pressed;
  m_pressed = -1;
  // A release away from the pressed item, or with no press recorded, picks nothing.
  if (pressed < 0 || HitItem(pt) != pressed) return 0;
  SetSelItemColor(pressed);
  return 1;
}

int CColorSelect::OnControlLButtonDblClk(unsigned flags, CPoint pt) {
  return OnControlLButtonDown(flags, pt);
}

void CColorSelect::DrawControl(HDC& hdc, CRect) {
  if (!GetUpdate()) {
    PrepareMemDC(hdc, 1);
    if (GetMemDC() != nullptr) {
      gfx::Graphics g(GetMemDC());
      g.SetSmoothingMode(gfx::SmoothingModeAntiAlias);
      // Item rects are in window coordinates; the shift puts the control's top-left at the memory
      // DC's origin.
      g.TranslateTransform(static_cast<gfx::REAL>(-m_rect.left), static_cast<gfx::REAL>(-m_rect.top));
      for (int i = 0; i < static_cast<int>(m_colors.size()); ++i) {
        const CRect r = GetItemRect(i);
        if (i == m_index) {
          gfx::Pen ring(Manager::GetSelectColor(), 2.0f);
          // The ring lies 2 pixels outside the item, inside the 3-pixel margin; the fill below is
          // inset by 1.
          g.DrawEllipse(&ring, r.left - 2, r.top - 2, r.Width() + 4, r.Height() + 4);
        }
        gfx::SolidBrush fill(gfx::Color::FromCOLORREF(m_colors[static_cast<std::size_t>(i)]));
        g.FillEllipse(&fill, r.left + 1, r.top + 1, r.Width() - 2, r.Height() - 2);
      }
    }
  }
  BlitSlot(hdc, 0);
}

}  // namespace Tessel
