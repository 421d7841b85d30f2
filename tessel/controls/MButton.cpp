/*
 * Implements a four-state skin push button. The mouse handlers move m_state through ChangeState,
 * which redraws only on an actual change, and send press and click notifications according to
 * m_notifyPress and m_notifyClick. DrawControl renders every state once into side-by-side slots of
 * a memory surface and then blits the slot for the current state. Setters that change the look
 * call SetUpdate(0, 0) so that the next paint rebuilds that cache.
 */
#include "tessel/controls/MButton.h"

#include "tessel/core/ControlFactory.h"
#include "tessel/core/MRender.h"
#include "tessel/core/Manager.h"
#include "tessel/core/Notifications.h"

namespace Tessel {

TESSEL_REGISTER_CONTROL(MButton);

namespace {

void ShowCursor(const wchar_t* idc) {
  plat::SetCursor(plat::LoadCursorW(nullptr, idc));
}

}  // namespace

MButton::MButton(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible, int enabled)
    : MControlFont(parent, id, rect, title, visible, enabled, 1), m_state(enabled ? kNormal : kDisabled) {
  m_hAlign = 1;
  m_vAlign = 4;
  m_textHint = gfx::TextRenderingHintClearTypeGridFit;
}

MButton::~MButton() = default;

void MButton::SetControlEnabled(int enabled) {
  MControlFont::SetControlEnabled(enabled);
  // Enabling always lands in kNormal, even under the pointer. The parent repaints the whole rect
  // instead of going through ChangeState.
  m_state = m_enabled ? kNormal : kDisabled;
  if (m_visible && m_parent != nullptr) m_parent->OnControlUpdate(m_rect, 0, this);
}

void MButton::ChangeState(int state) {
  if (state == m_state) return;
  m_state = state;
  if (m_visible) UpdateControl(0);
}

int MButton::OnControlMouseMove(unsigned, CPoint pt) {
  if (!m_enabled) return 0;
  const bool inside = m_rect.PtInRect(pt);
  // While pressed, the state is held even if the pointer leaves, so the release decides whether a
  // click happened.
  if (m_state == kPressed) return inside ? 1 : 0;
  ShowCursor(inside ? plat::IDC_HAND : plat::IDC_ARROW);
  ChangeState(inside ? kHover : kNormal);
  return inside ? 1 : 0;
}

int MButton::OnControlLButtonDown(unsigned, CPoint pt) {
  if (!m_enabled || !m_rect.PtInRect(pt)) return 0;
  ShowCursor(plat::IDC_HAND);
  ChangeState(kPressed);
  if (m_notifyPress) SendMessageW(NOTIFY_PRESSED, 0, 0);
  return 1;
}

int MButton::OnControlLButtonUp(unsigned, CPoint pt) {
  if (!m_enabled) return 0;
  const int previous = m_state;
  if (m_rect.PtInRect(pt)) {
    ChangeState(kHover);
    // A click needs both the press and the release inside the rect. A release here after a press
    // elsewhere only shows hover.
    if (previous == kPressed && m_notifyClick) SendMessageW(NOTIFY_CLICKED, 0, 0);
    return 1;
  }
  ChangeState(kNormal);
  return 0;
}

int MButton::SetIconImage(const wchar_t* file, int frameCount) {
  if (file == nullptr || *file == 0) return 0;
  // A frameCount of zero or less is treated as 1.
  std::unique_ptr<gfx::Image> image(LoadScaledImage(SkinFilePath(file), frameCount > 0 ? frameCount : 1));
  if (image == nullptr || image->GetWidth() == 0) return 0;
  // For example, a 96-pixel strip with frameCount 4 gives m_iconWidth 24.
  m_iconFrames = frameCount > 0 ? frameCount : 1;
  m_iconWidth = static_cast<int>(image->GetWidth()) / m_iconFrames;
  m_iconHeight = static_cast<int>(image->GetHeight());
  m_icon = std::move(image);
  SetUpdate(0, 0);
  if (m_visible) UpdateControl(1);
  return 1;
}

void MButton::SetCorner(int corner) {
  // Negative corners clamp to 0.
  m_corner = corner < 0 ? 0 : corner;
  SetUpdate(0, 0);
  if (m_visible) UpdateControl(1);
}

void MButton::SetTextRect(CRect text, CRect second) {
  m_textRect = text;
  m_secondRect = second;
  SetUpdate(0, 0);
  if (m_visible) UpdateControl(1);
}

CRect MButton::TitleRect(int slotX) const {
  CRect r(0, 0, m_rect.Width(), m_rect.Height());
  if (!m_textRect.IsRectEmpty()) {
    r = m_textRect;
    // m_textRect is in window coordinates. For a control at (100, 50), a text rect (110, 55, 190,
    // 75) becomes (10, 5, 90, 25) before slotX is added.
    r.OffsetRect(-m_rect.left, -m_rect.top);
  }
  r.OffsetRect(slotX, 0);
  return r;
}

void MButton::DrawState(HDC& dc, int state, int slotX) {
  const int w = m_rect.Width(), h = m_rect.Height();
  if (m_image != nullptr && m_frameWidth > 0) {
    // A strip with fewer frames reuses its last one; with 2 frames, the pressed and disabled
    // states both draw frame 1.
    const int frame = state < m_frameCount ? state : m_frameCount - 1;
    gfx::Graphics g(dc);
    MRender::DrawImageFrame(g, m_image, CRect(slotX, 0, slotX + w, h), frame * m_frameWidth, 0, m_frameWidth,
                            m_frameHeight, m_corner);
  }
  // Toggle variants keep checked frames after the four plain ones.
  const int base = state % 4;
  CRect text = TitleRect(slotX);
  // The pressed title is shifted 1 pixel right and down. For toggle state 6, base is 2, so it is
  // shifted too.
  if (base == kPressed) text.OffsetRect(1, 1);
  DrawTitle(dc, text, base == kDisabled ? gfx::Color(kDisabledTextColor) : m_textColor);
}

void MButton::DrawControl(HDC& hdc, CRect) {
  if (!GetUpdate()) {
    PrepareMemDC(hdc, 4);
    HDC mem = GetMemDC();
    if (mem != nullptr) {
      // An 80-wide button puts its slots at x = 0, 80, 160 and 240.
      for (int i = 0; i < 4; ++i) DrawState(mem, i, i * m_rect.Width());
    }
  }
  BlitSlot(hdc, m_state);
}

}  // namespace Tessel
