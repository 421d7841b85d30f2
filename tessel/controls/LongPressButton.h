// A button that repeats while it is held: after the press (NOTIFY_PRESSED) and a first delay it
// sends NOTIFY_REPEAT at every repeat interval until the button is released (NOTIFY_CLICKED when
// released on it), the control is disabled or hidden.
#pragma once

#include "tessel/controls/MButton.h"

namespace Tessel {

class LongPressButton : public MButton {
 public:
  static constexpr unsigned kDefaultDelayMs = 400;
  static constexpr unsigned kDefaultRepeatMs = 100;

  LongPressButton(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible = 1);
  ~LongPressButton() override;

  int OnControlLButtonDown(unsigned flags, CPoint pt) override;
  int OnControlLButtonUp(unsigned flags, CPoint pt) override;
  int OnControlTimer() override;
  void SetControlEnabled(int enabled) override;
  void SetControlVisible(int visible) override;

  void SetRepeatTiming(unsigned delayMs, unsigned repeatMs);
  int IsRepeating() const { return m_phase != 0; }

 private:
  void Stop();

  unsigned m_delay = kDefaultDelayMs;
  unsigned m_repeat = kDefaultRepeatMs;
  // 0 idle, 1 waiting for the first delay, 2 repeating.
  int m_phase = 0;
};

}  // namespace Tessel
