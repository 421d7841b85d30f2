/*
 * Implements a skinned text field paired with the edit window m_edit through EditHost. The control
 * paints four cached state slots: the frame, an optional icon, and the text or a grey tip. The
 * OnField hooks pass focus, mouse, key, geometry, visibility, enabled and title changes on to the
 * host. EditStyle rebuilds the edit style whenever the alignment, multi-line or number-only flag
 * changes. GetTextRect and EditorRect derive the text and editor areas from the padding and the
 * icon width.
 */
#include "tessel/controls/MEdit.h"

#include <algorithm>

#include "platform/window/Edit.h"
#include "tessel/core/ControlFactory.h"
#include "tessel/core/MRender.h"
#include "tessel/core/PaintManager.h"

namespace Tessel {

TESSEL_REGISTER_CONTROL(MEdit);

namespace {

constexpr int kCorner = 6;
constexpr int kPadding = 8;
constexpr int kInset = 3;
constexpr gfx::Color kGrey{0xFF808080u};

}  // namespace

MEdit::MEdit(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible, int enabled)
    : MControlFont(parent, id, rect, title, visible, enabled), EditHost(*this, m_title, EditWindow::kClassName, 2) {
  m_edit.SetStyle(EditStyle());
  // The edit window takes the control's text colour and keeps its own background.
  m_edit.SetColors(GetTextColor().ToCOLORREF(), m_edit.GetBackColor());
}

MEdit::~MEdit() = default;

int MEdit::SetIconImage(const wchar_t* file, int frameCount) {
  if (m_manager == nullptr || file == nullptr || *file == 0) return 0;
  // m_icon points at the image the returned resource info holds, not a private copy.
  ImgResInfo* info = m_manager->AddImgResInfo(file, frameCount);
  if (info == nullptr || info->GetImage() == nullptr) return 0;
  m_icon = info->GetImage();
  // For example, a 72-pixel strip with 3 frames gives frames 24 wide.
  m_iconFrames = std::max(frameCount, 1);
  m_iconWidth = static_cast<int>(m_icon->GetWidth()) / m_iconFrames;
  m_iconHeight = static_cast<int>(m_icon->GetHeight());
  SetUpdate(0, 0);
  // The icon shifts the text area, so a shown editor is moved to match.
  if (m_edit.IsShown()) m_edit.Move(EditorRect());
  UpdateControl(1);
  return 1;
}

void MEdit::SetTipInfo(const wchar_t* tip) {
  m_tip = tip != nullptr ? tip : L"";
  SetUpdate(0, 0);
  UpdateControl(1);
}

plat::DWORD MEdit::EditStyle() const {
  // m_hAlign 1 centres, 2 right-aligns, and any other value left-aligns.
  plat::DWORD style = m_hAlign == 1 ? plat::ES_CENTER : (m_hAlign == 2 ? plat::ES_RIGHT : plat::ES_LEFT);
  if (m_multiLine) {
    style |= plat::ES_MULTILINE | plat::ES_AUTOVSCROLL | plat::ES_WANTRETURN;
  } else {
    style |= plat::ES_AUTOHSCROLL;
  }
  if (m_numberOnly) style |= plat::ES_NUMBER;
  return style;
}

void MEdit::SetMultiLine(int multiLine) {
  m_multiLine = multiLine ? 1 : 0;
  m_edit.SetStyle(EditStyle());
  SetUpdate(0, 0);
  UpdateControl(1);
}

void MEdit::SetReadOnly(int readOnly) {
  // Only the edit window changes; the control is not repainted.
  m_edit.SetReadOnly(readOnly != 0);
}

void MEdit::SetNumberOnly(int numberOnly) {
  m_numberOnly = numberOnly ? 1 : 0;
  m_edit.SetStyle(EditStyle());
}

void MEdit::SetTextColor(gfx::Color color) {
  MControlFont::SetTextColor(color);
  OnFieldTextColor(color);
}

CRect MEdit::GetTextRect() const {
  CRect r = m_rect;
  r.left += kPadding;
  // For rect.left 100 and a 16-pixel icon, the text starts at 100+8+16+4 = 128.
  if (m_icon != nullptr) r.left += m_iconWidth + 4;
  r.right -= kPadding;
  // Single-line text keeps the full height so m_vAlign can centre it.
  if (m_multiLine) {
    r.top += kPadding;
    r.bottom -= kPadding;
  }
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

CRect MEdit::EditorRect() const {
  const CRect text = GetTextRect();
  // The editor is 2 pixels wider than the text area on each side and, on one line, inset 3 pixels
  // from the top and bottom.
  CRect r(text.left - 2, m_rect.top + kInset, text.right + 2, m_rect.bottom - kInset);
  if (m_multiLine) r = CRect(text.left - 2, text.top, text.right + 2, text.bottom);
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

void MEdit::DrawControl(HDC& hdc, CRect) {
  const int w = m_rect.Width(), h = m_rect.Height();
  if (w <= 0 || h <= 0) return;
  if (!GetUpdate()) {
    PrepareMemDC(hdc, 4);
    HDC mem = GetMemDC();
    if (mem == nullptr) return;
    const CRect text = GetTextRect();
    for (int i = 0; i < 4; ++i) {
      const int x = i * w;
      {
        gfx::Graphics g(mem);
        if (m_image != nullptr) {
          const int frame = std::min(i, m_frameCount - 1);
          MRender::DrawImageFrame(g, m_image, CRect(x, 0, x + w, h), frame * m_frameWidth, 0, m_frameWidth,
                                  m_frameHeight, kCorner);
        }
        if (m_icon != nullptr) {
          // Each state uses its own icon frame, and the last frame repeats when the strip is
          // shorter.
          const int frame = std::min(i, m_iconFrames - 1);
          const int iy = (h - m_iconHeight) / 2;
          g.DrawImage(m_icon, gfx::Rect(x + kPadding, iy, m_iconWidth, m_iconHeight), frame * m_iconWidth, 0,
                      m_iconWidth, m_iconHeight, gfx::UnitPixel);
        }
      }
      // The text rectangle is converted from window coordinates to slot coordinates.
      CRect local(text.left - m_rect.left + x, text.top - m_rect.top, text.right - m_rect.left + x,
                  text.bottom - m_rect.top);
      const bool empty = m_title.empty();
      // With neither text nor tip, only the frame and icon are drawn.
      if (empty && m_tip.empty()) continue;
      const CString saved = m_title;
      const unsigned savedV = m_vAlign;
      // An empty field shows the tip, in grey.
      if (empty) m_title = m_tip;
      // Multi-line text is top-aligned; the alignment is saved and restored around each slot.
      if (m_multiLine) m_vAlign = 0;
      const gfx::Color color = (empty || i == 3) ? kGrey : m_textColor;
      // Multi-line text is drawn with DrawString and a default StringFormat, so it wraps within
      // the rectangle.
      if (m_multiLine) {
        gfx::Graphics g(mem);
        g.SetTextRenderingHint(m_textHint);
        gfx::StringFormat format(0);
        format.SetAlignment(m_hAlign == 1 ? gfx::StringAlignmentCenter
                                          : (m_hAlign == 2 ? gfx::StringAlignmentFar : gfx::StringAlignmentNear));
        const gfx::Font font = GetFont();
        gfx::SolidBrush brush(color);
        g.DrawString(m_title.c_str(), -1, &font,
                     gfx::RectF(static_cast<gfx::REAL>(local.left), static_cast<gfx::REAL>(local.top),
                                static_cast<gfx::REAL>(local.Width()), static_cast<gfx::REAL>(local.Height())),
                     &format, &brush);
      } else {
        DrawTitle(mem, local, color);
      }
      m_title = saved;
      m_vAlign = savedV;
    }
  }
  BlitSlot(hdc, GetState());
}

int MEdit::SetControlFocus(int focus) {
  MControl::SetControlFocus(focus);
  OnFieldFocus(focus);
  // The result is 0 whatever the focus.
  return 0;
}

int MEdit::OnControlMouseMove(unsigned, CPoint pt) {
  return OnFieldMouseMove(pt);
}

int MEdit::OnControlLButtonDown(unsigned, CPoint pt) {
  return OnFieldLButtonDown(pt);
}

int MEdit::OnControlKeyDown(unsigned vk, unsigned repeat, unsigned modifiers) {
  // The host gets the key first, and the base class sees it only if the host did not handle it.
  if (OnFieldSpace(vk, modifiers, true)) return 1;
  return MControlFont::OnControlKeyDown(vk, repeat, modifiers);
}

void MEdit::SetControlRect(CRect rect) {
  MControlFont::SetControlRect(rect);
  // The host adjusts after the base has stored the new rectangle.
  OnFieldRect();
}

void MEdit::SetControlVisible(int visible) {
  MControlFont::SetControlVisible(visible);
  OnFieldVisible(visible);
}

void MEdit::SetControlEnabled(int enabled) {
  MControlFont::SetControlEnabled(enabled);
  OnFieldEnabled(enabled);
}

void MEdit::SetControlTitle(const wchar_t* title) {
  MControlFont::SetControlTitle(title);
  OnFieldTitle();
}

}  // namespace Tessel
