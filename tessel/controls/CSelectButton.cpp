/*
 * Keeps radio-button grouping and clicks but paints the whole button from a skin strip. Each state
 * picks one frame of the strip, stretched with 8-pixel fixed corners, and the title is drawn over
 * it. Its own class name keeps it out of groups with plain radio buttons.
 */
#include "tessel/controls/CSelectButton.h"

#include "tessel/core/ControlFactory.h"
#include "tessel/core/MRender.h"

namespace Tessel {

TESSEL_REGISTER_CONTROL(CSelectButton);

CSelectButton::CSelectButton(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible, int enabled)
    : CRadioButton(parent, id, rect, title, visible, enabled) {
  m_hAlign = 1;
}

const wchar_t* CSelectButton::GetClassNameW() {
  return L"CSelectButton";
}

void CSelectButton::DrawState(HDC& dc, int state, int slotX) {
  const int w = m_rect.Width(), h = m_rect.Height();
  if (m_image != nullptr && m_frameWidth > 0) {
    // States past the strip wrap around; for example, state 5 with a 4-frame strip uses frame 1.
    const int frame = state < m_frameCount ? state : state % m_frameCount;
    gfx::Graphics g(dc);
    MRender::DrawImageFrame(g, m_image, CRect(slotX, 0, slotX + w, h), frame * m_frameWidth, 0, m_frameWidth,
                            m_frameHeight, 8);
  }
  DrawTitle(dc, CRect(slotX, 0, slotX + w, h), state % kChecked == kDisabled ? gfx::Color(0xFF808080u) : m_textColor);
}

}  // namespace Tessel
