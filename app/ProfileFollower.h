// The rule by which the active profile follows the focused application.  When the focus settles
// on an application linked to a profile, that profile becomes active; when it settles on an
// application without a link, the profile that was active before comes back.  Focus that passes
// through several windows within kSettle counts once, at its last window.  The program's own
// windows change nothing (the user may look at the settings of the game's profile).  A profile
// the user chooses himself becomes the one that comes back.
//
// The class only decides: the caller feeds it focus changes with the time they happened, wakes
// it once at the time OnFocus returns (no periodic wake-up) and carries out the switch it asks
// for.  Time comes from the caller, so tests drive it without waiting.
#pragma once

#include <chrono>
#include <optional>
#include <vector>

#include "platform/os/Clock.h"
#include "platform/os/FocusSource.h"
#include "store/ProfileLinks.h"

struct LinkedProfile {
  int profile = 0;
  ProfileLinks links;
};

class ProfileFollower {
 public:
  using time_point = plat::Clock::time_point;
  static constexpr std::chrono::milliseconds kSettle{300};

  // A focus change at now.  Returns the time at which Settle decides.
  time_point OnFocus(const plat::FocusedApp& app, time_point now);
  // Whether a focus change waits for Settle, and until when.
  std::optional<time_point> Deadline() const;
  // The decision once the focus has settled: the profile to make active, or 0 for none (also
  // before the deadline, which then stays).  active: the active profile now; profiles: the
  // profiles with their links, in list order (the first one linked to the application counts).
  int Settle(time_point now, int active, const std::vector<LinkedProfile>& profiles);
  // The user chose a profile himself: it is the one that comes back.
  void OnUserSwitch(int profile);
  // A switch Settle asked for could not be made: nothing counts as followed.
  void Forget();

  // The profile linked to the application, or 0.
  static int LinkedTo(const plat::FocusedApp& app, const std::vector<LinkedProfile>& profiles);

 private:
  std::optional<plat::FocusedApp> m_pending;
  time_point m_deadline{};
  int m_base = 0;       // the profile that comes back; 0: the active one when following starts
  int m_following = 0;  // the linked profile the focus made active, 0 while none
};
