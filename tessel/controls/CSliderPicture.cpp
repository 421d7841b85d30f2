/*
 * Shows one frame of an image strip and can slide to another frame. SetPicture either switches at
 * once or records a start time and joins the manager's timer. Each timer tick then turns the
 * elapsed time into progress from 0 to 1000 over kSlideMs, until the slide ends and the timer
 * stops. DrawControl paints the old and new frames side by side, offset by that progress.
 */
#include "tessel/controls/CSliderPicture.h"

#include <algorithm>

#include "platform/os/Clock.h"
#include "tessel/core/ControlFactory.h"
#include "tessel/core/PaintManager.h"

namespace Tessel {

TESSEL_REGISTER_CONTROL(CSliderPicture);

CSliderPicture::CSliderPicture(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, nullptr, visible, enabled, 1) {
  m_frameCount = 1;
}

int CSliderPicture::SetPicture(int index, int animate) {
  if (index < 0 || index >= m_frameCount) return 0;
  // Asking for the picture already shown, with no slide running, does nothing but still reports
  // success.
  if (index == m_target && !m_sliding) return 1;
  // A new choice during a slide starts from the picture that slide was heading for.
  m_from = m_target;
  m_target = index;
  // Animation needs a running manager timer; without one, or when animate is 0, the picture
  // switches at once.
  if (animate && m_manager != nullptr && m_manager->GetMTimerID() != 0) {
    m_sliding = 1;
    m_progress = 0;
    m_start = plat::CurrentClock().Now();
    SetRunTimer(1);
    AddMTimer();
  } else {
    m_sliding = 0;
    m_progress = 1000;
    // Setting m_from to the new picture leaves no pending slide behind.
    m_from = index;
  }
  SetUpdate(0, 0);
  if (m_visible) UpdateControl(0);
  return 1;
}

int CSliderPicture::OnControlTimer() {
  if (!m_sliding) return 0;
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(plat::CurrentClock().Now() - m_start).count();
  // Progress is clamped to 1000; for example, half of kSlideMs elapsed gives 500.
  m_progress = static_cast<int>(std::clamp<long long>(elapsed * 1000 / kSlideMs, 0, 1000));
  if (m_progress >= 1000) {
    m_sliding = 0;
    m_from = m_target;
    SetRunTimer(0);
  }
  SetUpdate(0, 0);
  UpdateControl(0);
  return 1;
}

void CSliderPicture::DrawControl(HDC& hdc, CRect) {
  if (!GetUpdate()) {
    PrepareMemDC(hdc, 1);
    HDC mem = GetMemDC();
    if (mem != nullptr && m_image != nullptr && m_frameWidth > 0) {
      const int w = m_rect.Width(), h = m_rect.Height();
      gfx::Graphics g(mem);
      auto draw = [&](int frame, int x) {
        g.DrawImage(m_image, gfx::Rect(x, 0, w, h), frame * m_frameWidth, 0, m_frameWidth, m_frameHeight,
                    gfx::UnitPixel);
      };
      if (!m_sliding || m_from == m_target) {
        draw(m_target, 0);
      } else {
        // Moving to a later picture slides the strip to the left, to an earlier one to the right.
        const int shift = w * m_progress / 1000;
        const int dir = m_target > m_from ? 1 : -1;
        draw(m_from, -dir * shift);
        draw(m_target, dir * (w - shift));
      }
    }
  }
  BlitSlot(hdc, 0);
}

}  // namespace Tessel
