/*
 * A colour swatch button with a text line that can switch to an inline editor, and that checks
 * like a radio button within a group. The text lives in m_editText while the editor is closed and
 * in the editor while it is open. SetShowEdit moves the text between them and notifies on open and
 * close. Paint renders one cached slot for each m_state value from 0 to 3 and copies the slot of
 * the current state. The mouse and key handlers only change m_state or the check, then repaint.
 */
#include "tessel/controls/ColorButtonEx.h"

#include <algorithm>
#include <cwchar>

#include "platform/window/VirtualKeys.h"
#include "tessel/core/ControlFactory.h"
#include "tessel/core/MRender.h"
#include "tessel/core/Manager.h"
#include "tessel/core/Notifications.h"
#include "tessel/core/PaintManager.h"

namespace Tessel {

TESSEL_REGISTER_CONTROL(ColorButtonEx);

ColorButtonEx::ColorButtonEx(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible, int enabled)
    : MControlFont(parent, id, rect, title, visible, enabled, 1) {
  m_state = enabled ? kNormal : kDisabled;
  m_hAlign = 1;
  m_edit.SetOwner(this);
  m_edit.SetStyle(0x0080 | 0x0001);  // ES_AUTOHSCROLL | ES_CENTER
}

ColorButtonEx::~ColorButtonEx() {
  // Detaches the editor from this control before the control is destroyed.
  m_edit.SetOwner(nullptr);
}

const wchar_t* ColorButtonEx::GetClassNameW() {
  return L"ColorButtonEx";
}

void ColorButtonEx::Redraw() {
  SetUpdate(0, 0);
  UpdateControl(1);
}

void ColorButtonEx::SetColor(gfx::Color color) {
  if (color.GetValue() == m_color.GetValue()) return;
  m_color = color;
  Redraw();
}

void ColorButtonEx::SetCheck(int check) {
  check = check ? 1 : 0;
  if (check == m_check) return;
  m_check = check;
  Redraw();
}

CRect ColorButtonEx::GetTextRect() const {
  if (!m_textRect.IsRectEmpty()) return m_textRect;
  // Without an explicit rectangle the text takes the bottom 24 pixels, or the whole height on a
  // shorter control.
  return CRect(m_rect.left, std::max(m_rect.top, m_rect.bottom - 24), m_rect.right, m_rect.bottom);
}

void ColorButtonEx::SetTextRect(CRect rect) {
  m_textRect = rect;
  if (m_edit.IsShown()) m_edit.Move(GetTextRect());
  Redraw();
}

CRect ColorButtonEx::SwatchRect() const {
  const CRect text = GetTextRect();
  CRect r(m_rect.left + 3, m_rect.top + 3, m_rect.right - 3, m_rect.bottom - 3);
  // The swatch sits above a text rectangle that runs along the bottom.
  if (text.top > m_rect.top + 8 && text.bottom >= m_rect.bottom - 1) r.bottom = text.top - 2;
  return r;
}

void ColorButtonEx::SetEditText(const wchar_t* text) {
  m_editText = text != nullptr ? text : L"";
  if (m_edit.IsShown()) m_edit.SetText(m_editText);
  Redraw();
}

CString ColorButtonEx::GetEditText() const {
  return m_edit.IsShown() ? m_edit.GetText() : m_editText;
}

void ColorButtonEx::SetShowEdit(int show) {
  if (!show) {
    if (!m_edit.IsShown()) return;
    // The typed text is copied out before hiding, so GetEditText and the painted text keep it.
    m_editText = m_edit.GetText();
    m_edit.Hide();
    Redraw();
    SendMessageW(NOTIFY_EDIT_CLOSED, 0, 0);
    return;
  }
  // The editor opens only once, and only while the manager exists and the control is visible,
  // enabled and has a visible parent.
  if (m_edit.IsShown() || m_manager == nullptr || !m_visible || !m_enabled || !IsParentVisible()) return;
  m_edit.SetColors(GetTextColor().ToCOLORREF(), m_edit.GetBackColor());
  if (!m_edit.Show(m_manager->GetPaintWnd(), m_id, GetTextRect(), GetGDIFont(), m_editText, 2, 2, true)) return;
  UpdateControl(0);
  SendMessageW(NOTIFY_EDIT_OPENED, 0, 0);
}

void ColorButtonEx::SetControlVisible(int visible) {
  MControlFont::SetControlVisible(visible);
  if (!visible) SetShowEdit(0);
}

void ColorButtonEx::SetControlEnabled(int enabled) {
  MControlFont::SetControlEnabled(enabled);
  if (!enabled) SetShowEdit(0);
  m_state = enabled ? kNormal : kDisabled;
  UpdateControl(0);
}

void ColorButtonEx::OnEditChanged(EditWindow& edit) {
  const CString text = edit.GetText();
  // Unchanged text sends nothing; a change drops the cache without repainting at once.
  if (text == m_editText) return;
  m_editText = text;
  SetUpdate(0, 0);
  SendMessageW(NOTIFY_EDIT_CHANGED, 0, 0);
}

void ColorButtonEx::OnEditFocusLost(EditWindow&) {
  SetShowEdit(0);
}

int ColorButtonEx::OnEditKey(EditWindow&, unsigned vk) {
  // Return and Escape both close the editor, and both keep the typed text.
  if (vk != plat::VK_RETURN && vk != plat::VK_ESCAPE) return 0;
  SetShowEdit(0);
  return 1;
}

void ColorButtonEx::CheckByUser() {
  if (!m_check) {
    m_check = 1;
    std::vector<MControl*> siblings;
    // Group members are the siblings with the same class name and group name, taken from the
    // parent control or, at top level, from the manager.
    if (auto* parent = dynamic_cast<MControl*>(m_parent)) {
      siblings = parent->GetControls();
    } else if (m_manager != nullptr) {
      siblings = m_manager->GetControls();
    }
    for (MControl* sibling : siblings) {
      if (sibling == this || std::wcscmp(sibling->GetClassNameW(), GetClassNameW()) != 0) continue;
      auto* member = dynamic_cast<ColorButtonEx*>(sibling);
      if (member != nullptr && member->m_groupName == m_groupName) member->SetCheck(0);
    }
  }
  // Repaints even when the button was already checked; a user check never unchecks it.
  Redraw();
}

void ColorButtonEx::SetState(int state) {
  if (state == m_state) return;
  m_state = state;
  UpdateControl(0);
}

int ColorButtonEx::OnControlMouseMove(unsigned flags, CPoint pt) {
  const bool inside = m_rect.PtInRect(pt);
  // A press whose release was missed shows up as a move without the left button, and the state
  // settles to hover or normal.
  if (m_state == kPressed && !(flags & plat::MK_LBUTTON)) SetState(inside ? kHover : kNormal);
  if (!m_enabled || m_state == kPressed) return inside ? 1 : 0;
  SetCursorEx(inside ? L"hand" : L"arrow");
  SetState(inside ? kHover : kNormal);
  return inside ? 1 : 0;
}

int ColorButtonEx::OnControlLButtonDown(unsigned, CPoint pt) {
  if (!m_enabled || !m_rect.PtInRect(pt)) return 0;
  SetState(kPressed);
  return 1;
}

int ColorButtonEx::OnControlLButtonUp(unsigned, CPoint pt) {
  if (!m_enabled) return 0;
  const bool wasPressed = m_state == kPressed;
  if (!m_rect.PtInRect(pt)) {
    SetState(kNormal);
    return 0;
  }
  SetState(kHover);
  // A release without a press on this control only sets the hover state.
  if (!wasPressed) return 1;
  CheckByUser();
  SendMessageW(NOTIFY_CLICKED, 0, 0);
  return 1;
}

int ColorButtonEx::OnControlKeyDown(unsigned vk, unsigned repeat, unsigned modifiers) {
  if (!m_enabled) return 0;
  const bool hot = MControlFont::OnControlKeyDown(vk, repeat, modifiers) != 0;
  // Acts on the base class's hot key, or on Space without modifiers while focused. The lParam
  // carries m_check, which CheckByUser has just set to 1.
  if (!hot && !(vk == plat::VK_SPACE && modifiers == 0 && m_focused)) return 0;
  CheckByUser();
  SendMessageW(NOTIFY_KEY_CHECK, 0, m_check);
  return 1;
}

void ColorButtonEx::DrawControl(HDC& hdc, CRect) {
  const int w = m_rect.Width(), h = m_rect.Height();
  if (w <= 0 || h <= 0) return;
  if (!GetUpdate()) {
    PrepareMemDC(hdc, 4);
    HDC mem = GetMemDC();
    if (mem == nullptr) return;
    CRect swatch = SwatchRect();
    swatch.OffsetRect(-m_rect.left, -m_rect.top);
    CRect text = GetTextRect();
    text.OffsetRect(-m_rect.left, -m_rect.top);
    const CString title = m_title;
    for (int state = 0; state < 4; ++state) {
      const int x = state * w;
      {
        gfx::Graphics g(mem);
        g.SetSmoothingMode(gfx::SmoothingModeAntiAlias);
        gfx::Color fill = m_color;
        // Hover brightens each channel by 24, capped at 255; disabled averages each channel with
        // 0x80.
        if (state == kHover) {
          auto up = [](int v) { return static_cast<std::uint8_t>(std::min(255, v + 24)); };
          fill = gfx::Color(fill.GetA(), up(fill.GetR()), up(fill.GetG()), up(fill.GetB()));
        } else if (state == kDisabled) {
          fill = gfx::Color(fill.GetA(), (fill.GetR() + 0x80) / 2, (fill.GetG() + 0x80) / 2, (fill.GetB() + 0x80) / 2);
        }
        if (m_check) {
          // The check ring is drawn 2 pixels outside the swatch.
          MRender::DrawRoundRectange(g, x + swatch.left - 2, swatch.top - 2, swatch.Width() + 4, swatch.Height() + 4, 5,
                                     gfx::Color(0u), 2.0f, Manager::GetSelectColor(), true);
        }
        MRender::DrawRoundRectange(g, x + swatch.left, swatch.top, swatch.Width(), swatch.Height(), 4, fill);
      }
      // The edit text, drawn by the title routine.
      m_title = m_editText;
      CRect r = text;
      r.OffsetRect(x, 0);
      DrawTitle(mem, r, state == kDisabled ? gfx::Color(0xFF808080u) : m_textColor);
      m_title = title;
    }
  }
  // m_state picks the slot, so a state change repaints without rebuilding the slots.
  BlitSlot(hdc, m_state);
}

}  // namespace Tessel
