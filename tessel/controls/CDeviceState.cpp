/*
 * Registers the connection state label and draws it: when the update flag is clear it repaints the
 * memory bitmap with frame 0 of the skin image and the title, then copies slot 0 to the window.
 */
#include "tessel/controls/CDeviceState.h"

#include "tessel/core/ControlFactory.h"
#include "tessel/core/MRender.h"

namespace Tessel {

TESSEL_REGISTER_CONTROL(CDeviceState);

CDeviceState::CDeviceState(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible, int enabled)
    : MControlFont(parent, id, rect, title, visible, enabled, 1) {
  m_hAlign = 1;
  m_vAlign = 4;
}

void CDeviceState::DrawControl(HDC& hdc, CRect) {
  if (!GetUpdate()) {
    PrepareMemDC(hdc, 1);
    HDC mem = GetMemDC();
    if (mem != nullptr) {
      const CRect local(0, 0, m_rect.Width(), m_rect.Height());
      if (m_image != nullptr) {
        gfx::Graphics g(mem);
        MRender::DrawImageFrame(g, m_image, local, 0, 0, m_frameWidth, m_frameHeight, kCorner);
      }
      DrawTitle(mem, local, m_textColor);
    }
  }
  // The copy happens on every call, so an unchanged label reuses the cached bitmap.
  BlitSlot(hdc, 0);
}

}  // namespace Tessel
