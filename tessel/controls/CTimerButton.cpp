/*
 * Lets an MButton click itself from a manager timer, either once or repeatedly. The running flag
 * gates each tick, and a user click or disabling the button stops the timer.
 */
#include "tessel/controls/CTimerButton.h"

#include "tessel/core/ControlFactory.h"
#include "tessel/core/Notifications.h"
#include "tessel/core/PaintManager.h"

namespace Tessel {

TESSEL_REGISTER_CONTROL(CTimerButton);

namespace {
constexpr unsigned kClickTimer = 1;
}  // namespace

CTimerButton::CTimerButton(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible, int enabled)
    : MButton(parent, id, rect, title, visible, enabled) {}

int CTimerButton::StartClickTimer(unsigned ms, int repeat) {
  // Any earlier timer is stopped first, so a restart begins a fresh interval and a failed start
  // leaves no timer running.
  StopClickTimer();
  if (m_manager == nullptr || !m_enabled || ms == 0) return 0;
  if (!m_manager->SetTimer(this, kClickTimer, ms)) return 0;
  m_running = 1;
  m_repeat = repeat ? 1 : 0;
  return 1;
}

void CTimerButton::StopClickTimer() {
  if (m_manager != nullptr) m_manager->KillTimer(this, kClickTimer);
  m_running = 0;
}

int CTimerButton::OnControlTimer() {
  if (!m_running) return 0;
  // The timer is stopped before sending, so a handler that starts it again keeps it running.
  if (!m_repeat) StopClickTimer();
  SendMessageW(NOTIFY_CLICKED, 0, 0);
  return 1;
}

int CTimerButton::OnControlLButtonUp(unsigned flags, CPoint pt) {
  // The state is read before the base class handles the release.
  const int previous = m_state;
  const int r = MButton::OnControlLButtonUp(flags, pt);
  // The user clicked first: a one-shot timer has nothing left to do.
  if (r && previous == kPressed && !m_repeat) StopClickTimer();
  return r;
}

void CTimerButton::SetControlEnabled(int enabled) {
  if (!enabled) StopClickTimer();
  MButton::SetControlEnabled(enabled);
}

}  // namespace Tessel
