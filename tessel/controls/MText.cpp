/*
 * Draws a label's title into the memory DC. It uses DrawTitle, or DrawString wrapped inside the
 * control box when multi-line is on and GDI text is off.
 */
#include "tessel/controls/MText.h"

#include "tessel/core/ControlFactory.h"

namespace Tessel {

TESSEL_REGISTER_CONTROL(MText);

// Passes enabled as 0, so the label starts disabled.
MText::MText(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible)
    : MControlFont(parent, id, rect, title, visible, 0, 1) {}

int MText::PtInRect(CPoint) {
  return 0;
}

void MText::SetControlEnabled(int) {
  m_enabled = 0;
}

void MText::SetMultiLine(int multiLine) {
  // Normalised to 0 or 1, so repeating the call with another non-zero value does not repaint.
  multiLine = multiLine ? 1 : 0;
  if (multiLine == m_multiLine) return;
  m_multiLine = multiLine;
  SetUpdate(0, 0);
  if (m_visible) UpdateControl(1);
}

void MText::DrawControl(HDC& hdc, CRect) {
  if (!GetUpdate()) {
    PrepareMemDC(hdc, 1);
    HDC mem = GetMemDC();
    // An empty title draws nothing, but the blit still runs.
    if (mem != nullptr && !m_title.empty()) {
      const CRect box(0, 0, m_rect.Width(), m_rect.Height());
      if (!m_multiLine || m_gdiText) {
        DrawTitle(mem, box, m_textColor);
      } else {
        gfx::Graphics g(mem);
        g.SetTextRenderingHint(m_textHint);
        gfx::StringFormat format;
        // m_hAlign 1 centres and 2 aligns far; m_vAlign 4 centres and 8 aligns far; any other
        // value is near.
        format.SetAlignment(m_hAlign == 1 ? gfx::StringAlignmentCenter
                                          : (m_hAlign == 2 ? gfx::StringAlignmentFar : gfx::StringAlignmentNear));
        format.SetLineAlignment(m_vAlign == 4 ? gfx::StringAlignmentCenter
                                              : (m_vAlign == 8 ? gfx::StringAlignmentFar : gfx::StringAlignmentNear));
        const gfx::Font font = GetFont();
        g.DrawString(m_title.c_str(), -1, &font,
                     gfx::RectF(0, 0, static_cast<gfx::REAL>(box.Width()), static_cast<gfx::REAL>(box.Height())),
                     &format, &m_textBrush);
      }
    }
  }
  BlitSlot(hdc, 0);
}

}  // namespace Tessel
