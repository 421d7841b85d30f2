#include "tessel/core/CMTimer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "platform/os/MultimediaTimer.h"

namespace {

using namespace std::chrono_literals;
using Tessel::CMTimer;

// Records every call in order: "id" for OnMTimer(id), "id:name" for OnMTimer(id, name).
class RecordingTimer : public CMTimer {
 public:
  // Killing all timers before the members are destroyed means no callback can record into a mutex
  // or vector that is already gone.
  ~RecordingTimer() override { KillTimer(); }

  void OnMTimer(unsigned timerId) override { Record(std::to_wstring(timerId)); }
  void OnMTimer(unsigned timerId, plat::CString name) override { Record(std::to_wstring(timerId) + L":" + name); }

  // Waits at most 10 s and returns false on timeout, so a stalled timer fails the assertion
  // instead of hanging the test.
  bool WaitForCalls(std::size_t n) {
    std::unique_lock<std::mutex> guard(m_callsLock);
    return m_changed.wait_for(guard, 10s, [&] { return m_calls.size() >= n; });
  }
  // Returns a copy taken under the lock, so callers can read it while ticks keep arriving.
  std::vector<std::wstring> Calls() {
    std::lock_guard<std::mutex> guard(m_callsLock);
    return m_calls;
  }

 private:
  void Record(std::wstring call) {
    std::lock_guard<std::mutex> guard(m_callsLock);
    m_calls.push_back(std::move(call));
    // Notifying while the lock is held wakes WaitForCalls to recheck the size.
    m_changed.notify_all();
  }
  std::mutex m_callsLock;
  std::condition_variable m_changed;
  std::vector<std::wstring> m_calls;
};

TEST(CMTimer, ApplicationFlagAddsTheNamedCallAfterThePlainOne) {
  struct Case {
    int appFlag;
    bool named;
  } cases[] = {{1, true}, {0, false}};
  for (const Case& c : cases) {
    RecordingTimer timer;
    unsigned id = timer.SetTimer(1, L"gif", c.appFlag);
    ASSERT_NE(id, 0u);
    // Six calls cover three ticks with the named call and six ticks without it.
    ASSERT_TRUE(timer.WaitForCalls(6));
    timer.KillTimer(id);
    auto calls = timer.Calls();
    const std::wstring plain = std::to_wstring(id), named = plain + L":gif";
    for (std::size_t i = 0; i + 1 < calls.size(); ++i) {
      // With the flag, even entries are the plain call and odd entries the named one; without it,
      // every entry is the plain call.
      if (c.named) {
        // Every tick: the plain call, then the named one.
        EXPECT_EQ(calls[i], i % 2 == 0 ? plain : named) << i;
      } else {
        EXPECT_EQ(calls[i], plain) << i;
      }
    }
  }
}

TEST(CMTimer, RecordsAndKillByName) {
  RecordingTimer timer;
  // a and b share the name "anim"; only b has the application flag.
  unsigned a = timer.SetTimer(1000, L"anim");
  unsigned b = timer.SetTimer(1000, L"anim", 1);
  unsigned c = timer.SetTimer(1000, L"other");
  EXPECT_EQ(timer.GetTimerIsRun(a), 1);
  EXPECT_EQ(timer.GetTimerIsRun(L"other"), 1);
  EXPECT_EQ(timer.IsAppTimer(b), 1);
  EXPECT_EQ(timer.IsAppTimer(a), 0);
  EXPECT_EQ(timer.GetTimerName(c), L"other");

  // Killing by name stops only the first timer of that name, a, and returns 2 even for an unknown
  // name, so this return value does not signal a match.
  EXPECT_EQ(timer.KillTimer(L"anim"), 2);  // the first of the two only
  EXPECT_EQ(timer.GetTimerIsRun(a), 0);
  EXPECT_EQ(timer.GetTimerIsRun(b), 1);
  EXPECT_EQ(timer.KillTimer(L"missing"), 2);
  // Killing by id returns 1, even for the unknown id 12345.
  EXPECT_EQ(timer.KillTimer(c), 1);
  EXPECT_EQ(timer.KillTimer(12345u), 1);
  // After its kill, the timer's id has an empty name and no application flag.
  EXPECT_EQ(timer.GetTimerName(c), L"");
  EXPECT_EQ(timer.IsAppTimer(c), 0);
  // KillTimer with no id stops the rest, including b, so no "anim" timer runs.
  timer.KillTimer();
  EXPECT_EQ(timer.GetTimerIsRun(L"anim"), 0);
}

TEST(CMTimer, GetMTimerFindsTheLiveOwnerOnly) {
  unsigned id;
  {
    RecordingTimer timer;
    id = timer.SetTimer(1000, L"x");
    // GetMTimer maps an id to its owner only while the owner lives; after the destructor it
    // returns nullptr, and id 0 never maps.
    EXPECT_EQ(CMTimer::GetMTimer(id), &timer);
  }
  EXPECT_EQ(CMTimer::GetMTimer(id), nullptr);
  EXPECT_EQ(CMTimer::GetMTimer(0), nullptr);
}

TEST(CMTimer, ResolutionIsRaisedOnceForTheProcess) {
  // m_bIsTmierOK is shared by the whole process, so the request counter grows only if no earlier
  // test has raised the resolution already.
  const bool first = CMTimer::m_bIsTmierOK == 0;
  const int before = plat::TimerPeriodRequests();
  RecordingTimer a, b;
  a.SetTimer(1000, L"a");
  b.SetTimer(1000, L"b");
  a.SetTimer(1000, L"c");
  // Three SetTimer calls on two objects add at most one request, and afterwards the flag is 1 and
  // the accuracy 1 ms.
  EXPECT_EQ(plat::TimerPeriodRequests(), before + (first ? 1 : 0));
  EXPECT_EQ(CMTimer::m_bIsTmierOK, 1);
  EXPECT_EQ(CMTimer::m_uAccuracy, 1u);
}

TEST(CMTimer, NoTickAfterKillTimerReturns) {
  RecordingTimer timer, witness;
  // A 1 ms timer; the witness's five ticks let time pass after the kill, during which the killed
  // timer's count must not grow.
  unsigned id = timer.SetTimer(1, L"t");
  ASSERT_TRUE(timer.WaitForCalls(2));
  timer.KillTimer(id);
  const std::size_t atKill = timer.Calls().size();
  witness.SetTimer(1, L"w");
  ASSERT_TRUE(witness.WaitForCalls(5));
  EXPECT_EQ(timer.Calls().size(), atKill);
}

}  // namespace
