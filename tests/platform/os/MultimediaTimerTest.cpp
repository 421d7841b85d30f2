/*
 * Tests the timeSetEvent family: timers whose callbacks run on another thread and get the user
 * value back as a pointer to a test object. The helper structs count ticks under a mutex and
 * condition variable, so a test can wait up to 10 s for a given count instead of sleeping. A
 * stopped timer cannot be shown by waiting for something, so tests start a second "witness" timer
 * and let it tick several times. That gives a timer that is still alive time to move. Kill must
 * wait for a callback that is running, yet a callback may kill its own timer.
 */
#include "platform/os/MultimediaTimer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Counts ticks and lets a test wait for the n-th one.
struct TickCounter {
  std::mutex lock;
  std::condition_variable changed;
  // Guarded by lock, like thread; written by the timer thread and read by the test thread.
  int ticks = 0;
  // Thread of the most recent tick, compared with the test's own thread.
  std::thread::id thread;

  // The user argument carries the TickCounter pointer packed by User(); notifying while the lock
  // is held wakes every WaitFor.
  static void Callback(plat::UINT, plat::UINT, plat::DWORD_PTR user, plat::DWORD_PTR, plat::DWORD_PTR) {
    auto* self = reinterpret_cast<TickCounter*>(user);
    std::lock_guard<std::mutex> guard(self->lock);
    ++self->ticks;
    self->thread = std::this_thread::get_id();
    self->changed.notify_all();
  }
  bool WaitFor(int n) {
    std::unique_lock<std::mutex> guard(lock);
    // Returns false after 10 s without reaching n, so a timer that never fires fails its assertion
    // instead of hanging the test.
    return changed.wait_for(guard, 10s, [&] { return ticks >= n; });
  }
  int Ticks() {
    std::lock_guard<std::mutex> guard(lock);
    return ticks;
  }
};

// Packs an object pointer into the DWORD_PTR user argument that each callback casts back.
plat::DWORD_PTR User(void* p) { return reinterpret_cast<plat::DWORD_PTR>(p); }

TEST(MultimediaTimer, PeriodicTimerTicksOffTheCallingThreadUntilKilled) {
  TickCounter counter;
  plat::UINT id = plat::timeSetEvent(1, 1, &TickCounter::Callback, User(&counter), plat::TIME_PERIODIC);
  ASSERT_NE(id, 0u);
  ASSERT_TRUE(counter.WaitFor(3));
  EXPECT_NE(counter.thread, std::this_thread::get_id());
  EXPECT_EQ(plat::timeKillEvent(id), plat::TIMERR_NOERROR);
  // The count at the moment kill returned; no tick may follow it.
  int atKill = counter.Ticks();

  // Let another timer tick a few times: the killed one must not have moved meanwhile.
  TickCounter witness;
  plat::UINT other = plat::timeSetEvent(1, 1, &TickCounter::Callback, User(&witness), plat::TIME_PERIODIC);
  ASSERT_TRUE(witness.WaitFor(5));
  plat::timeKillEvent(other);
  EXPECT_EQ(counter.Ticks(), atKill);
  // A second kill of the same id is rejected, so the timer is no longer known.
  EXPECT_EQ(plat::timeKillEvent(id), plat::MMSYSERR_INVALPARAM);
}

TEST(MultimediaTimer, OneShotTicksOnceAndBadArgumentsGiveNoTimer) {
  TickCounter once, witness;
  ASSERT_NE(plat::timeSetEvent(1, 1, &TickCounter::Callback, User(&once), plat::TIME_ONESHOT), 0u);
  plat::UINT other = plat::timeSetEvent(1, 1, &TickCounter::Callback, User(&witness), plat::TIME_PERIODIC);
  ASSERT_TRUE(once.WaitFor(1));
  ASSERT_TRUE(witness.WaitFor(5));
  plat::timeKillEvent(other);
  // Five witness ticks of 1 ms leave a one-shot timer that wrongly repeats time to tick again.
  EXPECT_EQ(once.Ticks(), 1);
  // A zero delay gives no timer (id 0), and so does a null callback.
  EXPECT_EQ(plat::timeSetEvent(0, 1, &TickCounter::Callback, 0, plat::TIME_PERIODIC), 0u);
  EXPECT_EQ(plat::timeSetEvent(10, 1, nullptr, 0, plat::TIME_PERIODIC), 0u);
}

