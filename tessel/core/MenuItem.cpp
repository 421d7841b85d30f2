/*
 * Implements a menu entry whose mouse handlers move it between four visual states. SetState
 * repaints only when the state actually changes. DrawControl paints every state once into a cached
 * memory DC, laid out as four slots of the item's width side by side, or a single slot for a
 * separator. It then copies the current state's slot to the screen. A checked, checkable item
 * stays in the pressed slot. A release inside the item notifies the parent with NOTIFY_CLICKED.
 */
#include "tessel/core/MenuItem.h"

#include "tessel/core/ControlFactory.h"
#include "tessel/core/MRender.h"
#include "tessel/core/Notifications.h"

namespace Tessel {

// Registers the class with the control factory, which MenuWnd::AddItem asks for "MenuItem" by
// name.
TESSEL_REGISTER_CONTROL(MenuItem);

MenuItem::MenuItem(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible, int enabled)
    : MControlFont(parent, id, rect, title, visible, enabled, 1) {
  m_hAlign = 1;
  m_vAlign = 4;
  // An item created disabled starts in the disabled slot.
  m_state = enabled ? kNormal : kDisabled;
}

const wchar_t* MenuItem::GetClassNameW() {
  return L"MenuItem";
}

void MenuItem::SetState(int state) {
  // An unchanged state returns early, so repeated mouse moves over the item cause no repaint.
  if (state == m_state) return;
  m_state = state;
  UpdateControl(0);
}

void MenuItem::SetControlEnabled(int enabled) {
  MControl::SetControlEnabled(enabled);
  // Re-enabling takes the look from m_check alone; for example, m_check 1 gives kPressed.
  SetState(enabled ? (m_check ? kPressed : kNormal) : kDisabled);
}

int MenuItem::SetCheck(int check) {
  // A non-checkable or disabled item ignores the request and returns its current check; for
  // example, SetCheck(1) on a plain item returns 0.
  if (!m_checkable || !m_enabled) return m_check;
  m_check = check ? 1 : 0;
  SetState(m_check ? kPressed : kNormal);
  return m_check;
}

void MenuItem::SetControlCheck(int check) {
  m_check = check ? 1 : 0;
  // A disabled item keeps its disabled slot. The stored check shows once SetControlEnabled(1)
  // runs.
  if (m_enabled) SetState(m_check && m_checkable ? kPressed : kNormal);
}

void MenuItem::SetSeparator(int separator) {
  m_separator = separator ? 1 : 0;
  SetUpdate(0, 0);
}

void MenuItem::SetFrameWidth(int width) {
  if (width == m_frameWidth) return;
  m_frameWidth = width;
  SetUpdate(0, 0);
}

void MenuItem::SetTextIndent(int indent) {
  if (indent == m_textIndent) return;
  m_textIndent = indent;
  SetUpdate(0, 0);
}

void MenuItem::SetHighlightColor(gfx::Color color) {
  m_highlightColor = color;
  // A colour clears the image, because DrawControl uses the image whenever one is set.
  m_highlightImage = nullptr;
  SetUpdate(0, 0);
}

void MenuItem::SetHighlightImage(gfx::Image* image, int width, int height) {
  m_highlightImage = image;
  m_highlightWidth = width;
  m_highlightHeight = height;
  SetUpdate(0, 0);
}

// Unlike the other setters, this one only stores the image and does not call SetUpdate.
void MenuItem::SetIconImage(gfx::Image* image, int width, int height) {
  m_iconImage = image;
  m_iconWidth = width;
  m_iconHeight = height;
}

int MenuItem::OnControlMouseMove(unsigned, CPoint pt) {
  const bool inside = m_rect.PtInRect(pt);
  // A pressed item keeps kPressed while the pointer moves, so the press survives dragging. The
  // return value still reports whether the pointer is inside.
  if (m_enabled && !m_separator && m_state != kPressed) SetState(inside ? kHover : kNormal);
  return inside ? 1 : 0;
}

int MenuItem::OnControlLButtonDown(unsigned, CPoint pt) {
  if (!m_enabled || m_separator || !m_rect.PtInRect(pt)) return 0;
  // The outside flag is cleared on each press and set only when the release lands outside.
  m_pressedOutside = 0;
  SetState(kPressed);
  return 1;
}

int MenuItem::OnControlLButtonUp(unsigned, CPoint pt) {
  if (!m_enabled || m_separator) return 0;
  if (m_rect.PtInRect(pt)) {
    // On release, a checked checkable item keeps its pressed look, and any other item shows hover
    // because the pointer is still over it.
    SetState(m_checkable && m_check ? kPressed : kHover);
    SendMessageW(NOTIFY_CLICKED, 0, 0);
    return 1;
  }
  m_pressedOutside = 1;
  // A release outside sends no notification and returns 0.
  SetState(m_checkable && m_check ? kPressed : kNormal);
  return 0;
}

void MenuItem::DrawControl(HDC& hdc, CRect) {
  const int w = m_rect.Width(), h = m_rect.Height();
  // An item with an empty rectangle draws nothing, not even its cache.
  if (w <= 0 || h <= 0) return;
  const int slots = m_separator ? 1 : 4;
  // The cache is rebuilt only when it is marked stale or has no memory DC; otherwise only the blit
  // below runs.
  if (!m_update || GetMemDC() == nullptr) {
    PrepareMemDC(hdc, slots);
    HDC mem = GetMemDC();
    if (mem == nullptr) return;
    gfx::Graphics g(mem);
    if (m_separator) {
      if (m_image != nullptr) {
        g.DrawImage(m_image, gfx::Rect(0, 0, w, h), 0, 0, static_cast<int>(m_image->GetWidth()),
                    static_cast<int>(m_image->GetHeight()), gfx::UnitPixel);
      } else {
        gfx::SolidBrush line(gfx::Color(0xFF5A5A5Au));
        g.FillRectangle(&line, 0, 0, w, h);
      }
    } else {
      for (int slot = 0; slot < 4; ++slot) {
        const int x0 = slot * w;
        // Hover is always highlighted. The pressed slot is highlighted only for non-checkable
        // items, because for checkable ones it is the checked look.
        const bool highlight = slot == kHover || (slot == kPressed && !m_checkable);
        if (highlight) {
          // The highlight is inset by the frame width on both sides; for example, w 100 and frame
          // 3 fill x0+3 with a width of 94.
          const gfx::Rect area(x0 + m_frameWidth, 0, w - 2 * m_frameWidth, h);
          if (m_highlightImage != nullptr) {
            g.DrawImage(m_highlightImage, area, 0, 0, m_highlightWidth, m_highlightHeight, gfx::UnitPixel);
          } else {
            gfx::SolidBrush brush(m_highlightColor);
            g.FillRectangle(&brush, area);
          }
        }
        // The text starts m_textIndent into each slot, and the disabled slot gets its own text
        // colour.
        DrawTitle(mem, CRect(x0 + m_textIndent, 0, x0 + w, h),
                  gfx::Color(slot == kDisabled ? 0xFF808080u : 0xFF050505u));
      }
    }
  }
  // A separator has one slot, so it always blits slot 0.
  BlitSlot(hdc, m_separator ? 0 : m_state);
}

}  // namespace Tessel
