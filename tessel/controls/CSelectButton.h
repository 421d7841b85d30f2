// A selectable button that behaves as a radio button (groups, notifications) but is drawn as a
// whole button: frame `state` of its strip of eight stretched over the control as a nine-grid
// (corner 8) with the title centred.
#pragma once

#include "tessel/controls/CRadioButton.h"

namespace Tessel {

class CSelectButton : public CRadioButton {
 public:
  CSelectButton(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible = 1, int enabled = 1);

  const wchar_t* GetClassNameW() override;

 protected:
  void DrawState(HDC& dc, int state, int slotX) override;
};

}  // namespace Tessel
