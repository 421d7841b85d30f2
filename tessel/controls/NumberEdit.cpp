#include "tessel/controls/NumberEdit.h"

#include <algorithm>

#include "platform/window/Edit.h"
#include "platform/window/VirtualKeys.h"
#include "tessel/core/ControlFactory.h"
#include "tessel/core/MRender.h"
#include "tessel/core/Notifications.h"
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

NumberEdit::NumberEdit(MObject* parent, unsigned id, CRect rect, int visible, const wchar_t* editClass)
    : MPanel(parent, id, rect, visible), m_edit(editClass) {
  m_hAlign = 1;
  m_edit.SetOwner(this);
  m_edit.SetStyle(plat::ES_CENTER | plat::ES_AUTOHSCROLL | plat::ES_NUMBER);
  m_edit.SetLimit(kDefaultLimit);
  m_edit.SetColors(GetTextColor().ToCOLORREF(), m_edit.GetBackColor());
}

NumberEdit::~NumberEdit() {
  m_edit.SetOwner(nullptr);
  m_edit.Destroy();
}

CString NumberEdit::GetEditText() {
  return m_edit.IsShown() ? m_edit.GetText() : m_title;
}

void NumberEdit::SetLimitText(int chars) {
  m_edit.SetLimit(chars);
}

void NumberEdit::SetEditColors(COLORREF text, COLORREF back) {
  m_ownEditColors = 1;
  m_edit.SetColors(text, back);
}

void NumberEdit::SetTextColor(gfx::Color color) {
  MPanel::SetTextColor(color);
  if (!m_ownEditColors) m_edit.SetColors(color.ToCOLORREF(), m_edit.GetBackColor());
  SetUpdate(0, 0);
}

CRect NumberEdit::EditorRect() const {
  CRect r = m_rect;
  r.DeflateRect(kInset, kInset);
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

int NumberEdit::GetState() const {
  if (!m_enabled) return 3;
  if (m_edit.IsShown() || m_focused) return 2;
  return m_hover ? 1 : 0;
}

void NumberEdit::ShowEdit() {
  if (m_edit.IsShown() || m_manager == nullptr || !m_visible || !m_enabled || !IsParentVisible()) return;
  if (!m_ownEditColors) m_edit.SetColors(GetTextColor().ToCOLORREF(), m_edit.GetBackColor());
  if (!m_edit.Show(m_manager->GetPaintWnd(), m_id, EditorRect(), GetGDIFont(), m_title, 1, 1, true)) return;
  UpdateControl(0);
  SendMessageW(NOTIFY_EDIT_OPENED, 0, 0);
}

void NumberEdit::HideEdit() {
  if (!m_edit.IsShown()) return;
  const CString text = m_edit.GetText();
  m_edit.Hide();
  m_title = text;
  SetUpdate(0, 0);
  UpdateControl(1);
  SendMessageW(NOTIFY_EDIT_CLOSED, 0, 0);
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
        const int frame = std::min(i, m_frameCount - 1);
        MRender::DrawImageFrame(g, m_image, CRect(x, 0, x + w, h), frame * m_frameWidth, 0, m_frameWidth, m_frameHeight,
                                kCorner);
      }
      DrawTitle(mem, CRect(x + kInset, 0, x + w - kInset, h), i == 3 ? kGrey : m_textColor);
    }
  }
  BlitSlot(hdc, GetState());
}

int NumberEdit::SetControlFocus(int focus) {
  MPanel::SetControlFocus(focus);
  if (focus) {
    ShowEdit();
  } else {
    HideEdit();
  }
  UpdateControl(0);
  return 0;
}

int NumberEdit::OnControlMouseMove(unsigned, CPoint pt) {
  const int hover = m_enabled && m_rect.PtInRect(pt) ? 1 : 0;
  if (hover != m_hover) {
    m_hover = hover;
    UpdateControl(0);
  }
  return hover;
}

int NumberEdit::OnControlLButtonDown(unsigned, CPoint pt) {
  if (!m_enabled || !m_rect.PtInRect(pt)) return 0;
  ShowEdit();
  return 1;
}

int NumberEdit::OnControlLButtonDblClk(unsigned flags, CPoint pt) {
  return OnControlLButtonDown(flags, pt);
}

void NumberEdit::PressAndClick() {
  SendMessageW(NOTIFY_PRESSED, 0, 0);
  SendMessageW(NOTIFY_CLICKED, 0, 0);
}

int NumberEdit::OnControlKeyDown(unsigned vk, unsigned repeat, unsigned modifiers) {
  if (vk == plat::VK_SPACE && modifiers == 0 && m_enabled && m_focused) {
    PressAndClick();
    return 1;
  }
  return MPanel::OnControlKeyDown(vk, repeat, modifiers);
}

void NumberEdit::SetControlRect(CRect rect) {
  MPanel::SetControlRect(rect);
  SetUpdate(0, 0);
  if (m_edit.IsShown()) m_edit.Move(EditorRect());
}

void NumberEdit::SetControlVisible(int visible) {
  MPanel::SetControlVisible(visible);
  if (!visible) HideEdit();
}

void NumberEdit::SetControlEnabled(int enabled) {
  MPanel::SetControlEnabled(enabled);
  if (!enabled) HideEdit();
  SetUpdate(0, 0);
}

void NumberEdit::SetControlTitle(const wchar_t* title) {
  MPanel::SetControlTitle(title);
  if (m_edit.IsShown()) m_edit.SetText(m_title);
}

void NumberEdit::OnEditChanged(EditWindow& edit) {
  const CString text = edit.GetText();
  if (text == m_title) return;
  m_title = text;
  SetUpdate(0, 0);
  SendMessageW(NOTIFY_EDIT_CHANGED, 0, 0);
}

void NumberEdit::OnEditFocusLost(EditWindow&) {
  HideEdit();
}

int NumberEdit::OnEditKey(EditWindow&, unsigned vk) {
  if (vk == plat::VK_SPACE) {
    // A number has no spaces: Space sends the value as it stands.
    PressAndClick();
    return 1;
  }
  HideEdit();
  return 1;
}

}  // namespace Tessel
