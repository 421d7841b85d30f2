// A headless window backend with a manual clock, a window class whose procedure records every
// message, and helpers to create windows and read the record.
#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "platform/os/Clock.h"
#include "platform/window/Backend.h"
#include "platform/window/HeadlessBackend.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Window.h"

namespace window_test {

struct Seen {
  plat::HWND hwnd;
  plat::UINT msg;
  plat::WPARAM wParam;
  plat::LPARAM lParam;
};

class Recorder {
 public:
  static Recorder& Get();
  void Add(const Seen& s);
  std::vector<Seen> All();
  std::vector<Seen> Of(plat::HWND hwnd, plat::UINT msg);
  // The messages of one window among those listed, in order.
  std::vector<plat::UINT> Sequence(plat::HWND hwnd, const std::vector<plat::UINT>& only);
  void Clear();

 private:
  std::mutex m_lock;
  std::vector<Seen> m_seen;
};

plat::LRESULT RecordingProc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam);

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A visible WS_POPUP window of the recording class ("TestWnd", with CS_DBLCLKS) or of
  // "TestWndNoDbl".
  plat::HWND Popup(const wchar_t* title, plat::RECT rect, plat::DWORD exStyle = 0, plat::HWND owner = nullptr,
                   bool doubleClicks = true);
  plat::HeadlessBackend& Headless() { return *plat::GetHeadlessBackend(); }
  int Pump() { return Headless().PumpUntilIdle(); }
  int Advance(int ms) { return Headless().AdvanceAndPump(m_clock, std::chrono::milliseconds(ms)); }

  plat::ManualClock m_clock;
  std::unique_ptr<plat::ScopedClock> m_scopedClock;
};

}  // namespace window_test
