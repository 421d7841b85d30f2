/*
 * A skinned text field that paints four state frames into one cached strip and hands editing to a
 * native editor run by EditHost. DrawControl renders each state's frame and text into its slot,
 * using the tip in grey when empty or dots for a password, then blits the slot chosen by GetState.
 * Each setter that affects the editor recomputes EditStyle and passes it to m_edit. Focus,
 * visibility, enabled and title changes reach the panel first and then EditHost's field handlers.
 */
#include "tessel/controls/MRichEdit.h"

#include <algorithm>

#include "platform/window/Edit.h"
#include "tessel/core/ControlFactory.h"
#include "tessel/core/MRender.h"
#include "tessel/core/Notifications.h"
#include "tessel/core/PaintManager.h"

namespace Tessel {

TESSEL_REGISTER_CONTROL(MRichEdit);

namespace {

constexpr int kCorner = 6;
constexpr int kPadding = 8;
constexpr gfx::Color kGrey{0xFF808080u};

}  // namespace

MRichEdit::MRichEdit(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible, int enabled)
    : MPanel(parent, id, rect, visible), EditHost(*this, m_title, EditWindow::kClassName, 2) {
  m_title = title != nullptr ? title : L"";
  m_enabled = enabled ? 1 : 0;
  m_dblClk = 0;
  // The editor starts with the style of the default flags.
  m_edit.SetStyle(EditStyle());
}

MRichEdit::~MRichEdit() = default;

void MRichEdit::SetTipInfo(const wchar_t* tip) {
  m_tip = tip != nullptr ? tip : L"";
  SetUpdate(0, 0);
  UpdateControl(1);
}

plat::DWORD MRichEdit::EditStyle() const {
  // m_hAlign 1 selects centre, 2 selects right, and any other value selects left.
  plat::DWORD style = m_hAlign == 1 ? plat::ES_CENTER : (m_hAlign == 2 ? plat::ES_RIGHT : plat::ES_LEFT);
  style |= m_multiLine ? plat::ES_MULTILINE | plat::ES_AUTOVSCROLL | plat::ES_WANTRETURN : plat::ES_AUTOHSCROLL;
  // A password applies only to a single line.
  if (m_password && !m_multiLine) style |= plat::ES_PASSWORD;
  if (m_numberOnly) style |= plat::ES_NUMBER;
  return style;
}

void MRichEdit::SetMultiLine(int multiLine) {
  m_multiLine = multiLine ? 1 : 0;
  m_edit.SetStyle(EditStyle());
  SetUpdate(0, 0);
  UpdateControl(1);
}

void MRichEdit::SetPassword(int password) {
  m_password = password ? 1 : 0;
  m_edit.SetStyle(EditStyle());
  SetUpdate(0, 0);
  UpdateControl(1);
}

void MRichEdit::SetNumberOnly(int numberOnly) {
  m_numberOnly = numberOnly ? 1 : 0;
  // The drawn text does not change, so there is no repaint.
  m_edit.SetStyle(EditStyle());
}

void MRichEdit::SetReadOnly(int readOnly) {
  m_edit.SetReadOnly(readOnly != 0);
}

CRect MRichEdit::TextRect() const {
  CRect r = m_rect;
  // A single line is padded only at the sides, so a 200x30 field gives a text rectangle 184 wide
  // at full height.
  r.DeflateRect(kPadding, m_multiLine ? kPadding : 0);
  // A control narrower than the padding gets an empty rectangle, not an inverted one.
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

CRect MRichEdit::EditorRect() const {
  const CRect r = TextRect();
  // A single-line editor is 2 pixels wider on each side and 3 pixels inside the top and bottom;
  // for a field from 0 to 30 it spans 3 to 27.
  return m_multiLine ? r : CRect(r.left - 2, m_rect.top + 3, r.right + 2, m_rect.bottom - 3);
}

void MRichEdit::DrawControl(HDC& hdc, CRect) {
  const int w = m_rect.Width(), h = m_rect.Height();
  // A zero-sized field draws and blits nothing.
  if (w <= 0 || h <= 0) return;
  if (!GetUpdate()) {
    PrepareMemDC(hdc, 4);
    HDC mem = GetMemDC();
    if (mem == nullptr) return;
    const CRect text = TextRect();
    const CString title = m_title;
    const bool empty = title.empty();
    // m_title is swapped so DrawTitle draws the tip or one dot per character; it is restored at
    // the end.
    m_title = empty ? m_tip : (m_password ? CString(title.size(), L'\u25CF') : title);
    const unsigned vAlign = m_vAlign;
    // Several lines are drawn from the top; m_vAlign is restored after the loop.
    if (m_multiLine) m_vAlign = 0;
    for (int i = 0; i < 4; ++i) {
      const int x = i * w;
      if (m_image != nullptr) {
        gfx::Graphics g(mem);
        // A strip with fewer frames reuses its last frame for the remaining states.
        const int frame = std::min(i, m_frameCount - 1);
        MRender::DrawImageFrame(g, m_image, CRect(x, 0, x + w, h), frame * m_frameWidth, 0, m_frameWidth, m_frameHeight,
                                kCorner);
      }
      const CRect local(text.left - m_rect.left + x, text.top - m_rect.top, text.right - m_rect.left + x,
                        text.bottom - m_rect.top);
      // The tip text and the disabled slot (3) are grey.
      const gfx::Color color = (empty || i == 3) ? kGrey : m_textColor;
      if (m_multiLine) {
        gfx::Graphics g(mem);
        g.SetTextRenderingHint(m_textHint);
        gfx::StringFormat format(0);
        const gfx::Font font = GetFont();
        gfx::SolidBrush brush(color);
        g.DrawString(m_title.c_str(), -1, &font,
                     gfx::RectF(static_cast<gfx::REAL>(local.left), static_cast<gfx::REAL>(local.top),
                                static_cast<gfx::REAL>(local.Width()), static_cast<gfx::REAL>(local.Height())),
                     &format, &brush);
      } else {
        DrawTitle(mem, local, color);
      }
    }
    m_vAlign = vAlign;
    m_title = title;
  }
  BlitSlot(hdc, GetState());
}

int MRichEdit::SetControlFocus(int focus) {
  MPanel::SetControlFocus(focus);
  OnFieldFocus(focus);
  // Returns 0 whatever the focus change.
  return 0;
}

int MRichEdit::OnControlMouseMove(unsigned, CPoint pt) {
  return OnFieldMouseMove(pt);
}

int MRichEdit::OnControlLButtonDown(unsigned, CPoint pt) {
  if (!m_enabled || !m_rect.PtInRect(pt)) return 0;
  m_pressed = 1;
  SendMessageW(NOTIFY_PRESSED, 0, 0);
  // On several lines, a press in the padding does not open the editor; on a single line, any press
  // opens it.
  if (TextRect().PtInRect(pt) || !m_multiLine) ShowEdit();
  return 1;
}

int MRichEdit::OnControlLButtonUp(unsigned, CPoint pt) {
  const int pressed = m_pressed;
  m_pressed = 0;
  // Clicked is sent only for a press that began on the field and ends inside it.
  if (pressed && m_enabled && m_rect.PtInRect(pt)) SendMessageW(NOTIFY_CLICKED, 0, 0);
  return 1;
}

int MRichEdit::OnControlLButtonDblClk(unsigned flags, CPoint pt) {
  // A double click acts as another press.
  return OnControlLButtonDown(flags, pt);
}

void MRichEdit::SetControlRect(CRect rect) {
  // The editor is closed first, so it cannot stay at the old rectangle.
  HideEdit();
  MPanel::SetControlRect(rect);
  SetUpdate(0, 0);
}

void MRichEdit::SetControlVisible(int visible) {
  MPanel::SetControlVisible(visible);
  OnFieldVisible(visible);
}

void MRichEdit::SetControlEnabled(int enabled) {
  MPanel::SetControlEnabled(enabled);
  OnFieldEnabled(enabled);
}

void MRichEdit::SetControlTitle(const wchar_t* title) {
  MPanel::SetControlTitle(title);
  OnFieldTitle();
}

}  // namespace Tessel
