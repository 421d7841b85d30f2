/*
 * Reuses the radio-button state machine and cache, but paints each state as a solid swatch with
 * frames instead of skin frames. The release handler is its own, so a click always yields
 * NOTIFY_CLICKED, even when OnUserToggle reports nothing to tell.
 */
#include "tessel/controls/CColorButton.h"

#include "tessel/core/ControlFactory.h"
#include "tessel/core/MRender.h"
#include "tessel/core/Notifications.h"

namespace Tessel {

TESSEL_REGISTER_CONTROL(CColorButton);

CColorButton::CColorButton(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : CRadioButton(parent, id, rect, nullptr, visible, enabled) {}

const wchar_t* CColorButton::GetClassNameW() {
  return L"ColorButton";
}

void CColorButton::SetColor(COLORREF color) {
  m_color = color & 0xFFFFFFu;
  // The colour fills every cached slot, so the cache is re-rendered, unlike on a state change.
  SetUpdate(0, 0);
  if (m_visible) UpdateControl(0);
}

int CColorButton::OnControlLButtonDown(unsigned flags, CPoint pt) {
  // NOTIFY_PRESSED is sent only when the base class accepted the press.
  if (!CRadioButton::OnControlLButtonDown(flags, pt)) return 0;
  SendMessageW(NOTIFY_PRESSED, 0, 0);
  return 1;
}

int CColorButton::OnControlLButtonUp(unsigned, CPoint pt) {
  if (!m_enabled) return 0;
  const bool wasPressed = m_base == kPressed;
  if (!m_rect.PtInRect(pt)) {
    ChangeBase(kNormal);
    return 0;
  }
  m_base = kHover;
  if (wasPressed) OnUserToggle(0);
  Redraw();
  // Every click is reported, also on the swatch that is checked already: it picks the colour.
  if (wasPressed) SendMessageW(NOTIFY_CLICKED, 0, 0);
  return 1;
}

void CColorButton::DrawState(HDC& dc, int state, int slotX) {
  const int w = m_rect.Width(), h = m_rect.Height();
  const gfx::Color fill(gfx::Color::MakeARGB(255, static_cast<std::uint8_t>(m_color & 0xFF),
                                             static_cast<std::uint8_t>((m_color >> 8) & 0xFF),
                                             static_cast<std::uint8_t>((m_color >> 16) & 0xFF)));
  gfx::Graphics g(dc);
  gfx::SolidBrush brush(fill);
  g.FillRectangle(&brush, slotX, 0, w, h);
  const int base = state % kChecked;
  if (state >= kChecked) {
    gfx::Pen pen(gfx::Color(kCheckedFrame), 2.0f);
    // The 2-pixel pen is inset by 1 so its width stays inside the slot.
    g.DrawRectangle(&pen, slotX + 1, 1, w - 2, h - 2);
  } else if (base == kHover || base == kPressed) {
    gfx::Pen pen(gfx::Color(kHoverFrame), 1.0f);
    g.DrawRectangle(&pen, slotX, 0, w - 1, h - 1);
  }
  if (base == kDisabled) {
    gfx::SolidBrush veil(gfx::Color(0x80000000u));
    // Disabled swatches get a half-transparent black veil on top of any frame.
    g.FillRectangle(&veil, slotX, 0, w, h);
  }
}

}  // namespace Tessel
