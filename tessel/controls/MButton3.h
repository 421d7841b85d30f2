// A two-state (toggle) button.  Its strip has eight frames: normal, hover, pressed, disabled,
// then the same four checked.  A click toggles the check and sends NOTIFY_CLICKED with the new
// check in lParam; SetCheck changes it without notifying.
#pragma once

#include "tessel/controls/MButton.h"

namespace Tessel {

class MButton3 : public MButton {
 public:
  MButton3(MObject* parent, unsigned id, CRect rect, int visible = 1, int enabled = 1);

  void DrawControl(HDC& hdc, CRect clip) override;
  int OnControlLButtonUp(unsigned flags, CPoint pt) override;

  int GetCheck() const { return m_check; }
  void SetCheck(int check);

 private:
  int m_check = 0;
};

}  // namespace Tessel
