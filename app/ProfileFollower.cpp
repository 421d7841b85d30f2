// The switching rule of profiles that follow the focused application.
#include "app/ProfileFollower.h"

ProfileFollower::time_point ProfileFollower::OnFocus(const plat::FocusedApp& app, time_point now) {
  m_pending = app;
  // A later focus change overwrites the pending one and pushes the deadline back, so only the last
  // window of a quick sequence is judged.
  m_deadline = now + kSettle;
  return m_deadline;
}

std::optional<ProfileFollower::time_point> ProfileFollower::Deadline() const {
  if (!m_pending) return std::nullopt;
  return m_deadline;
}

int ProfileFollower::LinkedTo(const plat::FocusedApp& app, const std::vector<LinkedProfile>& profiles) {
  for (const LinkedProfile& p : profiles) {
    for (const std::wstring* name : {&app.className, &app.instance, &app.executable}) {
      // Profiles are tried in list order, each against class name, instance and executable; ids of
      // 0 or below and empty names never match.
      if (p.profile > 0 && !name->empty() && p.links.Has(*name)) return p.profile;
    }
  }
  return 0;
}

int ProfileFollower::Settle(time_point now, int active, const std::vector<LinkedProfile>& profiles) {
  if (!m_pending || now < m_deadline) return 0;
  const plat::FocusedApp app = *m_pending;
  m_pending.reset();
  if (app.own) return 0;
  if (const int linked = LinkedTo(app, profiles); linked != 0) {
    // The base is taken only when following starts: active 3, then apps linked to 5 and 7, then an
    // unlinked app brings back 3.
    if (m_following == 0) m_base = active;
    m_following = linked;
    return linked != active ? linked : 0;
  }
  if (m_following == 0) return 0;
  m_following = 0;
  return m_base > 0 && m_base != active ? m_base : 0;
}

void ProfileFollower::OnUserSwitch(int profile) {
  m_base = profile;
  m_following = 0;
}

void ProfileFollower::Forget() { m_following = 0; }
