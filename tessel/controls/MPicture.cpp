/*
 * Draws m_image, sized by one frame, into a cached memory DC according to the show mode. Setters
 * sanitise their input and call Redraw, which invalidates the cache and repaints while the picture
 * is visible.
 */
#include "tessel/controls/MPicture.h"

#include <algorithm>

#include "tessel/core/ControlFactory.h"
#include "tessel/core/MRender.h"

namespace Tessel {

TESSEL_REGISTER_CONTROL(MPicture);

MPicture::MPicture(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, nullptr, visible, enabled, 1) {
  m_frameCount = 1;
}

void MPicture::Redraw() {
  SetUpdate(0, 0);
  if (m_visible) UpdateControl(1);
}

void MPicture::SetShowMode(enumShowMode mode, int value) {
  // An out-of-range mode falls back to SHOW_STRETCH.
  m_mode = mode >= SHOW_NORMAL && mode <= SHOW_FRAME_MID ? mode : SHOW_STRETCH;
  m_value = std::max(value, 0);
  Redraw();
}

void MPicture::SetShowModeMID(int left, int top, int right, int bottom) {
  // Negative margins become 0; m_marginsSet makes SHOW_FRAME_MID use these margins instead of
  // m_value.
  m_margins = CRect(std::max(left, 0), std::max(top, 0), std::max(right, 0), std::max(bottom, 0));
  m_marginsSet = 1;
  Redraw();
}

void MPicture::DrawControl(HDC& hdc, CRect) {
  if (!GetUpdate()) {
    PrepareMemDC(hdc, 1);
    HDC mem = GetMemDC();
    // Without an image or with an empty frame size nothing is drawn, but the cache is still
    // blitted.
    if (mem != nullptr && m_image != nullptr && m_frameWidth > 0 && m_frameHeight > 0) {
      const int w = m_rect.Width(), h = m_rect.Height();
      const int fw = m_frameWidth, fh = m_frameHeight;
      gfx::Graphics g(mem);
      switch (m_mode) {
        case SHOW_NORMAL:
          g.DrawImage(m_image, gfx::Rect(0, 0, fw, fh), 0, 0, fw, fh, gfx::UnitPixel);
          break;
        case SHOW_CENTER:
          // An image larger than the control gets a negative offset and is cropped on both sides.
          g.DrawImage(m_image, gfx::Rect((w - fw) / 2, (h - fh) / 2, fw, fh), 0, 0, fw, fh, gfx::UnitPixel);
          break;
        case SHOW_FRAME:
          MRender::DrawImageFrame(g, m_image, CRect(0, 0, w, h), 0, 0, fw, fh, m_value);
          break;
        case SHOW_FRAME_MID:
          if (m_marginsSet) {
            MRender::DrawImageFrameMID(g, m_image, CRect(0, 0, w, h), 0, 0, fw, fh, m_margins.left, m_margins.top,
                                       m_margins.right, m_margins.bottom);
          } else {
            MRender::DrawImageFrame(g, m_image, CRect(0, 0, w, h), 0, 0, fw, fh, m_value);
          }
          break;
        case SHOW_STRETCH:
        default:
          g.DrawImage(m_image, gfx::Rect(0, 0, w, h), 0, 0, fw, fh, gfx::UnitPixel);
          break;
      }
    }
  }
  BlitSlot(hdc, 0);
}

}  // namespace Tessel
