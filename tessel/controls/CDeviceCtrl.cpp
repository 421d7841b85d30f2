/*
 * Renders a device tile in all four visual states side by side into one memory DC and shows the
 * slot of the current state. A change of state therefore only blits another slot, while a change
 * of colour, status or show mode makes DrawControl render all four again. The mouse handlers move
 * the state between normal, hover and pressed. They send NOTIFY_PRESSED on a press and
 * NOTIFY_CLICKED on a release inside after a press.
 */
#include "tessel/controls/CDeviceCtrl.h"

#include <algorithm>

#include "tessel/core/MRender.h"
#include "tessel/core/Manager.h"
#include "tessel/core/Notifications.h"

namespace Tessel {

namespace {

gfx::Color Lighter(gfx::Color c, int amount) {
  // Each colour channel is raised and capped at 255, so 0xF5 + 18 gives 255; alpha is kept.
  auto up = [amount](int v) { return static_cast<std::uint8_t>(std::min(255, v + amount)); };
  return gfx::Color(c.GetA(), up(c.GetR()), up(c.GetG()), up(c.GetB()));
}

}  // namespace

CDeviceCtrl::CDeviceCtrl(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible, int enabled)
    : MControlFont(parent, id, rect, title, visible, enabled, 1) {
  m_state = enabled ? kNormal : kDisabled;
  m_hAlign = 1;
}

int CDeviceCtrl::SetImage(const wchar_t* file, int frameCount) {
  return MControlFont::SetImage(file, frameCount);
}

void CDeviceCtrl::SetBackColor(gfx::Color color) {
  // An equal colour causes no redraw.
  if (color.GetValue() == m_backColor.GetValue()) return;
  m_backColor = color;
  SetUpdate(0, 0);
  UpdateControl(1);
}

void CDeviceCtrl::SetDeviceStatus(int status) {
  if (status == m_status) return;
  m_status = status;
  SetUpdate(0, 0);
  UpdateControl(1);
}

void CDeviceCtrl::SetShowMode(int mode) {
  if (mode == m_showMode) return;
  m_showMode = mode;
  SetUpdate(0, 0);
  UpdateControl(1);
}

void CDeviceCtrl::SetState(int state) {
  if (state == m_state) return;
  m_state = state;
  // All states are already cached, so only the current slot is repainted, with no re-render.
  UpdateControl(0);
}

void CDeviceCtrl::SetControlEnabled(int enabled) {
  MControlFont::SetControlEnabled(enabled);
  m_state = enabled ? kNormal : kDisabled;
  UpdateControl(0);
}

int CDeviceCtrl::OnControlMouseMove(unsigned flags, CPoint pt) {
  // A press whose release went elsewhere (a double click's second press) ends with the button.
  if (m_state == kPressed && !(flags & plat::MK_LBUTTON)) SetState(m_rect.PtInRect(pt) ? kHover : kNormal);
  // While the tile is disabled or still pressed, state and cursor are left alone; the point only
  // decides whether the move is claimed.
  if (!m_enabled || m_state == kPressed) return m_rect.PtInRect(pt) ? 1 : 0;
  const bool inside = m_rect.PtInRect(pt);
  SetCursorEx(inside ? L"hand" : L"arrow");
  SetState(inside ? kHover : kNormal);
  return inside ? 1 : 0;
}

int CDeviceCtrl::OnControlLButtonDown(unsigned, CPoint pt) {
  if (!m_enabled || !m_rect.PtInRect(pt)) return 0;
  SetState(kPressed);
  SendMessageW(NOTIFY_PRESSED, 0, 0);
  return 1;
}

int CDeviceCtrl::OnControlLButtonUp(unsigned, CPoint pt) {
  if (!m_enabled) return 0;
  const bool wasPressed = m_state == kPressed;
  // Releasing outside ends any press without a click.
  if (!m_rect.PtInRect(pt)) {
    SetState(kNormal);
    return 0;
  }
  SetState(kHover);
  if (wasPressed) SendMessageW(NOTIFY_CLICKED, 0, 0);
  return 1;
}

void CDeviceCtrl::Render(gfx::Graphics& g, int state) {
  const int w = m_rect.Width(), h = m_rect.Height();
  g.SetSmoothingMode(gfx::SmoothingModeAntiAlias);
  const gfx::Color fill = state == kHover || state == kPressed ? Lighter(m_backColor, 18) : m_backColor;
  const gfx::Color pen = state == kHover || state == kPressed ? Manager::GetSelectColor() : Lighter(m_backColor, 30);
  MRender::DrawRoundRectange(g, 1, 1, w - 2, h - 2, 6, fill, 1.0f, pen);
  // In show mode 1, the text line's height plus 12 pixels is kept free below the picture.
  const int textHeight = m_showMode == 1 ? ScaledTextSize(m_fontSize) + 12 : 0;
  if (m_image != nullptr && m_frameWidth > 0 && m_frameHeight > 0) {
    // With fewer frames than states the last frame is reused; a one-frame strip draws frame 0 in
    // every state.
    const int frame = std::min(state, m_frameCount - 1);
    const CRect box(8, 8, w - 8, h - 8 - textHeight);
    // The picture is only ever shrunk: a 64 × 64 frame in a 48 × 40 box gets scale 0.625 and is
    // drawn 40 × 40, centred.
    const double scale = std::min(
        {1.0, static_cast<double>(box.Width()) / m_frameWidth, static_cast<double>(box.Height()) / m_frameHeight});
    const int pw = static_cast<int>(m_frameWidth * scale), ph = static_cast<int>(m_frameHeight * scale);
    if (pw > 0 && ph > 0) {
      // A pressed picture moves 1 pixel right and down.
      const int shift = state == kPressed ? 1 : 0;
      g.DrawImage(
          m_image,
          gfx::Rect(box.left + (box.Width() - pw) / 2 + shift, box.top + (box.Height() - ph) / 2 + shift, pw, ph),
          frame * m_frameWidth, 0, m_frameWidth, m_frameHeight, gfx::UnitPixel);
    }
  }
  // Offline or disabled tiles are darkened by a wash over the whole body.
  if (m_status == 0 || state == kDisabled) {
    gfx::SolidBrush dim{gfx::Color(0x80000000u)};
    g.FillRectangle(&dim, 1, 1, w - 2, h - 2);
  }
}

void CDeviceCtrl::DrawControl(HDC& hdc, CRect) {
  if (!GetUpdate()) {
    PrepareMemDC(hdc, 4);
    HDC mem = GetMemDC();
    if (mem != nullptr) {
      const int w = m_rect.Width(), h = m_rect.Height();
      for (int state = 0; state < 4; ++state) {
        {
          gfx::Graphics g(mem);
          g.TranslateTransform(static_cast<gfx::REAL>(state * w), 0);
          Render(g, state);
        }
        if (m_showMode == 1) {
          const gfx::Color color = state == kDisabled || m_status == 0 ? gfx::Color(0xFF808080u) : m_textColor;
          // The title sits in the bottom strip of each slot, grey when the tile is disabled or
          // offline.
          DrawTitle(mem, CRect(state * w + 4, h - 8 - ScaledTextSize(m_fontSize) - 12, state * w + w - 4, h - 6), color);
        }
      }
    }
  }
  BlitSlot(hdc, m_state);
}

}  // namespace Tessel
