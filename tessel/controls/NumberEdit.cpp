/*
 * Ties a skinned numeric field to an EditHost editor. Each MPanel override runs the base behaviour
 * first, then passes the same event to EditHost's OnField handlers, which open, move, hide or
 * retitle the editor. DrawControl paints four state slots, and EditorRect tells EditHost where the
 * editor goes.
 */
#include "tessel/controls/NumberEdit.h"

#include <algorithm>

#include "platform/window/Edit.h"
#include "platform/window/VirtualKeys.h"
#include "tessel/core/ControlFactory.h"
#include "tessel/core/MRender.h"
#include "tessel/core/PaintManager.h"

namespace Tessel {

TESSEL_REGISTER_CONTROL(NumberEdit);

namespace {

constexpr int kCorner = 6;
constexpr int kInset = 3;
constexpr gfx::Color kGrey{0xFF808080u};

}  // namespace

NumberEdit::NumberEdit(MObject* parent, unsigned id, CRect rect, int visible)
    : NumberEdit(parent, id, rect, visible, L"CNumberEditWnd") {}

// Subclasses pass their own editor class through this constructor.
NumberEdit::NumberEdit(MObject* parent, unsigned id, CRect rect, int visible, const wchar_t* editClass)
    : MPanel(parent, id, rect, visible), EditHost(*this, m_title, editClass, 1) {
  m_hAlign = 1;
  // The editor is centred, scrolls horizontally and takes digits only, up to kDefaultLimit
  // characters. Its text colour starts as the field's.
  m_edit.SetStyle(plat::ES_CENTER | plat::ES_AUTOHSCROLL | plat::ES_NUMBER);
  m_edit.SetLimit(kDefaultLimit);
  m_edit.SetColors(GetTextColor().ToCOLORREF(), m_edit.GetBackColor());
}

NumberEdit::~NumberEdit() = default;

void NumberEdit::SetTextColor(gfx::Color color) {
  MPanel::SetTextColor(color);
  // Keeps the editor's text colour in step with the field's.
  OnFieldTextColor(color);
}

CRect NumberEdit::EditorRect() const {
  CRect r = m_rect;
  // The rectangle is inset by kInset on every side. A field under 6 pixels wide or tall gets a
  // zero-size rectangle instead of an inverted one.
  r.DeflateRect(kInset, kInset);
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

void NumberEdit::DrawControl(HDC& hdc, CRect) {
  const int w = m_rect.Width(), h = m_rect.Height();
  if (w <= 0 || h <= 0) return;
  if (!GetUpdate()) {
    PrepareMemDC(hdc, 4);
    HDC mem = GetMemDC();
    if (mem == nullptr) return;
    for (int i = 0; i < 4; ++i) {
      const int x = i * w;
      if (m_image != nullptr) {
        gfx::Graphics g(mem);
        // A skin with fewer than four frames reuses its last frame for the remaining slots; slot 3
        // draws the title grey.
        const int frame = std::min(i, m_frameCount - 1);
        MRender::DrawImageFrame(g, m_image, CRect(x, 0, x + w, h), frame * m_frameWidth, 0, m_frameWidth, m_frameHeight,
                                kCorner);
      }
      DrawTitle(mem, CRect(x + kInset, 0, x + w - kInset, h), i == 3 ? kGrey : m_textColor);
    }
  }
  // GetState picks which of the four prepared slots is shown.
  BlitSlot(hdc, GetState());
}

int NumberEdit::SetControlFocus(int focus) {
  MPanel::SetControlFocus(focus);
  OnFieldFocus(focus);
  return 0;
}

int NumberEdit::OnControlMouseMove(unsigned, CPoint pt) {
  return OnFieldMouseMove(pt);
}

int NumberEdit::OnControlLButtonDown(unsigned, CPoint pt) {
  return OnFieldLButtonDown(pt);
}

int NumberEdit::OnControlLButtonDblClk(unsigned flags, CPoint pt) {
  // A double-click is handled as a second press.
  return OnControlLButtonDown(flags, pt);
}

int NumberEdit::OnControlKeyDown(unsigned vk, unsigned repeat, unsigned modifiers) {
  // EditHost sees Space on the focused field first; other keys go to MPanel.
  if (OnFieldSpace(vk, modifiers, false)) return 1;
  return MPanel::OnControlKeyDown(vk, repeat, modifiers);
}

void NumberEdit::SetControlRect(CRect rect) {
  MPanel::SetControlRect(rect);
  OnFieldRect();
}

void NumberEdit::SetControlVisible(int visible) {
  MPanel::SetControlVisible(visible);
  OnFieldVisible(visible);
}

void NumberEdit::SetControlEnabled(int enabled) {
  MPanel::SetControlEnabled(enabled);
  OnFieldEnabled(enabled);
}

void NumberEdit::SetControlTitle(const wchar_t* title) {
  MPanel::SetControlTitle(title);
  OnFieldTitle();
}

int NumberEdit::OnEditKey(EditWindow&, unsigned vk) {
  if (vk == plat::VK_SPACE) {
    // A number has no spaces: Space sends the value as it stands.
    PressAndClick();
    return 1;
  }
  // Every other key that reaches this method closes the editor and is reported handled.
  HideEdit();
  return 1;
}

}  // namespace Tessel
