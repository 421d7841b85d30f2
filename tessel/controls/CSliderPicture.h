// A strip of pictures (the frames of its skin image) of which one is shown; choosing another
// slides the strip over to it in kSlideMs on the window's animation tick (the control registers
// itself with the tick; the window's tick must run, MDialog::SetMTimer).  Without the tick, or
// with SetPicture(index, 0), the change is immediate.  It sends nothing.
#pragma once

#include <chrono>

#include "tessel/core/MControlFont.h"

namespace Tessel {

class CSliderPicture : public MControlFont {
 public:
  static constexpr int kSlideMs = 200;

  CSliderPicture(MObject* parent, unsigned id, CRect rect, int visible = 1, int enabled = 1);

  void DrawControl(HDC& hdc, CRect clip) override;
  int OnControlTimer() override;

  // 0 for an index outside the strip.
  int SetPicture(int index, int animate = 1);
  int GetPicture() const { return m_target; }
  int IsSliding() const { return m_sliding; }
  // How far the strip has moved from the previous picture to the current one, 0 ... 1000.
  int GetSlideProgress() const { return m_progress; }

 private:
  int m_from = 0;
  int m_target = 0;
  int m_sliding = 0;
  int m_progress = 1000;
  std::chrono::steady_clock::time_point m_start;
};

}  // namespace Tessel
