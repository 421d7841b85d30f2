// Shared pieces of the toolkit's tests: a headless backend with a manual clock and a temporary
// program folder (so the skin folder is ours), a probe control that records what reaches it and
// draws a solid colour through its cache, and a dialog that records its notifications.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/os/Clock.h"
#include "platform/window/Backend.h"
#include "platform/window/HeadlessBackend.h"
#include "tessel/core/MControl.h"
#include "tessel/core/MDialog.h"
#include "tests/support/TempDir.h"

namespace tessel_test {

using Tessel::CPoint;
using Tessel::CRect;

class ProbeControl : public Tessel::MControl {
 public:
  ProbeControl(Tessel::MObject* parent, unsigned id, CRect rect, std::uint32_t argb = 0xFF3366CC);

  void DrawControl(gfx::HDC& hdc, CRect clip) override;
  int OnControlMouseMove(unsigned flags, CPoint pt) override;
  int OnControlLButtonDown(unsigned flags, CPoint pt) override;
  int OnControlLButtonUp(unsigned flags, CPoint pt) override;
  int OnControlLButtonDblClk(unsigned flags, CPoint pt) override;
  int OnControlRButtonDown(unsigned flags, CPoint pt) override;
  int OnControlKeyDown(unsigned vk, unsigned repeat, unsigned modifiers) override;
  int OnControlScroll(int bar, unsigned down, CPoint pt) override;
  int OnControlTimer() override;
  int SetControlFocus(int focus) override;

  // Answers of the handlers (0 lets the event go on).
  int keyResult = 0;
  int scrollResult = 1;
  int dblClkResult = 1;

  int moves = 0;
  int downs = 0;
  int ups = 0;
  int dblClks = 0;
  int rightDowns = 0;
  int keys = 0;
  int timers = 0;
  int renders = 0;
  std::vector<unsigned> scrolls;  // the down flags
  std::vector<std::thread::id> timerThreads;
  CPoint lastDown, lastUp;
  std::uint32_t color;
};

class ProbeDialog : public Tessel::MDialog {
 public:
  struct Note {
    unsigned id, code, wParam;
    long lParam;
  };
  long OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam) override;
  void InitUI(CRect client) override;

  std::function<void(ProbeDialog&, CRect)> onInitUI;
  std::vector<Note> notes;
  // The notes of one code.
  std::vector<Note> Notes(unsigned code) const;
};

class TesselTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  plat::HeadlessBackend& Headless() { return *plat::GetHeadlessBackend(); }
  int Pump() { return Headless().PumpUntilIdle(); }
  int Advance(int ms) { return Headless().AdvanceAndPump(m_clock, std::chrono::milliseconds(ms)); }
  // A visible popup dialog at rect (screen coordinates), painted once.
  std::unique_ptr<ProbeDialog> MakeDialog(CRect rect, std::function<void(ProbeDialog&, CRect)> initUI = nullptr,
                                          plat::HWND owner = nullptr);
  // A PNG of width × height in the skin folder (or below it); pixel(x, y) gives straight ARGB.
  std::wstring WriteSkin(const std::string& name, int width, int height,
                         const std::function<std::uint32_t(int, int)>& pixel);
  // Press and release at a client point, the pointer moved there first.
  void ClickAt(plat::HWND hwnd, CPoint pt);

  plat::ManualClock m_clock;
  std::unique_ptr<plat::ScopedClock> m_scopedClock;
  std::unique_ptr<testing_support::TempDir> m_programFolder;
};

}  // namespace tessel_test
