/*
 * Draws a button state into its slot, which starts at slotX: the skin frame as a nine-grid, the
 * icon strip's frame for that state, then the title in the state's colour.
 */
#include "tessel/controls/CIconButton.h"

#include "tessel/core/ControlFactory.h"
#include "tessel/core/MRender.h"

namespace Tessel {

TESSEL_REGISTER_CONTROL(CIconButton);

CIconButton::CIconButton(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible, int enabled)
    : MButton(parent, id, rect, title, visible, enabled) {}

void CIconButton::SetTextButtonColor(gfx::Color normal, gfx::Color hover, gfx::Color pressed, gfx::Color disabled) {
  m_colors[0] = normal;
  m_colors[1] = hover;
  m_colors[2] = pressed;
  m_colors[3] = disabled;
  m_stateColors = 1;
  SetUpdate(0, 0);
  if (m_visible) UpdateControl(1);
}

gfx::Color CIconButton::GetStateTextColor(int state) const {
  // The per-state colours are used only after SetTextButtonColor; otherwise only the disabled
  // state gets its own colour.
  if (m_stateColors && state >= 0 && state < 4) return m_colors[state];
  return state == kDisabled ? gfx::Color(kDisabledTextColor) : m_textColor;
}

void CIconButton::DrawState(HDC& dc, int state, int slotX) {
  const int w = m_rect.Width(), h = m_rect.Height();
  gfx::Graphics g(dc);
  if (m_image != nullptr && m_frameWidth > 0) {
    const int frame = state < m_frameCount ? state : m_frameCount - 1;
    MRender::DrawImageFrame(g, m_image, CRect(slotX, 0, slotX + w, h), frame * m_frameWidth, 0, m_frameWidth,
                            m_frameHeight, m_corner);
  }
  CRect icon;
  if (!m_secondRect.IsRectEmpty()) {
    icon = m_secondRect;
    // The icon rectangle is kept in window coordinates, so it is moved into the slot: with
    // m_rect.left 100, m_rect.top 40 and slotX 0, (110,50,126,66) becomes (10,10,26,26).
    icon.OffsetRect(slotX - m_rect.left, -m_rect.top);
  } else if (m_icon != nullptr) {
    // With a 32-pixel-high button and a 16-pixel icon, the icon spans y 8 to 24.
    const int top = (h - m_iconHeight) / 2;
    icon = CRect(slotX + 8, top, slotX + 8 + m_iconWidth, top + m_iconHeight);
  }
  if (m_icon != nullptr && m_iconWidth > 0 && !icon.IsRectEmpty()) {
    const int frame = state < m_iconFrames ? state : m_iconFrames - 1;
    g.DrawImage(m_icon.get(), gfx::Rect(icon.left, icon.top, icon.Width(), icon.Height()), frame * m_iconWidth, 0,
                m_iconWidth, m_iconHeight, gfx::UnitPixel);
  }
  CRect text = TitleRect(slotX);
  // Only an automatically placed icon pushes the title to its right edge.
  if (m_textRect.IsRectEmpty() && m_icon != nullptr && m_secondRect.IsRectEmpty()) text.left = icon.right;
  if (state == kPressed) text.OffsetRect(1, 1);
  DrawTitle(dc, text, GetStateTextColor(state));
}

}  // namespace Tessel
