/*
 * Renders all eight visual states side by side into the cache once, then shows one by blitting the
 * slot GetState names. Hover, press and check changes therefore only redraw, without re-rendering.
 * The mouse and key handlers move m_base between normal, hover and pressed. A completed click or
 * key calls OnUserToggle, which subclasses override, and then sends a notification carrying the
 * new check.
 */
#include "tessel/controls/CCheckButton.h"

#include "platform/window/VirtualKeys.h"
#include "tessel/core/ControlFactory.h"
#include "tessel/core/MRender.h"
#include "tessel/core/Notifications.h"

namespace Tessel {

TESSEL_REGISTER_CONTROL(CCheckButton);

CCheckButton::CCheckButton(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible, int enabled)
    : MControlFont(parent, id, rect, title, visible, enabled, 1), m_base(enabled ? kNormal : kDisabled) {
  m_frameCount = 8;
}

void CCheckButton::SetControlEnabled(int enabled) {
  MControlFont::SetControlEnabled(enabled);
  m_base = m_enabled ? kNormal : kDisabled;
}

void CCheckButton::Redraw() {
  // There is no SetUpdate here: every state is already cached, and only the slot changes.
  if (m_visible) UpdateControl(0);
}

void CCheckButton::ChangeBase(int base) {
  if (base == m_base) return;
  m_base = base;
  Redraw();
}

void CCheckButton::SetCheck(int check) {
  m_check = check ? 1 : 0;
  m_base = m_enabled ? kNormal : kDisabled;
  Redraw();
}

int CCheckButton::OnUserToggle(int) {
  m_check = m_check ? 0 : 1;
  return 1;
}

int CCheckButton::OnControlMouseMove(unsigned, CPoint pt) {
  if (!m_enabled) return 0;
  const bool inside = m_rect.PtInRect(pt);
  // While pressed, the frame stays pressed even outside the control, until the release.
  if (m_base == kPressed) return inside ? 1 : 0;
  plat::SetCursor(plat::LoadCursorW(nullptr, inside ? plat::IDC_HAND : plat::IDC_ARROW));
  ChangeBase(inside ? kHover : kNormal);
  return inside ? 1 : 0;
}

int CCheckButton::OnControlLButtonDown(unsigned, CPoint pt) {
  if (!m_enabled || !m_rect.PtInRect(pt)) return 0;
  ChangeBase(kPressed);
  return 1;
}

int CCheckButton::OnControlLButtonUp(unsigned, CPoint pt) {
  if (!m_enabled) return 0;
  const bool wasPressed = m_base == kPressed;
  if (!m_rect.PtInRect(pt)) {
    ChangeBase(kNormal);
    return 0;
  }
  // m_base is set directly so that the single Redraw below covers both the hover and any new
  // check.
  m_base = kHover;
  // A release inside without a press on this control only hovers; it does not toggle.
  const int notify = wasPressed ? OnUserToggle(0) : 0;
  Redraw();
  if (notify) SendMessageW(NOTIFY_CLICKED, 0, m_check);
  return 1;
}

int CCheckButton::OnControlKeyDown(unsigned vk, unsigned repeat, unsigned modifiers) {
  if (!m_enabled) return 0;
  const bool hot = MControlFont::OnControlKeyDown(vk, repeat, modifiers) != 0;
  // Space counts only with no modifiers and while the control has the focus.
  if (!hot && !(vk == plat::VK_SPACE && modifiers == 0 && m_focused)) return 0;
  const int notify = OnUserToggle(1);
  Redraw();
  if (notify) SendMessageW(NOTIFY_KEY_CHECK, 0, m_check);
  return 1;
}

void CCheckButton::DrawState(HDC& dc, int state, int slotX) {
  const int h = m_rect.Height();
  int boxRight = slotX;
  if (m_image != nullptr && m_frameWidth > 0) {
    // A skin with four frames reuses them for the checked states, so state 5 draws frame 1.
    const int frame = state < m_frameCount ? state : state % m_frameCount;
    const int top = (h - m_frameHeight) / 2;
    gfx::Graphics g(dc);
    g.DrawImage(m_image, gfx::Rect(slotX, top, m_frameWidth, m_frameHeight), frame * m_frameWidth, 0, m_frameWidth,
                m_frameHeight, gfx::UnitPixel);
    boxRight = slotX + m_frameWidth + 6;
  }
  const int base = state % kChecked;
  // Disabled titles are grey whether checked or not.
  DrawTitle(dc, CRect(boxRight, 0, slotX + m_rect.Width(), h),
            base == kDisabled ? gfx::Color(0xFF808080u) : m_textColor);
}

void CCheckButton::DrawControl(HDC& hdc, CRect) {
  if (!GetUpdate()) {
    PrepareMemDC(hdc, 8);
    HDC mem = GetMemDC();
    if (mem != nullptr) {
      for (int i = 0; i < 8; ++i) DrawState(mem, i, i * m_rect.Width());
    }
  }
  BlitSlot(hdc, GetState());
}

}  // namespace Tessel
