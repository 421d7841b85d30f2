// Profiles following the focused application while the program runs (also hidden in the tray):
// the focus source reports changes, ProfileFollower decides once the focus has settled, and the
// main window carries out the switch the same way as a pick in the profile popup.  The settling
// is one window timer armed per focus change; nothing runs while the focus stays.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "app/ProfileFollower.h"
#include "platform/window/Messages.h"
#include "platform/os/FocusSource.h"

class FocusFollowing {
 public:
  struct Host {
    std::function<int()> activeProfile;
    std::function<std::vector<LinkedProfile>()> profiles;
    // Whether a switch may be made now (a mouse is connected to take it).
    std::function<bool()> canSwitch;
    // Makes the profile active because app got the focus.
    std::function<void(int profile, const plat::FocusedApp& app)> switchTo;
  };

  // timerWindow and timerId: the window timer that wakes the settling.
  FocusFollowing(Host host, plat::HWND timerWindow, unsigned timerId);
  ~FocusFollowing();
  FocusFollowing(const FocusFollowing&) = delete;
  FocusFollowing& operator=(const FocusFollowing&) = delete;

  // False (and nothing followed) when the source is null or cannot watch the desktop.
  bool Start(std::unique_ptr<plat::FocusSource> source);
  void Stop();
  bool Running() const { return m_running; }

  // The window timer fired.
  void OnTimer();
  // The user chose the profile himself.
  void OnUserSwitch(int profile) { m_follower.OnUserSwitch(profile); }
  // Other programs' open windows, for linking; empty without a source.
  std::vector<plat::OpenWindow> ListWindows();

 private:
  void OnFocus(const plat::FocusedApp& app);
  void Arm(plat::Clock::time_point deadline);

  Host m_host;
  plat::HWND m_window;
  unsigned m_timer_id;
  std::unique_ptr<plat::FocusSource> m_source;
  ProfileFollower m_follower;
  plat::FocusedApp m_last;
  bool m_running = false;
};
