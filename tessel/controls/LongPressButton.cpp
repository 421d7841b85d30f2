/*
 * Runs a button's hold-to-repeat cycle with two manager timers. A press arms the delay timer. Its
 * first tick swaps it for the repeat timer, and every tick from then on sends NOTIFY_REPEAT.
 * m_phase records which timer is live. Stop kills both timers and returns to idle; release,
 * disabling, hiding and any tick that finds the button no longer pressed all go through it.
 */
#include "tessel/controls/LongPressButton.h"

#include <algorithm>

#include "tessel/core/ControlFactory.h"
#include "tessel/core/Notifications.h"
#include "tessel/core/PaintManager.h"

namespace Tessel {

TESSEL_REGISTER_CONTROL(LongPressButton);

namespace {
constexpr unsigned kDelayTimer = 1;
constexpr unsigned kRepeatTimer = 2;
}  // namespace

LongPressButton::LongPressButton(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible)
    : MButton(parent, id, rect, title, visible, 1) {}

LongPressButton::~LongPressButton() = default;

void LongPressButton::SetRepeatTiming(unsigned delayMs, unsigned repeatMs) {
  // Both intervals are clamped to at least 1 ms, so SetRepeatTiming(0, 0) stores 1 and 1; timers
  // already running are not restarted.
  m_delay = std::max(delayMs, 1u);
  m_repeat = std::max(repeatMs, 1u);
}

void LongPressButton::Stop() {
  // Both ids are killed whatever the phase, so callers need not know which timer is live.
  if (m_manager != nullptr) {
    m_manager->KillTimer(this, kDelayTimer);
    m_manager->KillTimer(this, kRepeatTimer);
  }
  m_phase = 0;
}

int LongPressButton::OnControlLButtonDown(unsigned flags, CPoint pt) {
  // Only a press the base class accepts arms the timer. Any earlier cycle is stopped first, so a
  // second press restarts the delay instead of stacking timers.
  if (!MButton::OnControlLButtonDown(flags, pt)) return 0;
  Stop();
  // With no manager, or a refused timer, the press still counts but m_phase stays 0, and the
  // control acts as a plain button.
  if (m_manager != nullptr && m_manager->SetTimer(this, kDelayTimer, m_delay)) m_phase = 1;
  return 1;
}

int LongPressButton::OnControlLButtonUp(unsigned flags, CPoint pt) {
  // Stopping before the base handles the release ends repeating even when the release lands
  // outside the rect.
  Stop();
  return MButton::OnControlLButtonUp(flags, pt);
}

int LongPressButton::OnControlTimer() {
  // A stray tick after the cycle ended, or after the state left kPressed, ends the cycle and sends
  // nothing.
  if (m_phase == 0 || m_state != kPressed || !m_enabled || !m_visible) {
    Stop();
    return 0;
  }
  // On the first tick the delay timer is replaced by the repeat timer, and this tick already sends
  // a repeat. With the defaults, repeats come at about 400, 500, 600 ms after the press.
  if (m_phase == 1) {
    m_manager->KillTimer(this, kDelayTimer);
    if (!m_manager->SetTimer(this, kRepeatTimer, m_repeat)) {
      // If the repeat timer is refused, the cycle drops back to idle without notifying.
      m_phase = 0;
      return 0;
    }
    m_phase = 2;
  }
  SendMessageW(NOTIFY_REPEAT, 0, 0);
  return 1;
}

void LongPressButton::SetControlEnabled(int enabled) {
  // The cycle is stopped before the base resets m_state for the new enabled flag.
  if (!enabled) Stop();
  MButton::SetControlEnabled(enabled);
}

void LongPressButton::SetControlVisible(int visible) {
  if (!visible) {
    Stop();
    // The state is assigned directly, because ChangeState would redraw while m_visible is still
    // set. This way the button does not reappear pressed or hovered.
    if (m_state == kPressed || m_state == kHover) m_state = m_enabled ? kNormal : kDisabled;
  }
  MButton::SetControlVisible(visible);
}

}  // namespace Tessel
