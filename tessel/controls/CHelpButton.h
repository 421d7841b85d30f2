// A small help button: its skin strip follows the mouse (normal, hover, pressed, disabled) and
// its tooltip explains; it sends nothing to its owner.
#pragma once

#include "tessel/controls/CImageButton.h"

namespace Tessel {

class CHelpButton : public CImageButton {
 public:
  CHelpButton(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible = 1, int enabled = 1);
};

}  // namespace Tessel
