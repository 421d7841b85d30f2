// The worker thread base: one pass or a loop of passes, a prompt stop that waits for the pass
// in progress, stopping from inside a pass, and restarting.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "device/CThreadBasic.h"
#include "platform/os/MultimediaTimer.h"

namespace {

using namespace std::chrono_literals;

class CountingThread : public CThreadBasic {
 public:
  ~CountingThread() override { Stop(); }

  // Waits until Run has been called at least n times (false after 10 s).
  bool WaitForPasses(int n) {
    std::unique_lock<std::mutex> guard(m_lock);
    return m_changed.wait_for(guard, 10s, [&] { return m_passes >= n; });
  }
  int Passes() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_passes;
  }

  std::atomic<bool> stopFromInside{false};
  std::atomic<bool> inPass{false};
  std::atomic<int> passTimeMs{0};
  std::thread::id thread;

 protected:
  void Run() override {
    inPass = true;
    if (passTimeMs.load() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(passTimeMs.load()));
    {
      std::lock_guard<std::mutex> guard(m_lock);
      ++m_passes;
      thread = std::this_thread::get_id();
    }
    m_changed.notify_all();
    if (stopFromInside) Stop();
    inPass = false;
  }

 private:
  std::mutex m_lock;
  std::condition_variable m_changed;
  int m_passes = 0;
};

TEST(CThreadBasicTest, WithoutLoopRunsOncePerStart) {
  CountingThread worker;
  ASSERT_TRUE(worker.Start(1, false));
  ASSERT_TRUE(worker.WaitForPasses(1));
  EXPECT_FALSE(worker.Start(1, false));  // still counted as running until stopped
  worker.Stop();
  EXPECT_EQ(worker.Passes(), 1);
  EXPECT_NE(worker.thread, std::this_thread::get_id());

  ASSERT_TRUE(worker.Start(1, false));
  ASSERT_TRUE(worker.WaitForPasses(2));
  worker.Stop();
  EXPECT_EQ(worker.Passes(), 2);
}

TEST(CThreadBasicTest, LoopRunsUntilStoppedAndStopWaitsForThePassInProgress) {
  CountingThread worker;
  worker.passTimeMs = 20;
  ASSERT_TRUE(worker.Start(2, true));
  EXPECT_TRUE(worker.IsRunning());
  EXPECT_EQ(worker.IntervalMs(), 2);
  ASSERT_TRUE(worker.WaitForPasses(3));
  worker.Stop();
  EXPECT_FALSE(worker.IsRunning());
  EXPECT_FALSE(worker.inPass.load());
  const int passes = worker.Passes();
  std::this_thread::sleep_for(20ms);  // a stopped worker must not come back
  EXPECT_EQ(worker.Passes(), passes);
  EXPECT_EQ(plat::TimerPeriodRequests(), 0);
}

TEST(CThreadBasicTest, LongPauseEndsAtOnceOnStop) {
  CountingThread worker;
  ASSERT_TRUE(worker.Start(60'000, true));
  ASSERT_TRUE(worker.WaitForPasses(1));
  const auto before = std::chrono::steady_clock::now();
  worker.Stop();
  EXPECT_LT(std::chrono::steady_clock::now() - before, 5s);
  EXPECT_EQ(worker.Passes(), 1);
}

TEST(CThreadBasicTest, WakeEndsThePauseButNotTheLoop) {
  CountingThread worker;
  worker.Wake();  // not running: nothing to wake, and nothing carried into the start below
  ASSERT_TRUE(worker.Start(60'000, true));
  ASSERT_TRUE(worker.WaitForPasses(1));
  while (worker.inPass.load()) std::this_thread::yield();
  worker.Wake();
  ASSERT_TRUE(worker.WaitForPasses(2));  // long before the minute is over
  EXPECT_TRUE(worker.IsRunning());
  worker.Stop();
  EXPECT_EQ(worker.Passes(), 2);
}

TEST(CThreadBasicTest, StopFromInsideAPassEndsTheLoopAndAllowsARestart) {
  CountingThread worker;
  worker.stopFromInside = true;
  ASSERT_TRUE(worker.Start(1, true));
  ASSERT_TRUE(worker.WaitForPasses(1));
  while (worker.inPass.load()) std::this_thread::yield();
  EXPECT_FALSE(worker.IsRunning());
  worker.stopFromInside = false;
  ASSERT_TRUE(worker.Start(1, true));
  ASSERT_TRUE(worker.WaitForPasses(3));
  worker.Stop();
}

}  // namespace
