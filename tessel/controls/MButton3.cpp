/*
 * A toggle button built on MButton. A completed click flips m_check and notifies with the new
 * value. Drawing caches eight slots, with the checked set four slots after the unchecked one.
 */
#include "tessel/controls/MButton3.h"

#include "tessel/core/ControlFactory.h"
#include "tessel/core/Notifications.h"

namespace Tessel {

TESSEL_REGISTER_CONTROL(MButton3);

MButton3::MButton3(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MButton(parent, id, rect, nullptr, visible, enabled) {
  m_notifyPress = 0;
  m_frameCount = 8;
}

void MButton3::SetCheck(int check) {
  // Any non-zero value is stored as 1, so SetCheck(5) equals SetCheck(1) and does not redraw
  // again.
  check = check ? 1 : 0;
  if (check == m_check) return;
  m_check = check;
  if (m_visible) UpdateControl(0);
}

int MButton3::OnControlLButtonUp(unsigned, CPoint pt) {
  if (!m_enabled) return 0;
  const int previous = m_state;
  if (!m_rect.PtInRect(pt)) {
    ChangeState(kNormal);
    return 0;
  }
  // m_state is set directly so that one redraw covers both the state and the check, and it happens
  // before the notification.
  m_state = kHover;
  if (previous == kPressed) m_check = m_check ? 0 : 1;
  if (m_visible) UpdateControl(0);
  if (previous == kPressed) SendMessageW(NOTIFY_CLICKED, 0, m_check);
  return 1;
}

void MButton3::DrawControl(HDC& hdc, CRect) {
  if (!GetUpdate()) {
    PrepareMemDC(hdc, 8);
    HDC mem = GetMemDC();
    if (mem != nullptr) {
      // DrawState picks frame `state` of the strip; the title colour goes by the unchecked state.
      for (int i = 0; i < 8; ++i) DrawState(mem, i, i * m_rect.Width());
    }
  }
  // For example, checked and hovered blits slot 1 + 4 = 5.
  BlitSlot(hdc, m_state + (m_check ? 4 : 0));
}

}  // namespace Tessel
