/*
 * Draws an MButton with its icon and, for upgrade status 1 or 2, a round badge at the top right of
 * each state slot.
 */
#include "tessel/controls/UpgradeButton.h"

#include <algorithm>

#include "tessel/core/ControlFactory.h"
#include "tessel/core/Manager.h"

namespace Tessel {

TESSEL_REGISTER_CONTROL(UpgradeButton);

void DrawButtonIcon(HDC& dc, const MButton& button, int state, int slotX) {
  gfx::Image* icon = button.GetIconImage();
  const int w = button.GetIconFrameWidth(), h = button.GetIconHeight();
  if (icon == nullptr || w <= 0 || h <= 0) return;
  // Example: state 2 with a two-frame strip uses frame 1.
  const int frame = std::min(state % 4, button.GetIconFrameCount() - 1);
  // While pressed, the icon moves one pixel right and one down.
  const int shift = state % 4 == MButton::kPressed ? 1 : 0;
  const int y = (button.GetRect().Height() - h) / 2 + shift;
  gfx::Graphics g(dc);
  g.DrawImage(icon, gfx::Rect(slotX + 8 + shift, y, w, h), frame * w, 0, w, h, gfx::UnitPixel);
}

UpgradeButton::UpgradeButton(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible, int enabled)
    : MButton(parent, id, rect, title, visible, enabled) {}

void UpgradeButton::SetUpgradeStatus(int status) {
  // The same status returns without a repaint.
  if (status == m_status) return;
  m_status = status;
  SetUpdate(0, 0);
  UpdateControl(1);
}

void UpgradeButton::DrawState(HDC& dc, int state, int slotX) {
  MButton::DrawState(dc, state, slotX);
  DrawButtonIcon(dc, *this, state, slotX);
  if (m_status != 1 && m_status != 2) return;
  gfx::Graphics g(dc);
  g.SetSmoothingMode(gfx::SmoothingModeAntiAlias);
  gfx::SolidBrush badge(m_status == 1 ? gfx::Color(kAvailableColor) : Manager::GetSelectColor());
  // The badge diameter is a quarter of the height, kept within 6 ... 10: height 32 gives 8, height
  // 20 gives 6.
  const int d = std::clamp(m_rect.Height() / 4, 6, 10);
  g.FillEllipse(&badge, slotX + m_rect.Width() - d - 3, 3, d, d);
}

}  // namespace Tessel
