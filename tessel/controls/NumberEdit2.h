// The numeric field with its own editor class, "CNumberEditWnd2"; otherwise as NumberEdit.
#pragma once

#include "tessel/controls/NumberEdit.h"

namespace Tessel {

class NumberEdit2 : public NumberEdit {
 public:
  NumberEdit2(MObject* parent, unsigned id, CRect rect, int visible);
};

}  // namespace Tessel
