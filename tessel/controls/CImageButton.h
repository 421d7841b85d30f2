// A button drawn only from its skin strip (normal, hover, pressed, disabled); any title is not
// drawn.  Notifications as MButton.
#pragma once

#include "tessel/controls/MButton.h"

namespace Tessel {

class CImageButton : public MButton {
 public:
  CImageButton(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible = 1, int enabled = 1);

 protected:
  void DrawState(HDC& dc, int state, int slotX) override;
};

}  // namespace Tessel
