#include "platform/window/WindowTimer.h"

#include <gtest/gtest.h>

#include "tests/platform/window/HeadlessFixture.h"

namespace window_test {
namespace {

using namespace plat;

class WindowTimerTest : public HeadlessTest {
 protected:
  size_t Ticks(HWND w, UINT_PTR id) {
    size_t n = 0;
    for (const Seen& s : Recorder::Get().Of(w, WM_TIMER)) n += s.wParam == id ? 1 : 0;
    return n;
  }
};

TEST_F(WindowTimerTest, TicksFollowTheManualClock) {
  HWND w = Popup(L"t", RECT{0, 0, 10, 10});
  ASSERT_EQ(SetTimer(w, 17, 100, nullptr), 17u);
  Advance(99);
  EXPECT_EQ(Ticks(w, 17), 0u);
  Advance(1);
  EXPECT_EQ(Ticks(w, 17), 1u);
  Advance(250);
  EXPECT_EQ(Ticks(w, 17), 3u);
}

TEST_F(WindowTimerTest, SettingTheSameIdAgainRestartsItAndKillStopsIt) {
  HWND w = Popup(L"t", RECT{0, 0, 10, 10});
  SetTimer(w, 5, 100, nullptr);
  Advance(80);
  EXPECT_EQ(SetTimer(w, 5, 50, nullptr), 5u);  // same id: restarted with the new period
  Advance(49);
  EXPECT_EQ(Ticks(w, 5), 0u);
  Advance(1);
  EXPECT_EQ(Ticks(w, 5), 1u);
  EXPECT_TRUE(KillTimer(w, 5));
  EXPECT_FALSE(KillTimer(w, 5));
  Advance(500);
  EXPECT_EQ(Ticks(w, 5), 1u);
}

TEST_F(WindowTimerTest, AKilledTimerThatWasAlreadyDueDeliversNothing) {
  HWND w = Popup(L"t", RECT{0, 0, 10, 10});
  Pump();
  SetTimer(w, 9, 100, nullptr);
  m_clock.Advance(std::chrono::milliseconds(300));  // due, not yet retrieved
  KillTimer(w, 9);
  Pump();
  EXPECT_EQ(Ticks(w, 9), 0u);
}

TEST_F(WindowTimerTest, ThreadTimersCallTheirProcedureAndDieWithTheWindow) {
  static int calls = 0;
  calls = 0;
  const UINT_PTR id = SetTimer(nullptr, 0, 30, [](HWND, UINT, UINT_PTR, DWORD) { ++calls; });
  ASSERT_NE(id, 0u);
  Advance(95);
  EXPECT_EQ(calls, 3);
  KillTimer(nullptr, id);
  HWND w = Popup(L"t", RECT{0, 0, 10, 10});
  SetTimer(w, 1, 10, nullptr);
  DestroyWindow(w);
  Advance(100);
  EXPECT_EQ(Ticks(w, 1), 0u);
}

}  // namespace
}  // namespace window_test
