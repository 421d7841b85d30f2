// The multimedia tick of a window: it arrives on the timer thread and is carried to the
// window's thread, where the registered controls tick; controls on hidden pages do not; the
// timer behind the tick rests while nothing animates where it can be seen.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/window/MessageQueue.h"
#include "tessel/core/MPanel.h"
#include "tessel/core/PaintManager.h"
#include "tests/tessel/core/TesselTestSupport.h"

namespace {

using namespace tessel_test;
using namespace Tessel;

class TickTest : public TesselTest {};

// The timer thread's call, from a thread of its own.
void TickFromAnotherThread(PaintManager& pm, unsigned id) {
  std::thread timer([&] { pm.OnMTimer(id); });
  timer.join();
}

TEST_F(TickTest, ControlsOnAHiddenPageDoNotTick) {
  MPanel* page = nullptr;
  ProbeControl *onPage = nullptr, *topLevel = nullptr;
  auto dialog = MakeDialog(CRect(0, 0, 400, 300), [&](ProbeDialog& d, CRect) {
    page = new MPanel(&d, 50, CRect(0, 0, 400, 300));
    d.GetPaintManager().AddControl(page, 1);
    onPage = new ProbeControl(page, 7, CRect(10, 10, 50, 50));
    page->AddChild(onPage);
    topLevel = new ProbeControl(&d, 8, CRect(100, 10, 150, 50));
    d.GetPaintManager().AddControl(topLevel, 1);
  });
  PaintManager& pm = dialog->GetPaintManager();
  const unsigned id = dialog->SetMTimer(10000);  // far in the future: the test ticks by hand
  ASSERT_NE(id, 0u);
  for (ProbeControl* c : {onPage, topLevel}) {
    c->SetRunTimer(1);
    c->AddMTimer();
  }
  TickFromAnotherThread(pm, id);
  EXPECT_EQ(onPage->timers, 0);  // carried to the window's thread: nothing ran yet
  Pump();
  EXPECT_EQ(onPage->timers, 1);
  EXPECT_EQ(topLevel->timers, 1);

  page->SetVisible(0);
  TickFromAnotherThread(pm, id);
  Pump();
  EXPECT_EQ(onPage->timers, 1);
  EXPECT_EQ(topLevel->timers, 2);

  page->SetVisible(1);
  TickFromAnotherThread(pm, id);
  Pump();
  EXPECT_EQ(onPage->timers, 2);
  EXPECT_EQ(topLevel->timers, 3);

  // Another id is not the window's tick; a control taken off the list stops.
  TickFromAnotherThread(pm, id + 1000);
  EXPECT_EQ(pm.DeleteTimer(topLevel), 1);
  EXPECT_EQ(pm.DeleteTimer(topLevel), 0);
  TickFromAnotherThread(pm, id);
  Pump();
  EXPECT_EQ(topLevel->timers, 3);
  EXPECT_EQ(onPage->timers, 3);
  for (std::thread::id t : onPage->timerThreads) EXPECT_EQ(t, std::this_thread::get_id());
}

TEST_F(TickTest, TicksThatComeWhileOneWaitsAreDropped) {
  ProbeControl* probe = nullptr;
  auto dialog = MakeDialog(CRect(0, 0, 200, 200), [&](ProbeDialog& d, CRect) {
    probe = new ProbeControl(&d, 8, CRect(0, 0, 50, 50));
    probe->SetRunTimer(1);
    d.GetPaintManager().AddControl(probe, 1);
    probe->AddMTimer();
  });
  PaintManager& pm = dialog->GetPaintManager();
  const unsigned id = pm.SetMTimer(10000);
  std::thread timer([&] {
    for (int i = 0; i < 50; ++i) pm.OnMTimer(id);
  });
  timer.join();
  Pump();
  EXPECT_EQ(probe->timers, 1);
}

TEST_F(TickTest, RealMultimediaTimerTicksControlsOnTheWindowsThread) {
  ProbeControl* probe = nullptr;
  auto dialog = MakeDialog(CRect(0, 0, 200, 200), [&](ProbeDialog& d, CRect) {
    probe = new ProbeControl(&d, 8, CRect(0, 0, 50, 50));
    probe->SetRunTimer(1);
    d.GetPaintManager().AddControl(probe, 1);
    probe->AddMTimer();
  });
  ASSERT_NE(dialog->SetMTimer(2), 0u);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (probe->timers < 5 && std::chrono::steady_clock::now() < deadline) {
    plat::WaitMessage();
    Pump();
  }
  ASSERT_GE(probe->timers, 5);
  for (std::thread::id t : probe->timerThreads) EXPECT_EQ(t, std::this_thread::get_id());
  dialog->KillMTimer(dialog->GetPaintManager().GetMTimerID());
  EXPECT_EQ(dialog->GetPaintManager().GetMTimerID(), 0u);
  const int after = probe->timers;
  Pump();  // a tick posted before the kill is dropped
  EXPECT_EQ(probe->timers, after);
}

TEST_F(TickTest, TimerRestsWhileNoVisibleControlAnimatesAndComesBackForOne) {
  MPanel* page = nullptr;
  ProbeControl* probe = nullptr;
  auto dialog = MakeDialog(CRect(0, 0, 200, 200), [&](ProbeDialog& d, CRect) {
    page = new MPanel(&d, 50, CRect(0, 0, 200, 200));
    d.GetPaintManager().AddControl(page, 1);
    probe = new ProbeControl(page, 8, CRect(0, 0, 50, 50));
    page->AddChild(probe);
    probe->AddMTimer();
  });
  PaintManager& pm = dialog->GetPaintManager();
  const unsigned id = pm.SetMTimer(10000);  // the test ticks by hand
  ASSERT_TRUE(pm.IsTickRunning());

  // Nothing animates: the first tick stops the timer; the id stays the window's tick.
  TickFromAnotherThread(pm, id);
  Pump();
  EXPECT_FALSE(pm.IsTickRunning());
  EXPECT_EQ(pm.GetMTimerID(), id);

  // An animation on a hidden page does not bring it back; showing the page (a paint) does.
  page->SetVisible(0);
  Pump();
  probe->SetRunTimer(1);
  Pump();
  EXPECT_FALSE(pm.IsTickRunning());
  page->SetVisible(1);
  Pump();
  EXPECT_TRUE(pm.IsTickRunning());
  TickFromAnotherThread(pm, id);
  Pump();
  EXPECT_EQ(probe->timers, 1);
  EXPECT_TRUE(pm.IsTickRunning());

  // The animation ends: the next tick stops the timer; a new one (set from another thread, as
  // the device worker updates controls) starts it again.
  probe->SetRunTimer(0);
  TickFromAnotherThread(pm, id);
  Pump();
  EXPECT_FALSE(pm.IsTickRunning());
  std::thread worker([&] { probe->SetRunTimer(1); });
  worker.join();
  Pump();
  EXPECT_TRUE(pm.IsTickRunning());

  pm.KillMTimer(id);
  EXPECT_FALSE(pm.IsTickRunning());
  EXPECT_EQ(pm.GetMTimerID(), 0u);
}

TEST_F(TickTest, DestroyingTheWindowWhileTheTimerRunsIsSafe) {
  for (int round = 0; round < 5; ++round) {
    ProbeControl* probe = nullptr;
    auto dialog = MakeDialog(CRect(0, 0, 200, 200), [&](ProbeDialog& d, CRect) {
      probe = new ProbeControl(&d, 8, CRect(0, 0, 50, 50));
      probe->SetRunTimer(1);
      d.GetPaintManager().AddControl(probe, 1);
      probe->AddMTimer();
    });
    dialog->SetMTimer(1);
    plat::WaitMessage();  // a tick is on its way or queued
    dialog.reset();       // the queued tick goes with the window
    Pump();
  }
}

}  // namespace
