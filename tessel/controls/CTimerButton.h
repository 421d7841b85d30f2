// A button that can click itself: StartClickTimer(ms) makes it send NOTIFY_CLICKED after ms (and
// every ms after that when repeat is set) until StopClickTimer, a click by the user (which
// stops a one-shot timer), or the control is disabled.  Otherwise it is an MButton.
#pragma once

#include "tessel/controls/MButton.h"

namespace Tessel {

class CTimerButton : public MButton {
 public:
  CTimerButton(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible = 1, int enabled = 1);

  // 1 when the timer runs.
  int StartClickTimer(unsigned ms, int repeat = 0);
  void StopClickTimer();
  int IsClickTimerRunning() const { return m_running; }

  int OnControlTimer() override;
  int OnControlLButtonUp(unsigned flags, CPoint pt) override;
  void SetControlEnabled(int enabled) override;

 private:
  int m_running = 0;
  int m_repeat = 0;
};

}  // namespace Tessel
