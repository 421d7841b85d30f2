/*
 * Draws an on/off switch from two image strips and toggles it on a completed click. All six looks
 * are painted once into a six-slot memory image: off and on, each normal and hovered, plus a faded
 * off and a faded on for the disabled state. Each paint copies only the slot picked from the
 * enabled, check and hover flags. Check and hover changes only ask for a repaint, and the slots
 * are redrawn when GetUpdate reports the cache stale.
 */
#include "tessel/controls/CSwitchButton.h"

#include <algorithm>

#include "tessel/core/ControlFactory.h"
#include "tessel/core/ImgResInfo.h"
#include "tessel/core/Notifications.h"
#include "tessel/core/PaintManager.h"

namespace Tessel {

TESSEL_REGISTER_CONTROL(CSwitchButton);

CSwitchButton::CSwitchButton(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, nullptr, visible, enabled, 1) {
  m_frameCount = 2;
}

int CSwitchButton::SetImage(const wchar_t* offFile, const wchar_t* onFile, int frameCount) {
  if (m_manager == nullptr || onFile == nullptr || *onFile == 0) return 0;
  ImgResInfo* on = m_manager->AddImgResInfo(onFile, frameCount);
  // The on strip is loaded and checked first, so a missing on file leaves the off strip as it was.
  if (on == nullptr || on->GetImage() == nullptr) return 0;
  if (!MControlFont::SetImage(offFile, frameCount)) return 0;
  m_onImage = on->GetImage();
  // The on strip is cut into as many frames as m_frameCount holds after the off strip was set.
  m_onFrameWidth = static_cast<int>(m_onImage->GetWidth()) / m_frameCount;
  m_onFrameHeight = static_cast<int>(m_onImage->GetHeight());
  return 1;
}

void CSwitchButton::SetCheck(int check) {
  check = check ? 1 : 0;
  if (check == m_check) return;
  m_check = check;
  if (m_visible) UpdateControl(0);
}

int CSwitchButton::OnControlMouseMove(unsigned, CPoint pt) {
  if (!m_enabled) return 0;
  const int inside = m_rect.PtInRect(pt) ? 1 : 0;
  if (inside) plat::SetCursor(plat::LoadCursorW(nullptr, plat::IDC_HAND));
  if (inside != m_hover) {
    m_hover = inside;
    if (m_visible) UpdateControl(0);
  }
  return inside;
}

int CSwitchButton::OnControlLButtonDown(unsigned, CPoint pt) {
  if (!m_enabled || !m_rect.PtInRect(pt)) return 0;
  m_pressed = 1;
  return 1;
}

int CSwitchButton::OnControlLButtonUp(unsigned, CPoint pt) {
  const int wasPressed = m_pressed;
  m_pressed = 0;
  if (!m_enabled) return 0;
  if (!m_rect.PtInRect(pt)) {
    m_hover = 0;
    if (m_visible) UpdateControl(0);
    return 0;
  }
  // A release that did not start with a press on the switch does not toggle it.
  if (!wasPressed) return 1;
  m_check = m_check ? 0 : 1;
  if (m_visible) UpdateControl(0);
  SendMessageW(NOTIFY_CLICKED, 0, m_check);
  return 1;
}

void CSwitchButton::DrawSlot(HDC& dc, gfx::Image* image, int frame, int slotX, bool faded) {
  if (image == nullptr) return;
  const bool on = image == m_onImage;
  const int fw = on ? m_onFrameWidth : m_frameWidth, fh = on ? m_onFrameHeight : m_frameHeight;
  if (fw <= 0 || fh <= 0) return;
  frame = std::min(frame, m_frameCount - 1);
  gfx::Graphics g(dc);
  const gfx::Rect dest(slotX, 0, m_rect.Width(), m_rect.Height());
  if (!faded) {
    g.DrawImage(image, dest, frame * fw, 0, fw, fh, gfx::UnitPixel);
    return;
  }
  gfx::ImageAttributes attributes;
  // This is the identity matrix except that alpha is scaled by 0.5, which draws the frame half
  // transparent.
  gfx::ColorMatrix matrix = {{{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, 0.5f, 0}, {0, 0, 0, 0, 1}}};
  attributes.SetColorMatrix(&matrix);
  g.DrawImage(image, dest, frame * fw, 0, fw, fh, gfx::UnitPixel, &attributes);
}

void CSwitchButton::DrawControl(HDC& hdc, CRect) {
  // Slots: off normal, off hover, on normal, on hover, off disabled, on disabled.
  if (!GetUpdate()) {
    PrepareMemDC(hdc, 6);
    HDC mem = GetMemDC();
    if (mem != nullptr) {
      const int w = m_rect.Width();
      DrawSlot(mem, m_image, 0, 0, false);
      DrawSlot(mem, m_image, 1, w, false);
      DrawSlot(mem, m_onImage, 0, 2 * w, false);
      DrawSlot(mem, m_onImage, 1, 3 * w, false);
      DrawSlot(mem, m_image, 0, 4 * w, true);
      DrawSlot(mem, m_onImage, 0, 5 * w, true);
    }
  }
  // An enabled switch uses check * 2 + hover, so on and hovered is slot 3; a disabled switch uses
  // 4 + check.
  BlitSlot(hdc, m_enabled ? m_check * 2 + m_hover : 4 + m_check);
}

}  // namespace Tessel
