/*
 * Keeps an integer within a range in an editable text field. The value moves by the step from the
 * arrow halves at the field's right end, the wheel and the Up and Down keys. Every user path goes
 * through Change, which clamps, stores the value through SetValue (which rewrites the title) and
 * notifies only when the value really moved. Typed text is parsed only when the inherited editor
 * closes.
 */
#include "tessel/controls/CSpinButton.h"

#include <algorithm>
#include <cwchar>

#include "platform/os/Format.h"
#include "platform/window/VirtualKeys.h"
#include "tessel/core/ControlFactory.h"
#include "tessel/core/Notifications.h"

namespace Tessel {

TESSEL_REGISTER_CONTROL(CSpinButton);

CSpinButton::CSpinButton(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MRichEdit(parent, id, rect, L"0", visible, enabled) {
  m_hAlign = 1;
  SetNumberOnly(1);
  // Eleven characters hold the longest int text, -2147483648.
  SetLimitText(11);
}

void CSpinButton::SetRange(int minimum, int maximum) {
  if (maximum < minimum) std::swap(minimum, maximum);
  m_min = minimum;
  m_max = maximum;
  // Re-clamps the current value into the new range without notifying, so a value of 50 becomes 10
  // under SetRange(0, 10).
  SetValue(m_value);
}

int CSpinButton::SetValue(int value) {
  m_value = std::clamp(value, m_min, m_max);
  SetTitle(plat::FormatW(L"%d", m_value).c_str());
  return m_value;
}

void CSpinButton::Change(int value) {
  value = std::clamp(value, m_min, m_max);
  // The comparison is made after clamping, so Up at the maximum (100 + 1 clamped back to 100)
  // sends nothing.
  const bool moved = value != m_value;
  SetValue(value);
  if (moved) SendMessageW(NOTIFY_SPIN, static_cast<unsigned>(m_value), 0);
}

CRect CSpinButton::GetUpRect() const {
  return CRect(m_rect.right - kArrowWidth, m_rect.top, m_rect.right, m_rect.top + m_rect.Height() / 2);
}

CRect CSpinButton::GetDownRect() const {
  return CRect(m_rect.right - kArrowWidth, m_rect.top + m_rect.Height() / 2, m_rect.right, m_rect.bottom);
}

CRect CSpinButton::TextRect() const {
  CRect r = MRichEdit::TextRect();
  // Keeps the text clear of the arrow column; the max with left stops the width going negative on
  // a narrow control.
  r.right = std::max(r.left, m_rect.right - kArrowWidth - 2);
  return r;
}

void CSpinButton::DrawControl(HDC& hdc, CRect clip) {
  MRichEdit::DrawControl(hdc, clip);
  // The arrows: small triangles, in the accent colour while hovered.
  gfx::Graphics g(hdc);
  const gfx::Color color = !m_enabled ? gfx::Color(0xFF808080u) : (m_hover ? gfx::Color(0xFF49FFE6u) : m_textColor);
  gfx::SolidBrush brush(color);
  for (int up = 0; up < 2; ++up) {
    const CRect r = up ? GetUpRect() : GetDownRect();
    const float cx = static_cast<float>(r.left + r.right) / 2, cy = static_cast<float>(r.top + r.bottom) / 2;
    // The apex sits at cy + dy and the base at cy - dy, so the up arrow points up and the down
    // arrow down.
    const float dy = up ? -2.0f : 2.0f;
    gfx::PointF points[3] = {{cx - 4, cy - dy}, {cx + 4, cy - dy}, {cx, cy + dy}};
    g.FillPolygon(&brush, points, 3);
  }
}

int CSpinButton::OnControlLButtonDown(unsigned flags, CPoint pt) {
  if (m_enabled && (GetUpRect().PtInRect(pt) || GetDownRect().PtInRect(pt))) {
    HideEdit();
    m_pressed = 1;
    SendMessageW(NOTIFY_PRESSED, 0, 0);
    Change(m_value + (GetUpRect().PtInRect(pt) ? m_step : -m_step));
    return 1;
  }
  return MRichEdit::OnControlLButtonDown(flags, pt);
}

int CSpinButton::OnControlScroll(int bar, unsigned down, CPoint) {
  // Only bar 1 is handled, and turning the wheel down lowers the value.
  if (bar != 1 || !m_enabled) return 0;
  HideEdit();
  Change(m_value + (down ? -m_step : m_step));
  return 1;
}

int CSpinButton::OnControlKeyDown(unsigned vk, unsigned repeat, unsigned modifiers) {
  if ((vk == plat::VK_UP || vk == plat::VK_DOWN) && modifiers == 0 && m_enabled) {
    Change(m_value + (vk == plat::VK_UP ? m_step : -m_step));
    return 1;
  }
  return MRichEdit::OnControlKeyDown(vk, repeat, modifiers);
}

void CSpinButton::OnEditClosed() {
  const CString text = m_title;
  wchar_t* end = nullptr;
  const long long parsed = text.empty() ? 0 : std::wcstoll(text.c_str(), &end, 10);
  // Empty text, or anything left after the digits as in 12a, restores the old text.
  if (text.empty() || end == nullptr || *end != 0) {
    SetValue(m_value);  // not a number: the old value comes back
    return;
  }
  // The parse is done in long long and clamped before the cast to int, so an overflowing entry
  // such as 99999999999 becomes the maximum and does not wrap.
  Change(static_cast<int>(std::clamp<long long>(parsed, m_min, m_max)));
}

}  // namespace Tessel
