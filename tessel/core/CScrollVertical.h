// The vertical scroll bar of a container (child id 1).
#pragma once

#include "tessel/core/MScroll.h"

namespace Tessel {

class CScrollVertical : public MScroll {
 public:
  CScrollVertical(MObject* parent, unsigned id, CRect rect) : MScroll(parent, id, rect, true) {}
};

}  // namespace Tessel
