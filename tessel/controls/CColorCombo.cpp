/*
 * Keeps one visual state and renders four slots in the cache. Each slot is the skin frame for that
 * state, stretched as a nine-grid, with the area colour filled on top. Changing state only blits
 * another slot, while a colour change re-renders. The mouse handlers drive the state and report a
 * press and a completed click.
 */
#include "tessel/controls/CColorCombo.h"

#include <algorithm>

#include "tessel/core/MRender.h"
#include "tessel/core/Notifications.h"

namespace Tessel {

CColorCombo::CColorCombo(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible, int enabled)
    : MControlFont(parent, id, rect, title, visible, enabled, 1) {
  m_state = enabled ? kNormal : kDisabled;
}

CRect CColorCombo::GetAreaRect() const {
  // For a control 100 wide starting at 0, the swatch spans x = 4 to 74. The max keeps its right
  // edge from passing its left on narrow controls.
  return CRect(m_rect.left + 4, m_rect.top + 4, std::max(m_rect.left + 4, m_rect.right - kButtonWidth),
               m_rect.bottom - 4);
}

void CColorCombo::SetAreaColor(gfx::Color color) {
  if (color.GetValue() == m_areaColor.GetValue()) return;
  m_areaColor = color;
  SetUpdate(0, 0);
  UpdateControl(1);
}

void CColorCombo::SetState(int state) {
  if (state == m_state) return;
  m_state = state;
  // No SetUpdate is needed, since all four states are cached.
  UpdateControl(0);
}

void CColorCombo::SetControlEnabled(int enabled) {
  MControlFont::SetControlEnabled(enabled);
  m_state = enabled ? kNormal : kDisabled;
  UpdateControl(0);
}

int CColorCombo::OnControlMouseMove(unsigned flags, CPoint pt) {
  // A press whose release went elsewhere (a double click's second press) ends with the button.
  if (m_state == kPressed && !(flags & plat::MK_LBUTTON)) SetState(m_rect.PtInRect(pt) ? kHover : kNormal);
  const bool inside = m_rect.PtInRect(pt);
  // While disabled or mid-press, the cursor and hover state are left alone.
  if (!m_enabled || m_state == kPressed) return inside ? 1 : 0;
  SetCursorEx(inside ? L"hand" : L"arrow");
  SetState(inside ? kHover : kNormal);
  return inside ? 1 : 0;
}

int CColorCombo::OnControlLButtonDown(unsigned, CPoint pt) {
  if (!m_enabled || !m_rect.PtInRect(pt)) return 0;
  SetState(kPressed);
  SendMessageW(NOTIFY_PRESSED, 0, 0);
  return 1;
}

int CColorCombo::OnControlLButtonUp(unsigned, CPoint pt) {
  if (!m_enabled) return 0;
  const bool wasPressed = m_state == kPressed;
  if (!m_rect.PtInRect(pt)) {
    SetState(kNormal);
    return 0;
  }
  SetState(kHover);
  // A release inside without a press here only hovers.
  if (wasPressed) SendMessageW(NOTIFY_CLICKED, 0, 0);
  return 1;
}

void CColorCombo::DrawControl(HDC& hdc, CRect) {
  if (!GetUpdate()) {
    PrepareMemDC(hdc, 4);
    if (GetMemDC() != nullptr) {
      gfx::Graphics g(GetMemDC());
      const int w = m_rect.Width(), h = m_rect.Height();
      const CRect area = GetAreaRect();
      for (int state = 0; state < 4; ++state) {
        const CRect slot(state * w, 0, state * w + w, h);
        if (m_image != nullptr) {
          // A skin with fewer frames than states reuses its last frame.
          const int frame = std::min(state, m_frameCount - 1);
          MRender::DrawImageFrame(g, m_image, slot, frame * m_frameWidth, 0, m_frameWidth, m_frameHeight, kCorner);
        }
        gfx::Color fill = m_areaColor;
        if (state == kDisabled)
          fill = gfx::Color(0xFF, (fill.GetR() + 0x80) / 2, (fill.GetG() + 0x80) / 2, (fill.GetB() + 0x80) / 2);
        gfx::SolidBrush brush(fill);
        // The area rect is in the control's coordinates; subtracting m_rect places it inside each
        // slot.
        g.FillRectangle(&brush, slot.left + area.left - m_rect.left, area.top - m_rect.top, area.Width(),
                        area.Height());
      }
    }
  }
  BlitSlot(hdc, m_state);
}

}  // namespace Tessel
