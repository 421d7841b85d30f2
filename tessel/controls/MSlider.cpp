/*
 * Implements a horizontal slider whose value maps linearly onto the thumb's x position over the
 * control's width minus the thumb's width. GetThumbRect turns the value into a position, and
 * ValueAt does the reverse. A press sets m_dragging. Mouse moves while it is set go through
 * MoveTo, which changes the value and notifies. The release clears the flag and sends the final
 * click. Drawing renders into the memory DC only when an update is pending; otherwise it just
 * blits the cached result.
 */
#include "tessel/controls/MSlider.h"

#include <algorithm>

#include "tessel/core/ControlFactory.h"
#include "tessel/core/ImgResInfo.h"
#include "tessel/core/MRender.h"
#include "tessel/core/Notifications.h"
#include "tessel/core/PaintManager.h"

namespace Tessel {

TESSEL_REGISTER_CONTROL(MSlider);

MSlider::MSlider(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, nullptr, visible, enabled, 1) {
  // Two frames in the skin strip: frame 0 is the track and frame 1 the filled part. DrawControl
  // draws the filled part only when the count exceeds one.
  m_frameCount = 2;
}

int MSlider::SetThumbImage(const wchar_t* file) {
  if (m_manager == nullptr || file == nullptr || *file == 0) return 0;
  ImgResInfo* info = m_manager->AddImgResInfo(file, 1);
  if (info == nullptr || info->GetImage() == nullptr) return 0;
  m_thumb = info->GetImage();
  SetUpdate(0, 0);
  if (m_visible) UpdateControl(1);
  return 1;
}

void MSlider::SetThumbSize(int width, int height) {
  // Sizes below 1 become 1.
  m_thumbWidth = std::max(width, 1);
  m_thumbHeight = std::max(height, 1);
  SetUpdate(0, 0);
  if (m_visible) UpdateControl(1);
}

void MSlider::SetRange(int minimum, int maximum) {
  m_min = minimum;
  // A maximum below the minimum is raised to it, so SetRange(5, 2) holds only 5. The current value
  // is then clamped into the new range.
  m_max = std::max(maximum, minimum);
  const int value = std::clamp(m_value, m_min, m_max);
  m_value = value;
  SetUpdate(0, 0);
  if (m_visible) UpdateControl(1);
}

void MSlider::SetProgress(int value) {
  value = std::clamp(value, m_min, m_max);
  if (value == m_value) return;
  m_value = value;
  SetUpdate(0, 0);
  if (m_visible) UpdateControl(0);
}

CRect MSlider::GetThumbRect() const {
  // Example: a control 200 wide with a 30-wide thumb, range 0 to 10 and value 5 gives travel 170
  // and x = left + 170 * 5 / 10 = left + 85. The product is widened to long long before dividing.
  const int travel = std::max(m_rect.Width() - m_thumbWidth, 0);
  const int span = m_max - m_min;
  const int x =
      m_rect.left + (span > 0 ? static_cast<int>(static_cast<long long>(travel) * (m_value - m_min) / span) : 0);
  const int y = m_rect.top + (m_rect.Height() - m_thumbHeight) / 2;
  return CRect(x, y, x + m_thumbWidth, y + m_thumbHeight);
}

int MSlider::ValueAt(int x) const {
  const int travel = m_rect.Width() - m_thumbWidth;
  const int span = m_max - m_min;
  if (travel <= 0 || span <= 0) return m_min;
  // x is taken as the thumb's centre, so half the thumb width comes off before clamping into the
  // travel. With travel 170 and span 10, offset 94 gives (1880 + 170) / 340 = 6, and offset 93
  // gives 5.
  const int offset = std::clamp(x - m_rect.left - m_thumbWidth / 2, 0, travel);
  // Rounded to the nearest value.
  return m_min + static_cast<int>((static_cast<long long>(offset) * span * 2 + travel) / (2LL * travel));
}

void MSlider::MoveTo(int x) {
  const int value = ValueAt(x);
  // NOTIFY_SCROLL goes out only when the value actually moves.
  if (value == m_value) return;
  m_value = value;
  SetUpdate(0, 0);
  if (m_visible) UpdateControl(0);
  SendMessageW(NOTIFY_SCROLL, static_cast<unsigned>(m_value), 0);
}

int MSlider::OnControlMouseMove(unsigned, CPoint pt) {
  if (!m_enabled) return 0;
  // While dragging, the pointer is followed even outside the control, and ValueAt clamps it to the
  // ends.
  if (m_dragging) {
    MoveTo(pt.x);
    return 1;
  }
  const bool inside = m_rect.PtInRect(pt);
  if (inside) plat::SetCursor(plat::LoadCursorW(nullptr, plat::IDC_HAND));
  return inside ? 1 : 0;
}

int MSlider::OnControlLButtonDown(unsigned, CPoint pt) {
  if (!m_enabled || !m_rect.PtInRect(pt)) return 0;
  m_dragging = 1;
  // A press on the thumb keeps the value; a press beside it moves the thumb there.
  if (!GetThumbRect().PtInRect(pt)) MoveTo(pt.x);
  return 1;
}

int MSlider::OnControlLButtonUp(unsigned, CPoint pt) {
  // A release without a press in the control is ignored. Disabling during a drag ends the drag
  // without the final notification.
  if (!m_dragging) return 0;
  m_dragging = 0;
  if (!m_enabled) return 0;
  MoveTo(pt.x);
  SendMessageW(NOTIFY_CLICKED, static_cast<unsigned>(m_value), 0);
  return 1;
}

void MSlider::DrawControl(HDC& hdc, CRect) {
  if (!GetUpdate()) {
    PrepareMemDC(hdc, 1);
    HDC mem = GetMemDC();
    if (mem != nullptr) {
      gfx::Graphics g(mem);
      const int w = m_rect.Width(), h = m_rect.Height();
      CRect thumb = GetThumbRect();
      thumb.OffsetRect(-m_rect.left, -m_rect.top);
      if (m_image != nullptr && m_frameWidth > 0) {
        const int top = (h - m_frameHeight) / 2;
        const CRect track(0, top, w, top + m_frameHeight);
        MRender::DrawImageFrame(g, m_image, track, 0, 0, m_frameWidth, m_frameHeight, 8);
        // The filled part reaches the thumb's centre: a thumb at local x 85 and 30 wide gets frame
        // 1 over 0 to 100.
        const int filled = thumb.left + thumb.Width() / 2;
        if (m_frameCount > 1 && filled > 0) {
          g.SetClip(gfx::Rect(0, top, filled, m_frameHeight));
          MRender::DrawImageFrame(g, m_image, track, m_frameWidth, 0, m_frameWidth, m_frameHeight, 8);
          g.ResetClip();
        }
      }
      if (m_thumb != nullptr) {
        g.DrawImage(m_thumb, gfx::Rect(thumb.left, thumb.top, thumb.Width(), thumb.Height()), 0, 0,
                    static_cast<int>(m_thumb->GetWidth()), static_cast<int>(m_thumb->GetHeight()), gfx::UnitPixel);
      }
      // When disabled, a veil covers the whole control after the thumb is drawn.
      if (!m_enabled) {
        gfx::SolidBrush veil(gfx::Color(0x80000000u));
        g.FillRectangle(&veil, 0, 0, w, h);
      }
    }
  }
  // Blits the memory DC whether or not it was redrawn this time.
  BlitSlot(hdc, 0);
}

}  // namespace Tessel
