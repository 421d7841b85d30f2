#include "tessel/controls/CImageButton.h"

#include "tessel/core/ControlFactory.h"
#include "tessel/core/MRender.h"

namespace Tessel {

TESSEL_REGISTER_CONTROL(CImageButton);

CImageButton::CImageButton(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible, int enabled)
    : MButton(parent, id, rect, title, visible, enabled) {}

void CImageButton::DrawState(HDC& dc, int state, int slotX) {
  if (m_image == nullptr || m_frameWidth <= 0) return;
  const int frame = state < m_frameCount ? state : m_frameCount - 1;
  gfx::Graphics g(dc);
  // The image is drawn at the control's size without stretching its corners apart.
  g.DrawImage(m_image, gfx::Rect(slotX, 0, m_rect.Width(), m_rect.Height()), frame * m_frameWidth, 0, m_frameWidth,
              m_frameHeight, gfx::UnitPixel);
}

}  // namespace Tessel
