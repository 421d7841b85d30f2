/*
 * Draws an MButton as its title alone, tinted by one of four state colours.
 */
#include "tessel/controls/CTextButton.h"

#include "tessel/core/ControlFactory.h"

namespace Tessel {

TESSEL_REGISTER_CONTROL(CTextButton);

CTextButton::CTextButton(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible, int enabled)
    : MButton(parent, id, rect, title, visible, enabled) {}

void CTextButton::SetTextColors(gfx::Color normal, gfx::Color hover, gfx::Color pressed, gfx::Color disabled) {
  m_colors[0] = normal;
  m_colors[1] = hover;
  m_colors[2] = pressed;
  m_colors[3] = disabled;
  // Drops the cached state drawings so that the new colours take effect.
  SetUpdate(0, 0);
  if (m_visible) UpdateControl(0);
}

void CTextButton::DrawState(HDC& dc, int state, int slotX) {
  CRect text = TitleRect(slotX);
  // Only the low two bits pick the colour; the pressed state shifts the text one pixel down and
  // right.
  if ((state & 3) == kPressed) text.OffsetRect(1, 1);
  DrawTitle(dc, text, m_colors[state & 3]);
}

}  // namespace Tessel
