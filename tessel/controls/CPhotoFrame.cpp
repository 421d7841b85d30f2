/*
 * Draws a button as a solid rectangle whose colour depends on its state, with its picture
 * stretched inside a 2-pixel margin.
 */
#include "tessel/controls/CPhotoFrame.h"

#include "tessel/core/ControlFactory.h"

namespace Tessel {

TESSEL_REGISTER_CONTROL(CPhotoFrame);

CPhotoFrame::CPhotoFrame(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MButton(parent, id, rect, nullptr, visible, enabled) {
  m_frameCount = 1;
}

void CPhotoFrame::DrawState(HDC& dc, int state, int slotX) {
  const int w = m_rect.Width(), h = m_rect.Height();
  gfx::Graphics g(dc);
  // Only the state's low two bits select the colour.
  gfx::SolidBrush frame{gfx::Color(kFrameColors[state & 3])};
  g.FillRectangle(&frame, slotX, 0, w, h);
  // A 100 × 60 frame gets a 96 × 56 picture at (slotX + 2, 2).
  if (m_image != nullptr && m_frameWidth > 0 && w > 4 && h > 4) {
    g.DrawImage(m_image, gfx::Rect(slotX + 2, 2, w - 4, h - 4), 0, 0, m_frameWidth, m_frameHeight, gfx::UnitPixel);
  }
}

}  // namespace Tessel
