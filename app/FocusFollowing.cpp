// Feeding the focus source's changes to the switching rule and carrying out its decisions.
#include "app/FocusFollowing.h"

#include <algorithm>
#include <chrono>

#include "platform/window/WindowTimer.h"

// The timer window and id are kept for the object's life; with a null window no timer is ever set
// or killed, so nothing settles.
FocusFollowing::FocusFollowing(Host host, plat::HWND timerWindow, unsigned timerId)
    : m_host(std::move(host)), m_window(timerWindow), m_timer_id(timerId) {}

FocusFollowing::~FocusFollowing() { Stop(); }

// Any earlier source is stopped first. The callback captures this, which is why the destructor
// calls Stop. A source that fails to start is dropped, so m_source is set only while running.
bool FocusFollowing::Start(std::unique_ptr<plat::FocusSource> source) {
  Stop();
  if (source == nullptr) return false;
  m_source = std::move(source);
  m_running = m_source->Start([this](const plat::FocusedApp& app) { OnFocus(app); });
  if (!m_running) m_source.reset();
  return m_running;
}

void FocusFollowing::Stop() {
  if (m_source) m_source->Stop();
  m_source.reset();
  m_running = false;
  // A settle armed for the old source must not fire after it.
  if (m_window != nullptr) plat::KillTimer(m_window, m_timer_id);
}

std::vector<plat::OpenWindow> FocusFollowing::ListWindows() {
  return m_source ? m_source->ListWindows() : std::vector<plat::OpenWindow>{};
}

void FocusFollowing::OnFocus(const plat::FocusedApp& app) {
  // Kept for switchTo, which reports the app that caused the switch.
  m_last = app;
  Arm(m_follower.OnFocus(app, plat::CurrentClock().Now()));
}

void FocusFollowing::Arm(plat::Clock::time_point deadline) {
  if (m_window == nullptr) return;
  // Rounded up so the timer never fires before the deadline, with a floor of 1 ms: a deadline 0.2
  // ms ahead or already passed gives 1.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - plat::CurrentClock().Now()).count();
  plat::SetTimer(m_window, m_timer_id, static_cast<unsigned>(std::max<long long>(left, 1)), nullptr);
}

// The timer is killed at once, so each arm fires at most once. An early wake re-arms for the rest
// of the wait. Missing host hooks count as active profile 0 and no linked profiles. A result of 0
// means there is no switch to make.
void FocusFollowing::OnTimer() {
  if (m_window != nullptr) plat::KillTimer(m_window, m_timer_id);
  const auto now = plat::CurrentClock().Now();
  const auto deadline = m_follower.Deadline();
  if (!deadline) return;
  if (now < *deadline) {
    Arm(*deadline);
    return;
  }
  const int active = m_host.activeProfile ? m_host.activeProfile() : 0;
  const int profile = m_follower.Settle(now, active, m_host.profiles ? m_host.profiles() : std::vector<LinkedProfile>{});
  if (profile == 0) return;
  // Without a mouse to take it the profile stays: the mouse's own settings would otherwise be
  // read into the new profile when it comes back.
  if (m_host.canSwitch && !m_host.canSwitch()) {
    m_follower.Forget();
    return;
  }
  if (m_host.switchTo) m_host.switchTo(profile, m_last);
}
