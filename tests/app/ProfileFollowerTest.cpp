// The rule by which the active profile follows the focused application, as a table of focus
// sequences with the profile each settling asks for.
#include "app/ProfileFollower.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using std::chrono::milliseconds;

plat::FocusedApp App(const wchar_t* className, const wchar_t* executable = L"") {
  plat::FocusedApp app;
  app.className = className;
  app.instance = className;
  app.executable = executable;
  return app;
}

plat::FocusedApp Own() {
  plat::FocusedApp app = App(L"orvek-driver");
  app.own = true;
  return app;
}

// One step: the focus moves to app after `after` ms; a step with settle true then waits for the
// deadline and expects the switch (0: none).
struct Step {
  plat::FocusedApp app;
  int after = 0;
  bool settle = true;
  int expect = 0;
};

struct Case {
  const char* name;
  int active;  // the active profile at the start
  std::vector<Step> steps;
};

// Profile 2: the game (by class) and the launcher (by executable); profile 3: the editor;
// profile 1: the browser.
std::vector<LinkedProfile> Links() {
  return {{1, ProfileLinks::Parse(L"Firefox")},
          {2, ProfileLinks::Parse(L"steam_app_730;launcher.bin")},
          {3, ProfileLinks::Parse(L"Blender")},
          {4, ProfileLinks()}};
}

TEST(ProfileFollowerTest, SwitchesAsTheFocusSettles) {
  const Case cases[] = {
      {"linked, then unlinked brings the earlier profile back",
       1,
       {{App(L"steam_app_730"), 10, true, 2}, {App(L"xterm"), 10, true, 1}}},
      {"an unlinked application alone switches nothing", 4, {{App(L"xterm"), 10, true, 0}}},
      {"from one linked application to another, then back to the first profile",
       4,
       {{App(L"Blender"), 10, true, 3}, {App(L"steam_app_730"), 10, true, 2}, {App(L"xterm"), 10, true, 4}}},
      {"flicker through several windows switches once, to the last",
       4,
       {{App(L"Blender"), 0, false}, {App(L"xterm"), 50, false}, {App(L"steam_app_730"), 50, true, 2}}},
      {"flicker that ends where it began switches nothing",
       4,
       {{App(L"xterm"), 0, true, 0}, {App(L"Blender"), 100, false}, {App(L"xterm"), 100, true, 0}}},
      {"two applications linked to one profile: moving between them switches once",
       4,
       {{App(L"steam_app_730"), 10, true, 2},
        {App(L"other", L"launcher.bin"), 10, true, 0},
        {App(L"xterm"), 10, true, 4}}},
      {"a link to the active profile switches nothing, neither there nor back",
       3,
       {{App(L"blender"), 10, true, 0}, {App(L"xterm"), 10, true, 0}}},
      {"the program's own window keeps the followed profile",
       1,
       {{App(L"steam_app_730"), 10, true, 2}, {Own(), 10, true, 0}, {App(L"xterm"), 10, true, 1}}},
      {"no focused window counts as an unlinked application",
       1,
       {{App(L"Firefox"), 10, true, 0}, {App(L"steam_app_730"), 10, true, 2}, {App(L""), 10, true, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProfileFollower follower;
    int active = c.active;
    plat::Clock::time_point now{};
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      SCOPED_TRACE(i);
      const Step& s = c.steps[i];
      now += milliseconds(s.after);
      const auto deadline = follower.OnFocus(s.app, now);
      EXPECT_EQ(deadline, now + ProfileFollower::kSettle);
      // Before the deadline nothing is decided and the wait stays.
      EXPECT_EQ(follower.Settle(now + ProfileFollower::kSettle - milliseconds(1), active, Links()), 0);
      ASSERT_TRUE(follower.Deadline().has_value());
      if (!s.settle) continue;
      now = deadline;
      const int asked = follower.Settle(now, active, Links());
      EXPECT_EQ(asked, s.expect);
      EXPECT_FALSE(follower.Deadline().has_value());
      if (asked != 0) active = asked;
    }
  }
}

TEST(ProfileFollowerTest, AProfileTheUserPicksIsTheOneThatComesBack) {
  ProfileFollower follower;
  plat::Clock::time_point now{};
  follower.OnFocus(App(L"Blender"), now);
  now += ProfileFollower::kSettle;
  ASSERT_EQ(follower.Settle(now, 1, Links()), 3);
  follower.OnUserSwitch(4);  // picked in the popup while the editor has the focus
  follower.OnFocus(App(L"xterm"), now);
  now += ProfileFollower::kSettle;
  EXPECT_EQ(follower.Settle(now, 4, Links()), 0);
  follower.OnFocus(App(L"Blender"), now);
  now += ProfileFollower::kSettle;
  EXPECT_EQ(follower.Settle(now, 4, Links()), 3);
  follower.OnFocus(App(L"xterm"), now);
  now += ProfileFollower::kSettle;
  EXPECT_EQ(follower.Settle(now, 3, Links()), 4);
}

}  // namespace