// A callback that stays inside until released; killing from another thread must wait for it.
struct BlockingTick {
  std::mutex lock;
  std::condition_variable changed;
  bool inside = false;
  bool release = false;
  // Atomic because the killer thread sets it without holding lock.
  std::atomic<bool> killReturned{false};
  bool killReturnedWhileInside = false;

  static void Callback(plat::UINT, plat::UINT, plat::DWORD_PTR user, plat::DWORD_PTR, plat::DWORD_PTR) {
    auto* self = reinterpret_cast<BlockingTick*>(user);
    std::unique_lock<std::mutex> guard(self->lock);
    // After release, any further tick returns at once instead of blocking again.
    if (self->release) return;
    self->inside = true;
    self->changed.notify_all();
    self->changed.wait(guard, [&] { return self->release; });
    // If kill had returned before this callback finished, killReturned would already be true at
    // this point.
    self->killReturnedWhileInside = self->killReturned;
  }
};

TEST(MultimediaTimer, KillWaitsForARunningCallback) {
  BlockingTick tick;
  plat::UINT id = plat::timeSetEvent(1, 1, &BlockingTick::Callback, User(&tick), plat::TIME_PERIODIC);
  {
    std::unique_lock<std::mutex> guard(tick.lock);
    // The kill starts only once a callback is known to be inside and blocked.
    ASSERT_TRUE(tick.changed.wait_for(guard, 10s, [&] { return tick.inside; }));
  }
  std::thread killer([&] {
    plat::timeKillEvent(id);
    tick.killReturned = true;
  });
  // Give a wrong kill the time to return early; a correct one stays blocked.
  std::this_thread::sleep_for(20ms);
  {
    std::lock_guard<std::mutex> guard(tick.lock);
    tick.release = true;
    tick.changed.notify_all();
  }
  killer.join();
  // The callback saw killReturned still false, so kill did not return while it was running.
  EXPECT_FALSE(tick.killReturnedWhileInside);
}

struct SelfKill {
  std::atomic<plat::UINT> id{0};
  std::atomic<int> ticks{0};
  static void Callback(plat::UINT timerId, plat::UINT, plat::DWORD_PTR user, plat::DWORD_PTR, plat::DWORD_PTR) {
    auto* self = reinterpret_cast<SelfKill*>(user);
    ++self->ticks;
    plat::timeKillEvent(timerId);  // from inside its own tick: must not wait for itself
  }
};

TEST(MultimediaTimer, CallbackCanKillItsOwnTimer) {
  SelfKill self;
  TickCounter witness;
  self.id = plat::timeSetEvent(1, 1, &SelfKill::Callback, User(&self), plat::TIME_PERIODIC);
  plat::UINT other = plat::timeSetEvent(1, 1, &TickCounter::Callback, User(&witness), plat::TIME_PERIODIC);
  ASSERT_TRUE(witness.WaitFor(5));
  plat::timeKillEvent(other);
  // Exactly one tick: the kill from inside the first callback stopped the timer without
  // deadlocking, and the witness ran long enough for a second tick to show.
  EXPECT_EQ(self.ticks.load(), 1);
}

TEST(MultimediaTimer, ResolutionRequestsAreCounted) {
  plat::TIMECAPS caps{};
  EXPECT_EQ(plat::timeGetDevCaps(&caps, sizeof caps), plat::TIMERR_NOERROR);
  // The minimum period reported is 1; a null caps pointer is rejected.
  EXPECT_EQ(caps.wPeriodMin, 1u);
  EXPECT_EQ(plat::timeGetDevCaps(nullptr, sizeof caps), plat::MMSYSERR_INVALPARAM);
  // TimerPeriodRequests counts outstanding timeBeginPeriod calls; comparing with the value taken
  // first keeps the test valid whatever earlier tests left behind.
  int before = plat::TimerPeriodRequests();
  plat::timeBeginPeriod(1);
  EXPECT_EQ(plat::TimerPeriodRequests(), before + 1);
  plat::timeEndPeriod(1);
  EXPECT_EQ(plat::TimerPeriodRequests(), before);
}

}  // namespace
