// The numeric spin box of the window form; as CSpinButton.
#pragma once

#include "tessel/controls/CSpinButton.h"

namespace Tessel {

class MSpinButton : public CSpinButton {
 public:
  MSpinButton(MObject* parent, unsigned id, CRect rect, int visible, int enabled);
};

}  // namespace Tessel
